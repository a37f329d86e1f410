// One whole frame of a match with both players shooting (the user on a steady hold-and-release
// rhythm, the opponent on its own timer), beside a training frame with the same rhythm, and the
// heap allocations such frames make once the ball pools and the tweens have settled.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/game_scene.h"

namespace {

// A hold of 40 frames every 90: about a shot and a half per second of the user, near the meter's
// band, and never so long that a player runs out of breath for good.
constexpr int kRhythm = 90;
constexpr int kHold = 40;

class Court : public test_support::GameScene {
public:
    // The game from a fresh store, through the training intro; in a match when asked, with a clock
    // that will not run out during the run and an opponent that never needs a rest.
    bool Start(bool match, std::string& error) {
        begin_game_test();
        cv::sdk::services().remote_config.set("match_length_v1.0", "1000000");
        const auto started = start_game();
        if (!started) {
            error = started.error();
            return false;
        }
        start_training();
        if (match) {
            StateMachine& machine = *StateMachine::Instance;
            machine.SetState(machine.VersusState);
            GameManager::Instance->InitializeGameMode(false);
            run_game_frames(60);
            finger_->press(kCourtHold);
            run_game_frames(1);
            finger_->release();
            run_game_frames(1);
            if (machine.CurrentState() != machine.MatchState) {
                error = "the match did not start";
                return false;
            }
            PlayerStats& opponent = *machine.OpponentPlayer->PlayerStats();
            opponent.Stamina = 1.0e6f;
            machine.OpponentPlayer->PlayerExhaustController()->UpdateMaxExhaustionTime();
        }
        // Long enough for both ball pools to hold every ball in use at once.
        for (int i = 0; i < 60 * 30; ++i) Step();
        return true;
    }

    // One frame of play: the finger on its rhythm, the user resting between holds.
    void Step() {
        const int phase = frame_++ % kRhythm;
        if (phase == 0) finger_->press(kCourtHold);
        if (phase == kHold) finger_->release();
        run_game_frames(1);
    }

    int UserShots() const {
        return static_cast<int>(StateMachine::Instance->UserPlayer->PlayerStats()->ShootCount);
    }
    int OpponentShots() const {
        return static_cast<int>(StateMachine::Instance->OpponentPlayer->PlayerStats()->ShootCount);
    }

private:
    int frame_ = 0;
};

void RunFrames(benchmark::State& state, bool match) {
    Court court;
    std::string error;
    if (!court.Start(match, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int userBefore = court.UserShots();
    const int opponentBefore = court.OpponentShots();
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    std::int64_t allocatingFrames = 0;
    for (auto _ : state) {
        const test_support::AllocationCounter counter;
        court.Step();
        const std::uint64_t made = counter.count();
        allocations += made;
        allocatingFrames += made > 0 ? 1 : 0;
        ++frames;
    }
    const double n = static_cast<double>(frames ? frames : 1);
    state.counters["allocations_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / n);
    // Frames that allocated at all: a shot's start, its throw and its basket allocate in the shot's
    // own code; the frames between shots should not.
    state.counters["allocating_frames_share"] = benchmark::Counter(static_cast<double>(allocatingFrames) / n);
    state.counters["user_shots_per_1000_frames"] =
        benchmark::Counter((court.UserShots() - userBefore) * 1000.0 / n);
    state.counters["opponent_shots_per_1000_frames"] =
        benchmark::Counter((court.OpponentShots() - opponentBefore) * 1000.0 / n);
    court.end_game_test();
}

void BM_MatchFrameBothShooting(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_MatchFrameBothShooting);

void BM_TrainingFrameShooting(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_TrainingFrameShooting);

}  // namespace
