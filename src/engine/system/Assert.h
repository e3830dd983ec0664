// Programmer errors: VELLORUM_ASSERT(cond, "sentence") states what must hold, in a sentence that
// says what went wrong when it does not. On in debug and sanitizer builds (VELLORUM_ASSERTS, set
// by CMake): a failed assertion prints the file, the line, the condition and the sentence to
// standard error and aborts. Off in release builds, where the condition is not evaluated.
// Bad data and refused wishes are not programmer errors: they are reported, not asserted
// (docs/ARCHITECTURE.md, "Errors").
#pragma once

namespace engine::system {
[[noreturn]] void assertFailed(const char* condition, const char* sentence, const char* file, int line);
} // namespace engine::system

#ifdef VELLORUM_ASSERTS
#define VELLORUM_ASSERT(cond, sentence)                                                                      \
    ((cond) ? static_cast<void>(0) : ::engine::system::assertFailed(#cond, sentence, __FILE__, __LINE__))
#else
#define VELLORUM_ASSERT(cond, sentence) static_cast<void>(sizeof(static_cast<bool>(cond)))
#endif
