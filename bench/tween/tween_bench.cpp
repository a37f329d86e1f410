// Tweens at scale: one whole engine frame with 10,000 running tweens (5,000 float value tweens,
// 5,000 moves of objects' transforms), the tween pass alone, and making and finishing tweens.
// Each reports the heap allocations it made per frame (or per tween) once warmed up: the target
// is none.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/tween/tween_manager.h"
#include "tests/support/alloc_counter.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kValueTweens = 5000;
constexpr int kMoveTweens = 5000;

// The engine, its tweens and the objects they move, warmed up past every first-time growth.
struct World {
    cv::Engine engine;
    cv::TweenManager& tweens = engine.add_module<cv::TweenManager>();
    std::vector<float> values = std::vector<float>(kValueTweens, 0.0f);

    World() {
        tweens.reserve(kValueTweens + kMoveTweens);
        for (int i = 0; i < kValueTweens; ++i) {
            float* v = &values[static_cast<std::size_t>(i)];
            tweens
                .value_float(0.0f, 1.0f, 0.5f + 0.001f * static_cast<float>(i % 500),
                             [v](float x) { *v = x; })
                .set_loops(-1, cv::LoopType::Yoyo);
        }
        for (int i = 0; i < kMoveTweens; ++i) {
            cv::SceneObject& o = engine.scene().create_object("mover");
            tweens.move_local(o.transform(), {1.0f, 2.0f, static_cast<float>(i % 7)}, 0.75f)
                .set_ease(cv::Ease::InOutSine)
                .set_loops(-1, cv::LoopType::Yoyo);
        }
        for (int i = 0; i < 10; ++i) engine.frame(kFrame);
    }
};

void report_allocations(benchmark::State& state, std::uint64_t allocations, std::int64_t runs,
                        const char* name) {
    state.counters[name] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(runs ? runs : 1));
}

void BM_FrameWith10000Tweens(benchmark::State& state) {
    World world;
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const test_support::AllocationCounter counter;
        world.engine.frame(kFrame);
        allocations += counter.count();
        ++frames;
    }
    state.counters["tweens"] = static_cast<double>(world.tweens.active_count());
    report_allocations(state, allocations, frames, "allocations_per_frame");
}
BENCHMARK(BM_FrameWith10000Tweens)->Unit(benchmark::kMicrosecond);

void BM_TweenPassWith10000Tweens(benchmark::State& state) {
    World world;
    std::uint64_t allocations = 0;
    std::int64_t passes = 0;
    for (auto _ : state) {
        const test_support::AllocationCounter counter;
        world.tweens.after_update(static_cast<float>(kFrame), static_cast<float>(kFrame));
        allocations += counter.count();
        ++passes;
    }
    report_allocations(state, allocations, passes, "allocations_per_pass");
}
BENCHMARK(BM_TweenPassWith10000Tweens)->Unit(benchmark::kMicrosecond);

// A burst of short tweens made, run to their end and released, over and over: once the pool
// has grown, making a tween reuses a record.
void BM_MakeAndFinishTweens(benchmark::State& state) {
    cv::Engine engine;
    auto& tweens = engine.add_module<cv::TweenManager>();
    float value = 0.0f;
    auto burst = [&] {
        for (int i = 0; i < 1000; ++i) {
            tweens.value_float(0.0f, 1.0f, 0.0f, [&value](float x) { value = x; });
        }
        engine.frame(kFrame);
    };
    burst();
    std::uint64_t allocations = 0;
    std::int64_t made = 0;
    for (auto _ : state) {
        const test_support::AllocationCounter counter;
        burst();
        allocations += counter.count();
        made += 1000;
    }
    benchmark::DoNotOptimize(value);
    report_allocations(state, allocations, made, "allocations_per_tween");
    state.SetItemsProcessed(made);
}
BENCHMARK(BM_MakeAndFinishTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
