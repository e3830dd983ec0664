// Process-wide state resets between runs: two scripted runs of the real game in one process end
// with the same dump as the same run in a fresh process of the game binary.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "harness/Options.h"
#include "support/Files.h"

namespace runstest {

namespace fs = std::filesystem;
using testsupport::slurp;

// Runs that leave state behind: the menus' script (most engine subsystems), a level the pilot
// plays (the level, the ship and its modules, weapons, aliens and the base, resources), and a
// fresh game the pilot plays from the menu (the hangar, a won level, the map, the shop).
struct GameRun {
    const char* name;
    std::vector<std::string> options;
    int frames;
    const char* dumpOption; // what is compared, written after the last frame
};
const GameRun RUNS[] = {
    {"menus", {"--script", std::string(VELLORUM_TEST_DIR) + "/full_run.txt"}, 761, "--dump-tree"},
    {"level", {"--start-level", "5,0", "--autoplay"}, 900, "--dump-state"},
    {"level tree", {"--start-level", "5,0", "--autoplay"}, 900, "--dump-tree"},
    {"campaign", {"--autoplay"}, 4000, "--dump-tree"},
};

std::vector<std::string> arguments(const GameRun& run, const std::string& dump) {
    std::vector<std::string> a = {"--headless", "--no-gpu", "--frames", std::to_string(run.frames)};
    a.insert(a.end(), run.options.begin(), run.options.end());
    a.push_back(run.dumpOption);
    a.push_back(std::to_string(run.frames - 1) + ":" + dump);
    return a;
}

// One run in this process, exactly as the command line runs it.
std::string runHere(const GameRun& run, const fs::path& dump) {
    EXPECT_EQ(harness::Harness::runCommandLine(harness::parseOptions(arguments(run, dump.string()))), 0);
    return slurp(dump);
}

// The same run in a process of its own.
std::string runInAProcess(const GameRun& run, const fs::path& dump) {
    std::string command = VELLORUM_GAME;
    for (const std::string& a : arguments(run, dump.string()))
        command += " '" + a + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return slurp(dump);
}

TEST(Runs, TwoScriptedRunsInOneProcessDumpWhatAFreshProcessDumps) {
    fs::path dir = fs::temp_directory_path() / ("vellorum-runs-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const GameRun& run : RUNS) {
        SCOPED_TRACE(run.name);
        std::string first = runHere(run, dir / "first.json");
        std::string second = runHere(run, dir / "second.json");
        std::string fresh = runInAProcess(run, dir / "fresh.json");
        ASSERT_GT(fresh.size(), 1000u) << fresh;
        EXPECT_EQ(first, fresh) << "the first run in this process already differs from a fresh process";
        EXPECT_EQ(second, fresh) << "the second run in this process inherited state from the first";
    }
    fs::remove_all(dir);
}

} // namespace runstest
