#pragma once
// A counting global allocator for the programs that measure or test heap allocations (a
// benchmark, a test program): every `operator new` of the process is counted while `counting`
// is set, and handed on to malloc; `operator delete` hands back to free.
//
// Include this header in exactly ONE source file of a program: it defines the replaceable
// global operators (which must not be inline). Never include it in the game or the library.
//
// Errors: `operator new` throws std::bad_alloc when malloc fails.
#include <atomic>
#include <cstdlib>
#include <new>

// The replaced global operators pair malloc with free by design; g++ sees a library new
// inlined against our delete and would call that a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace harness::counted {
inline std::atomic<bool> counting{false};
inline std::atomic<long long> allocations{0};
} // namespace harness::counted

void* operator new(std::size_t n) {
    if (harness::counted::counting.load(std::memory_order_relaxed))
        harness::counted::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

// The nothrow and aligned forms too, so every form pairs with the delete above (the library's
// temporary buffers take the nothrow form).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (harness::counted::counting.load(std::memory_order_relaxed))
        harness::counted::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void* operator new(std::size_t n, std::align_val_t a) {
    if (harness::counted::counting.load(std::memory_order_relaxed))
        harness::counted::allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, ((n ? n : 1) + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
