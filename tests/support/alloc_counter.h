#pragma once
// Heap allocations of a test or benchmark program, for the "allocates nothing once warm" checks.
// Every form of the global operator new (single, array, nothrow, aligned) is replaced by one that
// counts the call, for the whole process and for each thread. Only calls, not bytes: one more
// atomic add in every allocation shows in the timings of the benchmarks that count.
//
// The replacements are in alloc_counter.cpp, which a program gets by linking the cv_alloc_counter
// object library (ALLOC_COUNTER in cv_test / cv_bench, or cv_use_alloc_counter): a replacement
// allocation function cannot be inline, and an object library puts it into every program that asks
// for it instead of leaving it unused in an archive.
#include <cstdint>

namespace test_support {

// Calls of operator new since the program started: by every thread, or by the calling one only.
[[nodiscard]] std::uint64_t process_allocations();
[[nodiscard]] std::uint64_t thread_allocations();

// The allocations since construction (or the last restart()). Threads::Mine counts only the
// thread that made the counter and reads it: a web worker or a test server allocates freely where
// the main thread must not.
class AllocationCounter {
public:
    enum class Threads { All, Mine };

    explicit AllocationCounter(Threads threads = Threads::All) : threads_(threads), start_(now()) {}

    [[nodiscard]] std::uint64_t count() const { return now() - start_; }
    void restart() { start_ = now(); }

private:
    [[nodiscard]] std::uint64_t now() const {
        return threads_ == Threads::All ? process_allocations() : thread_allocations();
    }

    Threads threads_ = Threads::All;
    std::uint64_t start_ = 0;
};

}  // namespace test_support
