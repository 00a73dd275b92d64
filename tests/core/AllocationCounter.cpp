/*
 * Routes the global operator new and delete to malloc and free, and adds to a process-wide total
 * while counting is switched on. A counter remembers the total at its start and reports the
 * difference, so allocations made by other threads meanwhile are included.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_News{0};
std::atomic<bool> g_Counting{false};

void* Allocate(std::size_t size) {
    if (g_Counting.load(std::memory_order_relaxed)) g_News.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken for a failure below.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace testing_support {

// The previous switch state is kept so that counters can nest: an inner one saves true and
// restores true, leaving the outer one counting.
AllocationCounter::AllocationCounter()
    : start_(g_News.load()), wasCounting_(g_Counting.exchange(true)) {}

AllocationCounter::~AllocationCounter() { g_Counting.store(wasCounting_); }

std::size_t AllocationCounter::Count() const { return g_News.load() - start_; }

}  // namespace testing_support
