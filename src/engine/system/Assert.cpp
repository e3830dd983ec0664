/*
 * Writes the failed assertion to standard error and aborts, flushing first because abort need not
 * flush open streams.
 */
#include "engine/system/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::system {

void assertFailed(const char* condition, const char* sentence, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, sentence, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace engine::system
