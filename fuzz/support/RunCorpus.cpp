// The fuzz targets as one plain program (the release and sanitizer builds, where g++ has no
// libFuzzer): `fuzz_corpus NAME FILE_OR_FOLDER...` runs every file given, and every file in every
// folder given, through the target NAME once, in name order. A crash or a sanitizer report fails
// the run, as it would under libFuzzer; a folder without inputs is an error, so a lost corpus
// cannot pass unnoticed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Every target's entry points, renamed by the build (CMakeLists.txt) so that they live side by side.
#define FUZZ_TARGET(name)                                                                                    \
    extern "C" int fuzzTestOneInput_##name(const std::uint8_t* data, std::size_t size);                      \
    extern "C" __attribute__((weak)) int fuzzInitialize_##name(int* argc, char*** argv);
#include "FuzzTargets.inc"
#undef FUZZ_TARGET

namespace {

struct Target {
    const char* name;
    int (*run)(const std::uint8_t*, std::size_t);
    int (*init)(int*, char***);
};

const Target targets[] = {
#define FUZZ_TARGET(name) {#name, &fuzzTestOneInput_##name, &fuzzInitialize_##name},
#include "FuzzTargets.inc"
#undef FUZZ_TARGET
};

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const Target* target = nullptr;
    for (const Target& t : targets)
        if (argc > 1 && std::strcmp(argv[1], t.name) == 0) target = &t;
    if (!target || argc < 3) {
        std::fprintf(stderr, "usage: %s TARGET FILE_OR_FOLDER...\ntargets:", argv[0]);
        for (const Target& t : targets)
            std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 1;
    }
    if (target->init) target->init(&argc, &argv);
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        const fs::path p = argv[i];
        if (fs::is_directory(p)) {
            std::vector<fs::path> in;
            for (const fs::directory_entry& e : fs::directory_iterator(p))
                if (e.is_regular_file()) in.push_back(e.path());
            if (in.empty()) {
                std::fprintf(stderr, "%s: no inputs in %s\n", argv[0], argv[i]);
                return 1;
            }
            std::sort(in.begin(), in.end());
            inputs.insert(inputs.end(), in.begin(), in.end());
        } else if (fs::is_regular_file(p)) {
            inputs.push_back(p);
        } else {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i]);
            return 1;
        }
    }
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        target->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%s %s: %zu inputs ran\n", argv[0], target->name, inputs.size());
    return 0;
}
