// Boxes survive a game killed at any moment of them: the game binary runs a script that opens a
// box and is killed (SIGKILL) right after, then starts again on the same store.
#include <gtest/gtest.h>

#include "engine/system/Settings.h"
#include "gameObjects/scenes/Hangar.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace boxkilltest {

namespace fs = std::filesystem;
using json = nlohmann::json;

const std::string SEP = "\xe2\x90\x9e";

class BoxKill : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vellorum-boxkill-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        json store = {{"SHIP", "5,1,4,4#25,1,4,3#0,1,4,2"},
                      {"playerStore", "10,1"},
                      {"UNLOCKEDMODULES", "1,5,1,10,1,15,1,25"},
                      {"CONTAINERS", {2, -20, -30}},
                      {"portSize", 13},
                      {"ingenersCount", 3},
                      {"currentLevelX", 0}};
        std::ofstream(storeFile()) << store.dump();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path storeFile() const {
        return dir / (std::string("vellorum") + engine::system::Settings::GAME_ID + ".json");
    }
    json stored() const {
        std::ifstream in(storeFile());
        return json::parse(in);
    }
    // Runs the game: into the hangar, the box on screen clicked (or the lines `first`), then
    // `then` at the frame given.
    int run(const std::string& then, int frames, const std::string& first = "200 click 538 448") {
        const fs::path script = dir / "script.txt";
        std::ofstream(script) << "60 call gameObjects.scenes.GameplayScene" << SEP << "continueGame\n"
                              << first << "\n"
                              << then << "\n";
        const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ") +
                                VELLORUM_GAME + " --headless --no-gpu --frames " + std::to_string(frames) +
                                " --script " + script.string() + " --data-dir " + dir.string() + " > " +
                                (dir / "out.txt").string() + " 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status); // as the shell tells it
    }
    static int modulesIn(const json& s) {
        const std::string store = s.value("playerStore", "");
        return store.empty() ? 0 : 1 + static_cast<int>(std::count(store.begin(), store.end(), '#'));
    }

    fs::path dir;
};

TEST_F(BoxKill, NothingIsLostOrGrantedTwiceWhenTheGameIsKilledDuringABox) {
    // The module box, killed right after it was opened (its animation still running).
    ASSERT_EQ(run("203 kill", 400), 128 + SIGKILL);
    json s = stored();
    EXPECT_EQ(s["CONTAINERS"], json({-20, -30}));
    EXPECT_EQ(s["playerStore"].get<std::string>().find("10,2") != std::string::npos, true)
        << s["playerStore"];
    EXPECT_EQ(modulesIn(s), 2);

    // The pilot's box, killed while its dialog is shown.
    ASSERT_EQ(run("230 kill", 400), 128 + SIGKILL);
    s = stored();
    EXPECT_EQ(s["CONTAINERS"], json({-30}));
    EXPECT_EQ(s["portSize"], 14);
    EXPECT_EQ(modulesIn(s), 2);

    // The engineer's box, killed while its dialog is shown.
    ASSERT_EQ(run("230 kill", 400), 128 + SIGKILL);
    s = stored();
    EXPECT_FALSE(s.contains("CONTAINERS")) << s["CONTAINERS"];
    EXPECT_EQ(s["ingenersCount"], 4);

    // Started again: no box is left to show, nothing came twice.
    ASSERT_EQ(run("", 400), 0) << std::ifstream(dir / "out.txt").rdbuf();
    s = stored();
    EXPECT_FALSE(s.contains("CONTAINERS"));
    EXPECT_EQ(s["portSize"], 14);
    EXPECT_EQ(s["ingenersCount"], 4);
    EXPECT_EQ(modulesIn(s), 2);
}

TEST_F(BoxKill, APurchaseOrACraftIsKeptWholeOrNotAtAllWhenTheGameIsKilled) {
    using gameObjects::scenes::crystalScramble::scramble;
    using gameObjects::scenes::crystalScramble::unscramble;
    json store = stored();
    store.erase("CONTAINERS");
    store["crystals"] = scramble(100);
    store["ingenersCount"] = 6; // the craft room's button shows
    store["crystalsR"] = 3;
    store["crystalsG"] = 3;
    store["crystalsB"] = 3;
    std::ofstream(storeFile()) << store.dump();
    const std::string intoTheShop = "200 click 596 22", intoTheLab = "200 click 644 22";

    // Killed right after a purchase in the shop: the module is in the store and it was paid for.
    ASSERT_EQ(run("330 click 300 184\n332 kill", 400, intoTheShop), 128 + SIGKILL);
    json s = stored();
    ASSERT_EQ(modulesIn(s), 2) << s["playerStore"];
    // The shelf's first weapon: a level 1 laser at 5 crystals.
    EXPECT_EQ(s["playerStore"], "10,1#15,1");
    EXPECT_EQ(unscramble(s["crystals"].get<int32_t>()), 95);

    // Killed while the machine crafts: nothing is taken, nothing is made.
    const std::string recipe = "330 click 196 140\n335 click 196 230\n340 click 196 320\n360 click 662 440";
    ASSERT_EQ(run(recipe + "\n420 kill", 500, intoTheLab), 128 + SIGKILL);
    s = stored();
    EXPECT_EQ(modulesIn(s), 2) << s["playerStore"];
    EXPECT_EQ(std::vector<int>({s["crystalsR"], s["crystalsG"], s["crystalsB"]}),
              std::vector<int>({3, 3, 3}));

    // Killed right after the craft: the weapon is in the store and its crystals are taken.
    ASSERT_EQ(run(recipe + "\n900 kill", 1000, intoTheLab), 128 + SIGKILL);
    s = stored();
    EXPECT_EQ(modulesIn(s), 3) << s["playerStore"];
    EXPECT_NE(s["playerStore"].get<std::string>().find("#50,"), std::string::npos) << s["playerStore"];
    EXPECT_EQ(std::vector<int>({s["crystalsR"], s["crystalsG"], s["crystalsB"]}),
              std::vector<int>({2, 2, 2}));
}

} // namespace boxkilltest
