/*
 * Checks the titles and description texts of modules against a small language table. The fixture
 * loads that table and then the module table before each test, and made() fills a module's numbers
 * from its type and level. The tests compare whole strings, so the order of the lines, the
 * rounding and the line ends count too.
 */
#include "Player.h"
#include "engine/system/MLocale.h"
#include "gameObjects/Module.h"

#include <gtest/gtest.h>

using engine::system::MLocale;
using gameObjects::Module;

namespace {

const char* kTexts =
    "#L_A_N_G#: default\n#RIFFLE\nRifle\n#CABIN\nCabin\n#CABIN_1\nFire cabin\n#CABIN_1_EXD\nFaster fire.\n"
    "#NUKE\nNuke\n#LEVEL_D\nLV %\n#PRICE:\nPRICE:\n#HP:\nHP:\n#DAMAGE:\nDAMAGE:\n#RANGE:\nRANGE:\n"
    "#CAPACITY:\nCAPACITY:\n#FUEL:\nFUEL:\n#RELOAD:\nRELOAD:\n#BUTTONIZED\nTap it.\n#\n";

class Descriptions : public ::testing::Test {
  protected:
    void SetUp() override {
        MLocale::reset();
        MLocale::init(kTexts);
        Player::initModilesTable();
    }
    void TearDown() override { MLocale::reset(); }
    static Module made(int type, int level) {
        Module m;
        m.type = type;
        m.level = level;
        if (type == Module::NUKE) m.HP = 20;
        Player::setModuleParameters(m);
        return m;
    }
};

} // namespace

TEST_F(Descriptions, Titles) {
    EXPECT_EQ(made(Module::RIFFLE, 3).getTitle(), "Rifle LV 3");
    // The title does not show the raw level for this type: level 5 reads as 25.
    EXPECT_EQ(made(Module::CABIN_1, 5).getTitle(), "Fire cabin LV 25");
    Module zero;
    zero.type = Module::CABIN;
    zero.level = 0;
    // Level 0 leaves out the LV part altogether.
    EXPECT_EQ(zero.getTitle(), "Cabin");
}

TEST_F(Descriptions, PlainLines) {
    EXPECT_EQ(made(Module::RIFFLE, 1).getDescText(),
              "PRICE: 3\nHP: 12\nDAMAGE: 1\nRANGE: 135\nRELOAD: 1.5 x 2\n");
    EXPECT_EQ(made(Module::RIFFLE, 2).getDescText(),
              "PRICE: 5\nHP: 12\nDAMAGE: 1\nRANGE: 135\nRELOAD: 0.98 x 2\n");
    EXPECT_EQ(made(Module::CABIN, 1).getDescText(), "PRICE: 45\nHP: 25\n");
    // No PRICE line here, and the closing text has no line break after it, unlike the nuke's.
    EXPECT_EQ(made(Module::CABIN_1, 5).getDescText(), "HP: 108\nFaster fire.");
    EXPECT_EQ(made(Module::NUKE, 2).getDescText(), "PRICE: 80\nHP: 20\nTap it.\n");
}

TEST_F(Descriptions, ComparedLines) {
    Module a;
    a.type = Module::RIFFLE;
    a.level = 3;
    a.HP = 16;
    a.damage = 1;
    a.range = 135;
    a.delay = 59;
    a.bulletsCount = 3;
    a.price = 7;
    Module b = a;
    b.HP = 12;
    b.delay = 90;
    b.range = 165;
    // The other module's value comes first, then the signed step to this one: HP 12 to 16 gives
    // 12+4. Delays are divided by 60: 90 gives 1.5, and 59 - 90 = -31 gives -0.52. Equal values
    // show no step.
    EXPECT_EQ(a.getDescTextEx(&b), "PRICE: 7\nHP: 12+4\nDAMAGE: 1\nRANGE: 165-30\nRELOAD: 1.5-0.52 x 3\n");
    EXPECT_EQ(a.getDescTextEx(nullptr), a.getDescText());
    const Module r3 = made(Module::RIFFLE, 3), r2 = made(Module::RIFFLE, 2);
    // PRICE never gets a step here: it shows 7 although the level 2 module costs 5.
    EXPECT_EQ(r3.getDescTextEx(&r2), "PRICE: 7\nHP: 12+4\nDAMAGE: 1\nRANGE: 135\nRELOAD: 0.98-0.33 x 2\n");
    EXPECT_EQ(r3.getDescTextEx(&r3), r3.getDescText());
}
