// Engine core costs: an idle frame with many components, a frame that updates them, raising an
// event, and starting and finishing routines. Each benchmark reports heap allocations per
// iteration, counted by the shared counting operator new (tests/support/alloc_counter.h); an idle
// frame must allocate nothing once warmed up.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "tests/support/alloc_counter.h"

namespace {

constexpr double kFrameDt = 1.0 / 60.0;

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
        const test_support::AllocationCounter counter;
        engine.frame(kFrameDt);
        allocs += counter.count();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["listed_update"] = static_cast<double>(engine.scene().listed(cv::FrameHook::Update));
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
        const test_support::AllocationCounter counter;
        event.raise(++value);
        allocs += counter.count();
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
        const test_support::AllocationCounter counter;
        (void)owner.start_routine(finishes_at_once(runs));
        allocs += counter.count();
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
        const test_support::AllocationCounter counter;
        (void)owner.start_routine(waits_one_frame(runs));
        engine.frame(kFrameDt);
        allocs += counter.count();
    }
    if (runs != static_cast<std::uint64_t>(state.iterations()))
        state.SkipWithError("a routine did not finish");
    state.counters["allocs_per_routine"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RoutineAcrossAFrame);

}  // namespace
