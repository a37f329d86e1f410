// The game's frames allocate nothing once warm: the training intro left idle, training left idle,
// and training played (the meter charged by a held finger, the ball flying its arc). Counted by
// the shared counting operator new (tests/support/alloc_counter.h), which every test of this
// binary goes through.
//
// What a shot does once, at the moment it happens, may allocate and is left out of the counted
// frames: the release and the throw (the shot's delayed call, the flight's routine, the ball's
// effect switched on) and everything from the ball's first contact on (scoring reads its keys,
// writes analytics lines, starts the money counter). Haptics are switched off, since each impact
// is an SDK call that writes an event line.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/game_flow/StateMachine.h"
#include "game/players/UserPlayer.h"
#include "game/services/DeviceHaptics.h"
#include "game/shooting/Ball.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "game/shooting/ShootController.h"
#include "game/shooting/ShootInputController.h"
#include "platform/core/component.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/game_scene.h"

namespace {

using test_support::AllocationCounter;

// Set by the first trigger or collision of the object it sits on: the ball has met something.
class ContactProbe : public cv::Component {
public:
    bool touched = false;

protected:
    void on_trigger_enter(cv::Collider&) override { touched = true; }
    void on_collision_enter(const cv::Collision&) override { touched = true; }
};

class GameFrameAllocationTest : public ::testing::Test, protected test_support::GameScene {
protected:
    void SetUp() override {
        begin_game_test();
        const auto started = start_game();
        ASSERT_TRUE(started) << started.error();
        ASSERT_NE(StateMachine::Instance, nullptr);
    }
    void TearDown() override { end_game_test(); }

    StateMachine& Machine() const { return *StateMachine::Instance; }

    // Allocations of `n` frames.
    std::uint64_t CountFrames(int n) {
        const AllocationCounter counter;
        run_game_frames(n);
        return counter.count();
    }

    // What one shot's counted frames allocated, and how many frames were counted.
    struct ShotCount {
        std::uint64_t held = 0;
        std::uint64_t flying = 0;
        int heldFrames = 0;
        int flyingFrames = 0;
        float fillBefore = 0.0f;
        float fillAfter = 0.0f;
    };

    // Holds the finger for `held` frames, releases it, and follows the ball until its flight has
    // ended and it is back in the pool.
    ShotCount PlayShot(int held) {
        ShotCount out;
        ShootController& shot = *Machine().UserPlayer->ShootController();
        const ShootBarCanvasController& bar = *ShootInputController::OfUser(Machine())->GetShootBar();
        const Ball* previous = shot.LastThrownBall();

        finger_->press(kCourtHold);
        run_game_frames(1);  // the press
        out.fillBefore = bar.FillAmount();
        for (; out.heldFrames < held; ++out.heldFrames) out.held += CountFrames(1);
        out.fillAfter = bar.FillAmount();
        finger_->release();

        // The release, then the throw after the shot's animation.
        Ball* ball = nullptr;
        for (int i = 0; i < 120 && !ball; ++i) {
            run_game_frames(1);
            Ball* last = shot.LastThrownBall();
            if (last && last != previous && last->IsActive) ball = last;
        }
        if (!ball) return out;
        ContactProbe* probe = ball->object().get_component<ContactProbe>();
        if (!probe) probe = &ball->object().add_component<ContactProbe>();
        probe->touched = false;
        while (ball->IsActive && out.flyingFrames < 600) {
            const std::uint64_t made = CountFrames(1);
            if (probe->touched) break;
            out.flying += made;
            ++out.flyingFrames;
        }
        // The rest of the flight, the scoring, and the ball's return to the pool.
        run_game_frames(3 * 60);
        return out;
    }
};

TEST_F(GameFrameAllocationTest, AnIdleTrainingIntroFrameAllocatesNothing) {
    run_game_frames(120);  // past the intro's half-second wait
    ASSERT_EQ(Machine().CurrentState(), Machine().TrainingIntroState);
    EXPECT_EQ(CountFrames(120), 0u) << "allocations in 120 idle frames of the training intro";
    EXPECT_EQ(Machine().CurrentState(), Machine().TrainingIntroState);
}

TEST_F(GameFrameAllocationTest, AnIdleTrainingFrameAllocatesNothing) {
    start_training();
    ASSERT_EQ(Machine().CurrentState(), Machine().TrainingState);
    run_game_frames(4 * 60);  // the hold that started training threw a ball: its flight, its return
    EXPECT_EQ(CountFrames(120), 0u) << "allocations in 120 idle frames of training";
    EXPECT_EQ(Machine().CurrentState(), Machine().TrainingState);
}

TEST_F(GameFrameAllocationTest, HeldAndFlyingFramesOfTrainingAllocateNothing) {
    start_training();
    ASSERT_EQ(Machine().CurrentState(), Machine().TrainingState);
    DeviceHaptics::SetTapticOn(false);
    run_game_frames(4 * 60);
    // Warm-up: the ball pool, the sound players, the trail's points and the tween pool grow once.
    for (int i = 0; i < 2; ++i) (void)PlayShot(25);

    for (int i = 0; i < 3; ++i) {
        const ShotCount c = PlayShot(25);
        EXPECT_GT(c.fillAfter, c.fillBefore) << "shot " << i << ": the held finger charged the meter";
        EXPECT_EQ(c.held, 0u) << "shot " << i << ": allocations in " << c.heldFrames << " held frames";
        ASSERT_GT(c.flyingFrames, 30) << "shot " << i << ": the ball flew its arc";
        EXPECT_EQ(c.flying, 0u) << "shot " << i << ": allocations in " << c.flyingFrames
                                << " frames of flight before the ball met anything";
    }
    EXPECT_EQ(Machine().CurrentState(), Machine().TrainingState);
}

}  // namespace
