// Registries: the id rules of add, the file form and resolving names.
#include "engine/reest/Reests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "support/Files.h"

using namespace engine::reest;

namespace {

// Reads one of the files that ship with the game, from the data directory below the asset path set
// at build time.
std::string shipped(const std::string& file) {
    return testsupport::slurp(std::string(VELLORUM_SOURCE_ASSETS) + "/data/" + file);
}

TEST(Reest, AddFollowsTheIdRules) {
    Reest r;
    // The table is indexed by id and starts with ten empty slots. It grows when an id lies beyond
    // its end.
    EXPECT_EQ(r.items.size(), 10u);
    EXPECT_EQ(r.add("a"), 1); // -1: the next free id
    EXPECT_EQ(r.add("b", 20), 20);
    // latestID is the next id to hand out, so after id 20 it is 21, and the table has the slots 0
    // to 20.
    EXPECT_EQ(r.latestID, 21);
    EXPECT_EQ(r.items.size(), 21u);
    EXPECT_EQ(r.add("c"), 21);
    EXPECT_EQ(r.add("d", 5), 5);
    EXPECT_EQ(r.latestID, 22);    // never goes down
    EXPECT_EQ(r.add("b", 7), 20); // a known name keeps its id
    EXPECT_EQ(r.getItemByID(7), nullptr);
    // A name first registered under 0 may be registered again.
    EXPECT_EQ(r.add("none", 0), 0);
    EXPECT_EQ(r.getIdByClassName("none"), 0);
    EXPECT_EQ(r.add("none", 8), 8);
    EXPECT_EQ(r.getIdByClassName("none"), 8);
    ASSERT_NE(r.getItemByID(0), nullptr);
    EXPECT_EQ(r.getItemByID(0)->className, "none");
    EXPECT_EQ(r.getItemByClassName("none").id, 8u);
    // The name now has a non-zero id, so a third registration is ignored like that of any known
    // name.
    EXPECT_EQ(r.add("none", 9), 8);
    EXPECT_EQ(r.getIdByClassName("missing"), 0);
    // Asking for the record of an unknown name throws, whereas asking for its id gives 0.
    EXPECT_THROW(r.getItemByClassName("missing"), RegistryError);
    // Ids outside the table give null, just like empty slots inside it.
    EXPECT_EQ(r.getItemByID(-1), nullptr);
    EXPECT_EQ(r.getItemByID(1000), nullptr);
}

TEST(Reest, FileForm) {
    Reest r;
    r.fromXML(R"(<item name="ignored" prefixes="ModuleT_,BG_.X_
Y_"><item cn="NoImagePic" id="0"/><item cn="Pic" id="12" x="-5" y="-6" w="10" h="12" mx="NaN" my="3"/>
      <item cn="Mid" id="13" x="0" y="0" w="4px" h="abc" mx="-2" my="0"/><item cn="Bad" id="x7"/>
      <item cn="NoImagePic" id="8"/><item cn="Later" id="3" x="" y="1"/><item cn="Pic" id="14" x="1"/></item>)");
    // A comma, a dot and a line break all separate prefixes.
    EXPECT_EQ(r.prefixes, (std::vector<std::string>{"ModuleT_", "BG_", "X_", "Y_"}));
    // The row with id 0 comes first and the one with id 8 later, so the name moves to 8 and both
    // slots stay filled.
    EXPECT_EQ(r.getIdByClassName("NoImagePic"), 8);
    EXPECT_NE(r.getItemByID(0), nullptr);
    EXPECT_NE(r.getItemByID(8), nullptr);
    EXPECT_EQ(r.getIdByClassName("Bad"), 0); // a non-numeric id counts as 0
    const GreestRecord* pic = r.getItemByID(12);
    ASSERT_TRUE(pic && pic->rect);
    EXPECT_EQ(*pic->rect, (Rectangle{-5, -6, 10, 12}));
    // mx="NaN" is kept as a real NaN and is not turned into 0.
    EXPECT_TRUE(std::isnan(pic->midX));
    EXPECT_EQ(pic->midY, 3);
    const GreestRecord* mid = r.getItemByID(13);
    ASSERT_TRUE(mid && mid->rect);
    // Sizes read by their leading digits, so "4px" gives 4.
    EXPECT_EQ(mid->rect->width, 4);
    EXPECT_EQ(mid->midX, -2);
    EXPECT_EQ(mid->midY, 0);
    EXPECT_FALSE(r.getItemByID(3)->rect);  // x does not read as an integer
    EXPECT_EQ(r.getItemByID(14), nullptr); // the repeated row changed nothing
    EXPECT_THROW(r.fromXML("<item><item cn='a'"), RegistryError);
}

TEST(Reest, PicturesAreMeasuredWhenTheFileHasNoRectangle) {
    Reest r;
    r.fromXML(R"(<item><item cn="NoImagePic" id="0"/><item cn="Wide" id="2"/><item cn="Corner" id="3"/>
        <item cn="Given" id="4" x="1" y="2" w="3" h="4" mx="5" my="6"/><item cn="Lost" id="5"/><item cn="pkg:Sub" id="6"/></item>)");
    int a = 0, b = 0, c = 0, d = 0;
    std::vector<std::string> asked;
    // Notes each name it is asked for and answers with a picture box. "Lost" falls through to
    // nullopt.
    auto resolve = [&](const std::string& name) -> std::optional<ResolvedPicture> {
        asked.push_back(name);
        if (name == "Wide") return ResolvedPicture{&a, {-50, -20, 100, 40}, {}};
        if (name == "Corner") return ResolvedPicture{&b, {-1, 0, 64, 90}, {}};
        if (name == "Given") return ResolvedPicture{&c, {-100, -100, 200, 200}, {}};
        if (name == "pkg.Sub") return ResolvedPicture{&d, {0, 0, 1, 1}, {}};
        return std::nullopt;
    };
    r.initTextureRectangleData(resolve);
    // This picture must not even be looked up.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "NoImagePic"), 0);
    // Sizes are cut to nine tenths and raised to a power of two: 100 gives 90 and then 128, and 40
    // gives 36 and then 64. The box starts further left and higher than a tenth of its size, so
    // the result is centred at -64 and -32.
    EXPECT_EQ(*r.getItemByID(2)->rect, (Rectangle{-64, -32, 128, 64}));
    EXPECT_EQ(r.getItemByID(2)->midX, 0);
    EXPECT_EQ(*r.getItemByID(3)->rect, (Rectangle{0, 0, 64, 128})); // 57.6 -> 57 -> 64; 81 -> 128
    // The rectangle from the file wins over the much larger one the resolver offers.
    EXPECT_EQ(*r.getItemByID(4)->rect, (Rectangle{1, 2, 3, 4}));
    EXPECT_EQ(r.getItemByID(4)->midX, 5);
    EXPECT_EQ(r.getItemByID(5)->c, nullptr);
    EXPECT_FALSE(r.getItemByID(5)->rect); // unresolved pictures stay unmeasured
    // 0.9 * 1 is cut to 0, and the smallest size is still 1. The name was asked for as "pkg.Sub",
    // with a dot in place of the colon.
    EXPECT_EQ(*r.getItemByID(6)->rect, (Rectangle{0, 0, 1, 1}));
    EXPECT_EQ(r.getIdByClass(&a), 2);
    EXPECT_EQ(r.getIdByClass(&d), 6);
    // "Lost" has a null source, but a null key must not find it.
    EXPECT_EQ(r.getIdByClass(nullptr), 0);
}

// A resolver that measures on demand: pictures with a rectangle in the file are never measured;
// the others coarsely first, and finely only where the coarse box lies so near a rounding step
// that its error could change the rectangle.
TEST(Reest, PicturesAreMeasuredOnlyAsFinelyAsTheirRectangleNeeds) {
    // fineCalls is the number of fine measurements a case may cost. The coarse box is expected to
    // be measured once in each case.
    struct Case {
        const char* what;
        Rectangle coarse, fine;
        Rectangle want;
        int fineCalls;
    };
    // In the first case 0.9 * 100 = 90 lies well between 64 and 128, and -50 lies far left of -10,
    // so the small error of the coarse box cannot change the result.
    const Case cases[] = {
        {"far from any step", {-50, -20, 100, 40}, {-50.2, -20.1, 100.3, 40.2}, {-64, -32, 128, 64}, 0},
        // 0.9 * 72 = 64.8 -> 64 wide, but 0.9 * 73 = 65.7 -> 128: the fine box decides.
        {"width near a power of two", {0, 0, 72, 40}, {0, 0, 71.4, 40}, {0, 0, 64, 64}, 1},
        // x = -6 is just right of a tenth of the width (-6.4), within the error: the fine box decides.
        {"left edge near a tenth", {-6, 0, 64, 40}, {-6.5, 0, 64.5, 40}, {-32, 0, 64, 64}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reest r;
        r.fromXML(
            R"(<item><item cn="Measured" id="2"/><item cn="Given" id="3" x="1" y="2" w="3" h="4"/></item>)");
        int pic = 0, coarseCalls = 0, fineCalls = 0, givenCalls = 0;
        r.initTextureRectangleData([&](const std::string& name) -> std::optional<ResolvedPicture> {
            // The measure functions refer to the counters and to the case outside this resolver,
            // which outlive the calls. They must not refer to this local or to the name.
            ResolvedPicture out;
            out.source = &pic;
            if (name == "Given")
                out.measure = [&](bool) { return ++givenCalls, Rectangle{}; };
            else
                out.measure = [&](bool coarse) {
                    // The comma expressions count the call and then return the box.
                    return coarse ? (++coarseCalls, c.coarse) : (++fineCalls, c.fine);
                };
            return out;
        });
        // In the second case the coarse width would have given 128; the fine one, 0.9 * 71.4 =
        // 64.26, gives 64. In the third, -6.5 lies left of -6.45, so the box is centred at -32.
        EXPECT_EQ(*r.getItemByID(2)->rect, c.want);
        EXPECT_EQ(coarseCalls, 1);
        EXPECT_EQ(fineCalls, c.fineCalls);
        EXPECT_EQ(givenCalls, 0) << "a picture with its rectangle in the file was measured";
        EXPECT_EQ(*r.getItemByID(3)->rect, (Rectangle{1, 2, 3, 4}));
    }
}

TEST(Reest, ClassesResolveThroughTheResolver) {
    Reest r;
    r.fromXML(
        R"(<item><item cn="engine.MSprite" id="2"/><item cn="engine:MScene" id="1"/><item cn="nowhere.X" id="3"/></item>)");
    int sprite = 0, scene = 0;
    // Knows only names with dots, so the row written with a colon resolves only if its name is
    // converted first.
    r.initClassesData([&](const std::string& n) -> const void* {
        if (n == "engine.MSprite") return &sprite;
        if (n == "engine.MScene") return &scene;
        return nullptr;
    });
    EXPECT_EQ(r.getIdByClass(&sprite), 2);
    EXPECT_EQ(r.getIdByClass(&scene), 1);
    // A class that is not found leaves its record in place without a class.
    EXPECT_EQ(r.getItemByID(3)->c, nullptr);
}

TEST(ShippedRegistries, HoldTheGameVocabulary) {
    // These registries are static and shared with other tests, so they are emptied before and
    // after.
    Reests::reset();
    Reests::greest.fromXML(shipped("textures.xml"));
    Reests::oreest.fromXML(shipped("classes.xml"));
    Reests::sreest.fromXML(shipped("sounds.xml"));
    // The table has empty slots where ids are unused, so its size says nothing about how many
    // entries there are.
    auto count = [](const Reest& r) {
        return std::count_if(r.items.begin(), r.items.end(), [](auto& i) { return bool(i); });
    };
    // The 75 classes of the game's registry; the engineers' own classes take ids from 160 up.
    const auto& classes = Reests::oreest.items;
    // The end is limited by the table size, because the table may have fewer than 160 slots.
    EXPECT_EQ(std::count_if(classes.begin(), classes.begin() + std::min<std::ptrdiff_t>(160, classes.size()),
                            [](auto& i) { return bool(i); }),
              75);
    EXPECT_EQ(count(Reests::sreest), 62);
    EXPECT_EQ(Reests::oreest.getIdByClassName("engine.MDisplayObjectContainer"), 3);
    EXPECT_EQ(Reests::oreest.getIdByClassName("gameObjects.LogoAligner"), 151);
    // An unused id below 160, which must stay an empty slot.
    EXPECT_EQ(Reests::oreest.getItemByID(50), nullptr);
    EXPECT_EQ(Reests::sreest.getIdByClassName("Mus_fn3_i2"), 62);
    EXPECT_EQ(Reests::sreest.getIdByClassName("And_alert"), 25);
    EXPECT_EQ(Reests::greest.prefixes, (std::vector<std::string>{"ModuleT_", "BG_"}));
    EXPECT_EQ(Reests::greest.getIdByClassName("NoImagePic"), 8);
    // As in the file form test, the name is found under 8 while slot 0 keeps the earlier record.
    EXPECT_EQ(Reests::greest.getItemByID(0)->className, "NoImagePic");
    struct {
        int id;
        const char* name;
    } fixed[] = {{2, "Pic_arrow_btn"}, {3, "Pic_button"},   {7, "Pic_fx_btn"},       {9, "Pic_mus_btn"},
                 {10, "Pic_panel"},    {15, "Font_clip"},   {16, "Font_clip_title"}, {25, "Space_StarB_pic"},
                 {26, "Tiles_s1"},     {32, "UI_joystick"}, {34, "ModuleT_rocket"},  {44, "Module_base"}};
    // Ids are what stored data refers to, so each of these names has to keep its number.
    for (const auto& f : fixed)
        EXPECT_EQ(Reests::greest.getIdByClassName(f.name), f.id) << f.name;
    // Painted pictures must not belong to a suite.
    for (int id : {25, 26, 33, 36, 38, 40, 42, 45, 47, 48, 49, 50, 51, 56, 67, 80, 117, 120, 176, 186, 188}) {
        const GreestRecord* r = Reests::greest.getItemByID(id);
        ASSERT_NE(r, nullptr) << id;
        // rfind from position 0 returns 0 exactly when the name starts with the prefix.
        for (const auto& p : Reests::greest.prefixes)
            EXPECT_NE(r->className.rfind(p, 0), 0u) << id;
    }
    Reests::reset();
}

} // namespace
