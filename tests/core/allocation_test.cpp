// A steady frame allocates nothing: components in every list, routines resuming each frame and
// each step, and an event raised from update. Counted by the global operator new below, which
// every test of this binary goes through.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "core_fixture.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};

void* counted(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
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

    const std::uint64_t before = g_allocations.load();
    run_frames(120);
    const std::uint64_t during = g_allocations.load() - before;
    EXPECT_EQ(during, 0u) << "allocations in 120 steady frames";
    EXPECT_EQ(frames, 50u * 129u);
    EXPECT_GT(steps, 0u);
    EXPECT_GT(timed, 0u);
    EXPECT_EQ(raised, 50u * 130u);
    EXPECT_EQ(until, 0u);
    EXPECT_EQ(scene().listed(0), 50u);
    (void)s;
}

TEST(CountingAllocatorTest, SeesAllocations) {
    const std::uint64_t before = g_allocations.load();
    int* volatile p = new int(3);
    EXPECT_EQ(g_allocations.load() - before, 1u);
    delete p;
}

}  // namespace
}  // namespace core_test
