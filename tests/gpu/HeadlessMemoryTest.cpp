// A long headless run on the GPU keeps a flat resident size: nothing paces the offscreen driver,
// so the platform waits for its frames now and then; without that it queues them without bound
// (from 40 KB a frame for a few pictures to half a megabyte for the main menu). The autopilot's
// campaigns run hundreds of thousands of frames.
//
// Not a timing: the resident size after 20,000 frames is compared with the one after 2,000. The
// scene is a small one of its own (a picture and a text), so the run stays short. The sanitizer
// build keeps its own shadow memory and runs this far too slowly: release only.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/MScene.h"
#include "engine/MSprite.h"
#include "engine/MStage.h"
#include "engine/MTextField.h"
#include "harness/Harness.h"
#include "platform/RenderContext.h"

namespace {

long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

TEST(HeadlessGpu, ResidentSizeStaysFlatOverALongRun) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "resident sizes are not comparable under the address sanitizer";
#endif
    using engine::system::ClassTable;
    harness::Options o = harness::Harness::testOptions();
    o.noGpu = false; // offscreen EGL: the real GL driver
    harness::Harness h(o);
    ASSERT_TRUE(h.boot());
    auto* scene = ClassTable::make<engine::MScene>();
    auto* picture = ClassTable::make<engine::MSprite>();
    picture->animation = 2; // the back button
    picture->x = 200;
    picture->y = 240;
    scene->addChild(picture);
    auto* text = ClassTable::make<engine::MTextField>();
    text->x = 450;
    text->y = 240;
    text->setText("0123456789");
    scene->addChild(text);
    scene->constructorInner();
    engine::MStage::showItSceneNow(scene);
    ASSERT_TRUE(h.boot());
    ASSERT_EQ(engine::MStage::currentScene, scene);
    h.step(2000 - h.frame());
    const long early = residentKiB();
    ASSERT_GT(early, 0);
    const long long presented = h.context()->presentedFrames();
    h.step(18000);
    const long late = residentKiB();
    EXPECT_GE(h.context()->presentedFrames() - presented, 18000) << "every frame was drawn";
    EXPECT_LE(late, early + early / 10)
        << "KiB resident after 2,000 frames: " << early << ", after 20,000: " << late;
}

} // namespace
