// Process-wide state resets between runs: two scripted runs of the real game in one process end
// with the same tree dump as the same run in a fresh process of the game binary.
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

const std::string SCRIPT = std::string(VELLORUM_TEST_DIR) + "/full_run.txt";
constexpr int FRAMES = 761;

std::vector<std::string> arguments(const std::string& dump) {
    return {"--headless", "--no-gpu", "--frames",    std::to_string(FRAMES),
            "--script",   SCRIPT,     "--dump-tree", std::to_string(FRAMES - 1) + ":" + dump};
}

// One run in this process, exactly as the command line runs it.
std::string runHere(const fs::path& dump) {
    EXPECT_EQ(harness::Harness::runCommandLine(harness::parseOptions(arguments(dump.string()))), 0);
    return slurp(dump);
}

// The same run in a process of its own.
std::string runInAProcess(const fs::path& dump) {
    std::string command = VELLORUM_GAME;
    for (const std::string& a : arguments(dump.string()))
        command += " '" + a + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return slurp(dump);
}

TEST(Runs, TwoScriptedRunsInOneProcessDumpWhatAFreshProcessDumps) {
    fs::path dir = fs::temp_directory_path() / ("vellorum-runs-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string first = runHere(dir / "first.json");
    std::string second = runHere(dir / "second.json");
    std::string fresh = runInAProcess(dir / "fresh.json");
    fs::remove_all(dir);
    ASSERT_NE(fresh.find("\"frame\": " + std::to_string(FRAMES - 1)), std::string::npos) << fresh;
    EXPECT_EQ(first, fresh) << "the first run in this process already differs from a fresh process";
    EXPECT_EQ(second, fresh) << "the second run in this process inherited state from the first";
}

} // namespace runstest
