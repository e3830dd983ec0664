// The data check on the art: the shipped pictures of the module art are all there and sound, a
// picture that makes no texture and a source picture with the wrong frames are errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "GameRequirements.h"
#include "Player.h"
#include "engine/DataCheck.h"

namespace fs = std::filesystem;
using engine::DataCheck;

namespace {

// Root of the source assets, set by the build; both tests expect the folders data and content
// below it.
const std::string SOURCE = VELLORUM_SOURCE_ASSETS;

// Joins the report's problems, one per line, so that a failed count also shows what was found.
std::string lines(const DataCheck::Report& r) {
    std::string s;
    for (const auto& p : r.problems)
        s += p.line() + "\n";
    return s;
}

// The error count alone is not enough, because a report also holds problems that are not errors.
// The loop over the problems therefore rejects any problem, of whatever severity, that names one
// of these pictures.
TEST(ArtDataCheck, TheShippedArtPicturesAreAllThereAndSound) {
    const DataCheck::Report r = DataCheck::run(SOURCE, dataRequirements());
    EXPECT_EQ(r.errors, 0) << lines(r);
    const char* mine[] = {
        "_module_base2",   "_module_fire",   "_hp_back_bg",     "_ship_detail_s", "_rocket_details",
        "_alien_details1", "Module_base",    "Module_aliengun", "Module_button",  "Cabin_body",
        "Cabin1_body",     "Cabin2_body",    "Cabin3_body",     "Grabber_body",   "Module_wreck",
        "Module_hpbar",    "Muzzle_fire",    "Bullet_sheet",    "Bullet_impact",  "Ship_link",
        "Ship_engine",     "Ship_flame",     "Taker_claw",      "Taker_cable",    "Fx_explosion",
        "Fx_circle",       "Fx_shield",      "Res_crystal",     "Res_red",        "Res_green",
        "Res_blue",        "Res_container",  "Res_pilot",       "Res_engineer",   "Res_fuel",
        "UI_ability",      "Title_letter01", "Title_letter12",  "ModuleT_rocket", "Gun_custom",
        "Rocket_pic",      "Module_cabin",   "Module_shield2"};
    for (const auto& p : r.problems)
        for (const char* name : mine)
            EXPECT_EQ(p.line().find(std::string("\"") + name + "\""), std::string::npos) << p.line();
    // A part that Player draws with but that is missing from sourcePictures() would escape the
    // check unnoticed, so each one has to be listed there.
    for (const std::string& part : Player::vectorParts()) {
        bool listed = false;
        for (const DataCheck::SourcePicture& s : DataCheck::sourcePictures())
            listed = listed || s.name == part;
        EXPECT_TRUE(listed) << part << " is checked as a source picture";
    }
}

TEST(ArtDataCheck, PicturesWithoutATextureAndSourcesWithTheWrongFramesAreErrors) {
    // The process id keeps test runs at the same time apart, and remove_all clears what an aborted
    // run with the same id left behind.
    const fs::path dir = fs::temp_directory_path() / ("vellorum-artcheck-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "content");
    // Called without options, copy creates the target folder and takes the files directly in the
    // source folder, not its subfolders.
    fs::copy(SOURCE + "/data", dir / "data");
    fs::copy(SOURCE + "/content/pictures", dir / "content" / "pictures");
    // Replaces the copied picture of that name or adds a new one; the source assets stay
    // untouched.
    auto write = [&](const std::string& name, const std::string& svg) {
        std::ofstream(dir / "content" / "pictures" / (name + ".svg")) << svg;
    };
    // Every frame a loop marker: the set would have no texture at all.
    write("Fx_circle", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-8 -8 16 16">
      <g data-frame=""><g data-name="loopFrameMarker"/><circle r="4" fill="#fff"/></g>
      <g data-frame=""><g data-name="loopFrameMarker"/><circle r="6" fill="#fff"/></g></svg>)");
    // A source used in pairs of frames that has three.
    DataCheck::requirePicture({"_test_pairs", 2, true});
    // Three frames leave one over when taken two at a time.
    write("_test_pairs", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 8">
      <g data-frame=""/><g data-frame=""/><g data-frame=""/></svg>)");
    const DataCheck::Report r = DataCheck::run(dir.string(), dataRequirements());
    fs::remove_all(dir);
    // Each find adds 0 or 1, so the counts show that each fault is reported once. The total of 2
    // then proves that the rest of the copied data brings no error of its own.
    int loops = 0, pairs = 0;
    for (const auto& p : r.problems) {
        if (!p.error()) continue;
        loops += p.line().find("\"Fx_circle\": every frame is a loop marker") != std::string::npos;
        pairs += p.line().find("\"_test_pairs\"") != std::string::npos &&
                 p.line().find("the game uses them in pairs") != std::string::npos;
    }
    EXPECT_EQ(loops, 1) << lines(r);
    EXPECT_EQ(pairs, 1) << lines(r);
    EXPECT_EQ(r.errors, 2) << lines(r);
}

} // namespace
