// Engine core costs: an idle frame with many components, a frame that updates them, raising an
// event, and starting and finishing routines. Each benchmark reports heap allocations per
// iteration, counted by the global operator new below; an idle frame must allocate nothing once
// warmed up.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

// ---------------------------------------------------------------------------------------------
// Counting allocator: every global allocation of the process passes through here.

namespace {
std::atomic<std::uint64_t> g_allocations{0};

void* counted_alloc(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* counted_aligned_alloc(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return counted_alloc(size);
}
void* operator new[](std::size_t size) {
    return counted_alloc(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return counted_aligned_alloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return counted_aligned_alloc(size, align);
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

namespace {

constexpr double kFrameDt = 1.0 / 60.0;

std::uint64_t allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}

// Overrides no hook: sits in no list.
class Idle : public cv::Component {};

// Overrides update with trivial work.
class Ticker : public cv::Component {
  public:
    std::uint64_t ticks = 0;

  protected:
    void update() override { ++ticks; }
};

// Frames with `count` components of type T, one per object; reports allocations per frame.
template <typename T>
void run_frames(benchmark::State& state) {
    cv::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.scene().create_object("o").add_component<T>();
    // Warm up: starts, the first list walks and any first-use growth happen here.
    for (int i = 0; i < 10; ++i) engine.frame(kFrameDt);

    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocations();
        engine.frame(kFrameDt);
        allocs += allocations() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["listed_update"] = static_cast<double>(engine.scene().listed(0));
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_IdleFrame(benchmark::State& state) {
    run_frames<Idle>(state);
}
BENCHMARK(BM_IdleFrame)->Arg(1000);

void BM_UpdateFrame(benchmark::State& state) {
    run_frames<Ticker>(state);
}
BENCHMARK(BM_UpdateFrame)->Arg(1000);

void BM_EventRaise(benchmark::State& state) {
    cv::Event<int> event;
    std::uint64_t sum = 0;
    const auto subscribers = static_cast<int>(state.range(0));
    for (int i = 0; i < subscribers; ++i)
        (void)event.subscribe([&sum, i](int v) { sum += static_cast<std::uint64_t>(v + i); });
    std::uint64_t allocs = 0;
    int value = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocations();
        event.raise(++value);
        allocs += allocations() - before;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["allocs_per_raise"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EventRaise)->Arg(10);

cv::Routine finishes_at_once(std::uint64_t& runs) {
    ++runs;
    co_return;
}

cv::Routine waits_one_frame(std::uint64_t& runs) {
    co_await cv::NextFrame{};
    ++runs;
}

// Start a routine that ends without waiting: the cost of its frame and its record.
void BM_RoutineStartAndFinish(benchmark::State& state) {
    cv::Engine engine;
    cv::Component& owner = engine.scene().create_object("owner").add_component<Idle>();
    std::uint64_t runs = 0;
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocations();
        (void)owner.start_routine(finishes_at_once(runs));
        allocs += allocations() - before;
    }
    benchmark::DoNotOptimize(runs);
    state.counters["allocs_per_routine"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RoutineStartAndFinish);

// Start a routine that waits for the next frame, then run that frame (with no other work).
void BM_RoutineAcrossAFrame(benchmark::State& state) {
    cv::Engine engine;
    cv::Component& owner = engine.scene().create_object("owner").add_component<Idle>();
    std::uint64_t runs = 0;
    for (int i = 0; i < 10; ++i) engine.frame(kFrameDt);
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocations();
        (void)owner.start_routine(waits_one_frame(runs));
        engine.frame(kFrameDt);
        allocs += allocations() - before;
    }
    if (runs != static_cast<std::uint64_t>(state.iterations()))
        state.SkipWithError("a routine did not finish");
    state.counters["allocs_per_routine"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RoutineAcrossAFrame);

}  // namespace
