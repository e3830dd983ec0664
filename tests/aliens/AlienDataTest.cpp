// What the data check asks of the alien content: an arm design for the big alien, and the base
// pictures the level repaint picks its variants from (the base eye's in pairs).
#include <gtest/gtest.h>

#include <string>

#include "GameRequirements.h"
#include "engine/DataCheck.h"
#include "support/Files.h"

using engine::DataCheck;

namespace {

int errorsMentioning(const DataCheck::Report& r, std::initializer_list<std::string> parts) {
    int n = 0;
    for (const auto& p : r.problems) {
        if (!p.error()) continue;
        bool all = true;
        for (const auto& part : parts)
            all = all && p.line().find(part) != std::string::npos;
        n += all;
    }
    return n;
}

std::string allLines(const DataCheck::Report& r) {
    std::string s;
    for (const auto& p : r.problems)
        s += p.line() + "\n";
    return s;
}

} // namespace

TEST(AlienData, WithoutAnArmDesignTheDataCheckFails) {
    testsupport::DataCopy copy;
    copy.edit("data/objects.xml", "ueuaaie=\"enemyHand_a\"", "ueuaaie=\"spareArm_a\"");
    copy.edit("data/objects.xml", "ueuaaie=\"enemyHand_b\"", "ueuaaie=\"spareArm_b\"");
    DataCheck::Options quick;
    quick.quick = true;
    const DataCheck::Report r = DataCheck::run(copy.dir().string(), dataRequirements(), quick);
    EXPECT_EQ(errorsMentioning(r, {"data/objects.xml", "\"enemyHand_\" followed by anything"}), 1)
        << allLines(r);
}

TEST(AlienData, TheBaseEyeNeedsItsFramesInPairsAndThePartsAFrame) {
    testsupport::DataCopy copy;
    testsupport::spit(
        copy.dir() / "content/pictures/_Lair_eye.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><g data-frame=\"open\"><circle r=\"9\"/></g>"
        "<g data-frame=\"shut\"><circle r=\"8\"/></g><g data-frame=\"odd\"><circle r=\"7\"/></g></svg>");
    std::filesystem::remove(copy.dir() / "content/pictures/_pic_zub.svg");
    const DataCheck::Report r = DataCheck::run(copy.dir().string(), dataRequirements(), {});
    EXPECT_EQ(errorsMentioning(r, {"_Lair_eye", "in pairs"}), 1) << allLines(r);
    EXPECT_EQ(errorsMentioning(r, {"_pic_zub", "missing"}), 1) << allLines(r);
}
