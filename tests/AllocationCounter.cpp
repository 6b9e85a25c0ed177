/*
 * Counts heap allocations in one process-wide total that grows only while at least one counter is
 * alive. Each counter remembers the total at its birth and reports the difference, so counters may
 * nest, and allocations from every thread are included.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int> gLiveCounters{0};
std::atomic<long> gAllocations{0};

void Note() {
    if (gLiveCounters.load(std::memory_order_relaxed) > 0)
        gAllocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

namespace edo::test {

// The starting total is read before the live count goes up.
AllocationCounter::AllocationCounter() : mStart(gAllocations.load()) {
    gLiveCounters.fetch_add(1);
}
AllocationCounter::~AllocationCounter() {
    gLiveCounters.fetch_sub(1);
}
long AllocationCounter::count() const {
    return gAllocations.load() - mStart;
}

void NoteAllocation() {
    Note();
}

}  // namespace edo::test

// Replaced for the whole test program; they pair malloc with free themselves.
#ifndef __SANITIZE_ADDRESS__
void* operator new(std::size_t n) {
    Note();
    // malloc may return null for zero bytes, which would look like exhaustion here, so one byte is
    // requested.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    // Forwards to the single form, which does the counting, so an array is noted once.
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
#endif
