// The ball in the training level: one physics step with three balls in flight and the net, one
// whole headless frame of training, and the heap allocations of the frames while a ball flies once
// the pools have warmed up (target: none before the ball reaches the hoop).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>

#include "content/GameContent.h"
#include "game/game_flow/GameEngine.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/UserPlayer.h"
#include "game/shooting/Ball.h"
#include "game/shooting/BallThrowController.h"
#include "game/shooting/Basket.h"
#include "game/shooting/ShootController.h"
#include "game/shooting/ShootTargetAreaController.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/pointer_input.h"
#include "platform/input/pointer_source.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "tests/support/alloc_counter.h"

namespace {

constexpr double kFrameDt = 1.0 / 60.0;

// The game scene in training, as the headless runner builds it.
class Training {
public:
    explicit Training(benchmark::State& state) {
        cv::log::set_console_level(cv::log::Level::Warning);
        store_ = cv::Store::open_in_memory();
        cv::Store::set_current(store_.get());
        cv::sdk::services().reset();
        ResetGameStatics();
        auto content = LoadGameContent();
        if (!content) {
            state.SkipWithError(content.error().c_str());
            return;
        }
        content_ = std::move(content).value();
        engine_ = MakeGameEngine();
        auto& finger = engine_->module<cv::PointerInput>()->emplace_source<cv::ManualPointerSource>();
        engine_->scene().instantiate(content_->gameScene);
        for (int i = 0; i < 32; ++i) engine_->frame(kFrameDt);
        finger.press({540.0f, 1500.0f});
        engine_->frame(kFrameDt);
        finger.release();
        for (int i = 0; i < 60; ++i) engine_->frame(kFrameDt);
        ok_ = StateMachine::Instance && StateMachine::Instance->UserPlayer && StateMachine::Instance->Basket;
        if (!ok_) state.SkipWithError("the training level did not start");
    }
    ~Training() {
        engine_.reset();
        content_.reset();
        ResetGameStatics();
        cv::Store::set_current(nullptr);
    }
    Training(const Training&) = delete;
    Training& operator=(const Training&) = delete;

    bool ok() const { return ok_; }
    cv::Engine& engine() { return *engine_; }
    StateMachine& machine() const { return *StateMachine::Instance; }
    ShootTargetAreaController& targets() const { return *machine().Basket->ShootTargetAreaController(); }
    // A throw at a make point (user or opponent); the ball thrown.
    Ball* Throw(Player& player, std::size_t make) const {
        const auto& makes = targets().m_testSuccess;
        player.ShootController()->InitBallAndThrow(false, false, makes[make % makes.size()]->position());
        return player.ShootController()->LastThrownBall();
    }

private:
    std::unique_ptr<cv::Store> store_;
    std::unique_ptr<GameContent> content_;
    std::unique_ptr<cv::Engine> engine_;
    bool ok_ = false;
};

void BM_PhysicsStepThreeBallsInFlight(benchmark::State& state) {
    Training game(state);
    if (!game.ok()) return;
    cv::Engine& engine = game.engine();
    Player* throwers[] = {game.machine().UserPlayer, game.machine().UserPlayer,
                          game.machine().OpponentPlayer};
    std::array<Ball*, 3> balls{};
    // Staggered by a third of a flight, so three are always up, one of them in the net.
    for (std::size_t i = 0; i < balls.size(); ++i) {
        balls[i] = game.Throw(*throwers[i], i);
        for (int k = 0; k < 20; ++k) engine.frame(0.02);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        // One frame of exactly one fixed step: the step, its flights and contacts, and the frame.
        engine.frame(0.02);
        for (std::size_t i = 0; i < balls.size(); ++i) {
            if (balls[i]->IsActive) continue;
            state.PauseTiming();
            balls[i] = game.Throw(*throwers[i], next++);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PhysicsStepThreeBallsInFlight);

// Heap allocations of `frames` idle frames of training, per frame.
double IdleAllocations(cv::Engine& engine, int frames) {
    const test_support::AllocationCounter counter;
    for (int i = 0; i < frames; ++i) engine.frame(kFrameDt);
    return static_cast<double>(counter.count()) / frames;
}

void BM_TrainingFrame(benchmark::State& state) {
    Training game(state);
    if (!game.ok()) return;
    for (auto _ : state) game.engine().frame(kFrameDt);
    state.counters["allocations_per_frame"] = IdleAllocations(game.engine(), 120);
}
BENCHMARK(BM_TrainingFrame);

void BM_AllocationsWhileABallFlies(benchmark::State& state) {
    Training game(state);
    if (!game.ok()) return;
    cv::Engine& engine = game.engine();
    UserPlayer& user = *game.machine().UserPlayer;
    // Warm-up: the pool, the sound players, the trail's points and the tween pool grow once.
    for (int i = 0; i < 4; ++i) {
        Ball* ball = game.Throw(user, static_cast<std::size_t>(i));
        while (ball->IsActive) engine.frame(kFrameDt);
        for (int k = 0; k < 150; ++k) engine.frame(kFrameDt);
    }
    long early = 0, all = 0;
    std::int64_t earlyFrames = 0, frames = 0;
    std::size_t shot = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A ball back in the pool, thrown again.
        for (int k = 0; k < 130; ++k) engine.frame(kFrameDt);
        Ball* ball = game.Throw(user, shot++);
        state.ResumeTiming();
        while (ball->IsActive) {
            // Before the hoop: the scripted arc, the trail and the switch to physics.
            const bool beforeHoop = ball->transform().position().y > 3.3f || frames == 0;
            const test_support::AllocationCounter counter;
            engine.frame(kFrameDt);
            const auto made = static_cast<long>(counter.count());
            all += made;
            ++frames;
            if (beforeHoop) {
                early += made;
                ++earlyFrames;
            }
        }
    }
    // What the training level allocates anyway, without a ball, so that the ball's own share shows.
    const double idle = IdleAllocations(engine, 120);
    state.counters["idle_allocations_per_frame"] = idle;
    state.counters["ball_allocations_per_frame_before_hoop"] =
        static_cast<double>(early) / static_cast<double>(earlyFrames ? earlyFrames : 1) - idle;
    state.counters["allocations_per_frame_before_hoop"] =
        benchmark::Counter(static_cast<double>(early) / static_cast<double>(earlyFrames ? earlyFrames : 1));
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(all) / static_cast<double>(frames ? frames : 1));
}
BENCHMARK(BM_AllocationsWhileABallFlies)->Iterations(8);

}  // namespace
