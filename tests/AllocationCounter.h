#pragma once
// Counting heap allocations, for the checks that a warm frame makes none.
namespace edo::test {

// Whether every operator new of the process is counted. The sanitizers bring their own
// allocator, which must not be replaced, so the count is taken in the ordinary builds only.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool kNewIsCounted = false;
#else
inline constexpr bool kNewIsCounted = true;
#endif

// Counts the allocations made while it lives: each operator new (where kNewIsCounted) and each
// one reported through NoteAllocation.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    long count() const;

private:
    long mStart;
};

// For the allocator a library takes from its caller (ImGui's), which operator new never sees.
void NoteAllocation();

// Runs `step` `warm` times so that every table reaches its size, then `counted` times more
// under a counter, and gives the count.
template <class Step>
long AllocationsAfterWarming(int warm, int counted, Step&& step) {
    for (int i = 0; i < warm; ++i)
        step();
    const AllocationCounter counter;
    for (int i = 0; i < counted; ++i)
        step();
    return counter.count();
}

}  // namespace edo::test
