// The game's entry point: the command line, then the game in a window or headless.
#include <exception>
#include <iostream>

#include "harness/Harness.h"
#include "harness/Options.h"

int main(int argc, char** argv) {
    try {
        harness::Options options = harness::parseOptions(argc, argv);
        // The game in a window keeps its rasterised pictures; headless runs only when asked.
        if (!options.headless && options.cacheDir.empty()) options.cacheDir = harness::defaultCacheDir();
        return harness::Harness::runCommandLine(options);
    } catch (const harness::UsageError& e) {
        std::cerr << "vellorum: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "vellorum: " << e.what() << '\n';
        return 1;
    }
}
