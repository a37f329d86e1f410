/*
 * Replaces the program's operator new and delete so that each request adds one to a shared counter
 * before going to malloc. Deletes do not lower it, so the difference between two readings is the
 * number of requests made in between.
 */
#include "tests/render/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};

void* counted(std::size_t size) noexcept {
    // Relaxed order is enough: the count stays exact across threads and orders no other memory.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the throwing operators would take for a failure.
    return std::malloc(size ? size : 1);
}
}  // namespace

long render_test::allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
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
