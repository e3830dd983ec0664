// vellorum-synth: renders every sound of the game from its recipe into
// OUT/NAME.wav (44.1 kHz mono, 16 bit).
//   vellorum-synth --out DIR [--only NAME]...   render (all, or the named ones)
//   vellorum-synth --list                       print the names, one a line
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/SoundFile.h"
#include "tools/synth/Recipes.h"

static const char* const USAGE = "usage: vellorum-synth --out DIR [--only NAME]... | --list\n";

int main(int argc, char** argv) {
    std::string out;
    std::vector<std::string> only;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that needs a value but comes last fails the i + 1 < argc test and falls
        // through to the usage error with exit code 2.
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--only" && i + 1 < argc)
            only.push_back(argv[++i]);
        else if (a == "--list")
            list = true;
        else if (a == "--help" || a == "-h") {
            std::printf("%s", USAGE);
            return 0;
        } else {
            std::fprintf(stderr, "%s", USAGE);
            return 2;
        }
    }
    std::vector<synth::Recipe> recipes = synth::effectRecipes();
    for (auto& r : synth::musicRecipes())
        recipes.push_back(std::move(r));
    // Listing is handled before the check for --out, so it works without a directory.
    if (list) {
        for (const auto& r : recipes)
            std::printf("%s\n", r.name.c_str());
        return 0;
    }
    if (out.empty()) {
        std::fprintf(stderr, "vellorum-synth: --out DIR is required\n");
        return 2;
    }
    if (!only.empty()) {
        std::erase_if(recipes, [&](const synth::Recipe& r) {
            return std::find(only.begin(), only.end(), r.name) == only.end();
        });
        // Each requested name has to match one recipe, so equal counts mean that all were found.
        // An unknown name, or one given twice, makes the counts differ and nothing is rendered.
        if (recipes.size() != only.size()) {
            std::fprintf(stderr, "vellorum-synth: unknown sound name in --only\n");
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    // Longest pieces first, spread over the cores; every recipe is independent.
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    // Each worker claims the next index with an atomic increment, so no recipe is rendered twice
    // and the list needs no lock as long as it does not change while threads run.
    auto worker = [&] {
        for (size_t i; (i = next++) < recipes.size();) {
            const auto& r = recipes[i];
            try {
                synth::Buffer b = r.make();
                std::vector<float> f(b.begin(), b.end());
                std::string err;
                if (!platform::audio::writeWav16(out + "/" + r.name + ".wav", f, synth::RATE, err)) {
                    std::fprintf(stderr, "vellorum-synth: %s: %s\n", r.name.c_str(), err.c_str());
                    ++failures;
                }
            } catch (const std::exception& e) {
                // Errors such as a bad chord name are caught here because an exception leaving a
                // thread would end the whole process; this way the other sounds still render.
                std::fprintf(stderr, "vellorum-synth: %s: %s\n", r.name.c_str(), e.what());
                ++failures;
            }
        }
    };
    // The reordering must finish before any thread starts, since workers read recipes by index.
    // Starting the "Mus_" pieces early avoids one long render running alone at the end.
    std::stable_partition(recipes.begin(), recipes.end(),
                          [](const synth::Recipe& r) { return r.name.rfind("Mus_", 0) == 0; });
    // hardware_concurrency() may return 0 when the count is unknown, so at least one worker is
    // forced; eight is the upper limit.
    unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < n; ++i)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();
    // failures is read only after every join, so the count is final. Exit codes are 0 for success,
    // 1 for a failed sound and 2 for bad arguments.
    return failures ? 1 : 0;
}
