// The real game, headless: from the first scene the back key asks the exit question, which is
// drawn; the back key again answers No and the question fades out.
#include <gtest/gtest.h>

#include <iostream>

#include "engine/MEngine.h"
#include "engine/MScene.h"
#include "engine/MStage.h"
#include "harness/Harness.h"
#include "platform/gpu/RecordingContext.h"

using engine::MStage;

namespace scenarios {

TEST(ExitQuestion, BackKeyAsksAndBackKeyAgainAnswersNo) {
    harness::Harness h;
    ASSERT_TRUE(h.boot());
    ASSERT_NE(h.scene(), nullptr);
    EXPECT_EQ(h.scene()->nameInLib, "mainMenu");
    h.key(27);
    h.step(40);
    ASSERT_NE(MStage::modalDialog, nullptr);
    auto* rec = dynamic_cast<platform::RecordingContext*>(h.context());
    ASSERT_NE(rec, nullptr);
    rec->clearLog();
    h.step(1);
    EXPECT_GT(rec->draws().size(), 0u) << "the question is drawn";
    for (const auto& p : rec->allProblems()) ADD_FAILURE() << p;
    h.key(27);
    h.step(1);
    EXPECT_TRUE(MStage::modalHidding);
    h.step(11);
    EXPECT_EQ(MStage::modalDialog, nullptr);
    EXPECT_FALSE(h.quitRequested());
    for (const auto& l : h.logLines()) std::cerr << "log: " << l << '\n';
}

}  // namespace scenarios
