// A steady frame allocates nothing: components in every list, routines resuming each frame and
// each step, and an event raised from update. Counted by the shared counting operator new
// (tests/support/alloc_counter.h), which every test of this binary goes through; the last tests
// check that counter itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <thread>

#include "core_fixture.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "tests/support/alloc_counter.h"

namespace core_test {
namespace {

class Idle : public cv::Component {};

class Busy : public cv::Component {
public:
    explicit Busy(cv::Event<int>& hit) : hit_(&hit) {}
    std::uint64_t calls = 0;

protected:
    void update() override {
        ++calls;
        hit_->raise(1);
    }
    void fixed_update() override { ++calls; }
    void late_update() override { ++calls; }

private:
    cv::Event<int>* hit_;
};

cv::Routine every_frame(std::uint64_t& n) {
    for (;;) {
        co_await cv::NextFrame{};
        ++n;
    }
}

cv::Routine every_step(std::uint64_t& n) {
    for (;;) {
        co_await cv::WaitForFixedStep{};
        ++n;
    }
}

cv::Routine every_tenth_second(std::uint64_t& n) {
    for (;;) {
        co_await cv::WaitForSeconds{0.1f};
        co_await cv::WaitForSecondsUnscaled{0.1f};
        ++n;
    }
}

cv::Routine until_flag(const bool& flag, std::uint64_t& n) {
    co_await cv::WaitUntil{[&flag] { return flag; }};
    ++n;
}

TEST_F(CoreTest, SteadyFramesAllocateNothing) {
    cv::Event<int> hit;
    std::uint64_t raised = 0;
    const cv::Subscription s = hit.subscribe([&](int v) { raised += static_cast<std::uint64_t>(v); });
    std::uint64_t frames = 0, steps = 0, timed = 0, until = 0;
    const bool never = false;
    for (int i = 0; i < 500; ++i) scene().create_object("idle").add_component<Idle>();
    cv::SceneObject& parent = scene().create_object("parent");
    for (int i = 0; i < 50; ++i) {
        Busy& b = scene().create_object("busy", &parent).add_component<Busy>(hit);
        (void)b.start_routine(every_frame(frames));
        (void)b.start_routine(every_step(steps));
        (void)b.start_routine(every_tenth_second(timed));
        (void)b.start_routine(until_flag(never, until));
    }
    run_frames(10);

    const test_support::AllocationCounter counter;
    run_frames(120);
    EXPECT_EQ(counter.count(), 0u) << "allocations in 120 steady frames";
    EXPECT_EQ(frames, 50u * 129u);
    EXPECT_GT(steps, 0u);
    EXPECT_GT(timed, 0u);
    EXPECT_EQ(raised, 50u * 130u);
    EXPECT_EQ(until, 0u);
    EXPECT_EQ(scene().listed(cv::FrameHook::Update), 50u);
    (void)s;
}

using test_support::AllocationCounter;

// Every form of operator new counts once; the aligned forms keep their alignment.
TEST(CountingAllocatorTest, SeesEveryFormOfNew) {
    struct alignas(64) Wide {
        char bytes[64];
    };
    const AllocationCounter counter;
    int* volatile one = new int(3);
    EXPECT_EQ(counter.count(), 1u);
    int* volatile many = new int[10];
    EXPECT_EQ(counter.count(), 2u);
    int* volatile quiet = new (std::nothrow) int(4);
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(counter.count(), 3u);
    Wide* volatile wide = new Wide;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 64, 0u) << "the aligned form keeps its alignment";
    Wide* volatile wides = new Wide[3];
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wides) % 64, 0u);
    EXPECT_EQ(counter.count(), 5u);
    delete one;
    delete[] many;
    delete quiet;
    delete wide;
    delete[] wides;
    EXPECT_EQ(counter.count(), 5u) << "freeing is not an allocation";
}

// The pointers are volatile so that the compiler cannot drop an allocation that nothing reads.
TEST(CountingAllocatorTest, CountsFromConstructionOrRestart) {
    long* volatile early = new long(1);
    AllocationCounter counter;
    EXPECT_EQ(counter.count(), 0u) << "what came before is not counted";
    char* volatile buffer = new char[1000];
    EXPECT_EQ(counter.count(), 1u);
    counter.restart();
    EXPECT_EQ(counter.count(), 0u);
    long* volatile late = new long(2);
    long* volatile later = new long(3);
    EXPECT_EQ(counter.count(), 2u);
    delete early;
    delete[] buffer;
    delete late;
    delete later;
}

// A counter of this thread alone leaves out what another thread allocates.
TEST(CountingAllocatorTest, ThreadsMineLeavesOutOtherThreads) {
    const AllocationCounter all;
    const AllocationCounter mine(AllocationCounter::Threads::Mine);
    std::thread worker([] {
        for (int i = 0; i < 20; ++i) {
            int* volatile p = new int(i);
            delete p;
        }
    });
    worker.join();
    const std::uint64_t made_here = mine.count();  // starting a thread may allocate on this one
    EXPECT_LT(made_here, 20u) << "the worker's allocations are not this thread's";
    EXPECT_GE(all.count(), made_here + 20);
    int* volatile p = new int(7);
    EXPECT_EQ(mine.count(), made_here + 1);
    delete p;
}

}  // namespace
}  // namespace core_test
