// One whole frame of the game in an idle level (the training intro, nobody touching), and the
// heap allocations such a frame makes once it has settled: the target is none.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "content/GameContent.h"
#include "game/game_flow/GameEngine.h"
#include "platform/core/engine.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "tests/support/alloc_counter.h"

namespace {

void BM_IdleTrainingIntroFrame(benchmark::State& state) {
    auto store = cv::Store::open_in_memory();
    cv::Store::set_current(store.get());
    cv::sdk::services().reset();
    ResetGameStatics();
    auto content = LoadGameContent();
    if (!content) {
        state.SkipWithError(content.error().c_str());
        return;
    }
    {
        // Every module of the headless game: physics steps, tweens, the ad network's pump and all.
        const std::unique_ptr<cv::Engine> made = MakeGameEngine({.http = true, .ad_network = true});
        cv::Engine& engine = *made;
        engine.scene().instantiate((*content)->gameScene);
        // Past the intro's half-second wait: the level is idle from here on.
        for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60.0);

        std::uint64_t allocations = 0;
        std::int64_t frames = 0;
        for (auto _ : state) {
            const test_support::AllocationCounter counter;
            engine.frame(1.0 / 60.0);
            allocations += counter.count();
            ++frames;
        }
        state.counters["allocations_per_frame"] =
            benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1));
    }
    ResetGameStatics();
    cv::Store::set_current(nullptr);
}
BENCHMARK(BM_IdleTrainingIntroFrame);

}  // namespace
