// Shared pieces of the fuzz targets (fuzz/*.cpp). Each target feeds one parser of the game's
// data, stores or network texts with arbitrary bytes and checks what a sound parser promises:
// no crash, no sanitizer report, bounded memory, and, where the format says so, that writing
// what was read and reading it again gives the same thing. A broken promise aborts with a
// message, which the fuzzer keeps as a crash.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

[[noreturn]] inline void broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz check failed: %s\n  %s\n", what, detail.c_str());
    std::abort();
}

} // namespace fuzz

#define FUZZ_CHECK(cond, detail)                                                                             \
    do {                                                                                                     \
        if (!(cond)) ::fuzz::broken(#cond, (detail));                                                        \
    } while (0)
