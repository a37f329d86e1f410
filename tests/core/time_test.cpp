// Game time: the frame's time, deltas, the physics step's time, level time and the time scale.
#include "platform/core/time.h"

#include <gtest/gtest.h>

#include <vector>

#include "core_fixture.h"

namespace core_test {
namespace {

// What the clock read inside each hook.
struct Reading {
    std::uint64_t frame;
    double time;
    double unscaled;
    float delta;
    float unscaled_delta;
    double since_load;
};

Reading read_clock() {
    // The order has to follow the fields of Reading. Swapping two values of the same type, such as
    // the scaled and the unscaled time, would still compile.
    return {cv::Time::frame_count(),         cv::Time::time(),
            cv::Time::unscaled_time(),       cv::Time::delta_time(),
            cv::Time::unscaled_delta_time(), cv::Time::time_since_level_load()};
}

class TimeTest : public CoreTest {
protected:
    // Runs no frame itself, so the probe starts in frame 0 and updates_[i] is the reading of frame
    // i.
    void SetUp() override {
        probe_ = &probe_object("clock");
        probe_->when(HookId::Update, [this](Probe&) { updates_.push_back(read_clock()); });
        probe_->when(HookId::FixedUpdate, [this](Probe&) { steps_.push_back(read_clock()); });
    }
    Probe* probe_ = nullptr;
    std::vector<Reading> updates_;
    std::vector<Reading> steps_;
};

TEST_F(TimeTest, FirstFrameRunsAtTimeZero) {
    run_frames(1);
    ASSERT_EQ(updates_.size(), 1u);
    EXPECT_EQ(updates_[0].frame, 0u);
    EXPECT_EQ(updates_[0].time, 0.0);
    EXPECT_EQ(updates_[0].unscaled, 0.0);
    // The delta is already the full frame while time is still 0: a frame's length enters the clock
    // only for the frame after it.
    EXPECT_FLOAT_EQ(updates_[0].delta, static_cast<float>(kFrameDt));
    // Read after the frame has run, it still has the value of frame 0.
    EXPECT_EQ(cv::Time::realtime_since_startup(), 0.0);
}

TEST_F(TimeTest, TimeIsTheSumOfTheDeltasBefore) {
    // Each value lies below the 0.3333 s maximum, so none of them is cut and the plain sums hold.
    const std::vector<double> dts{0.01, 0.02, 0.05, 0.1, 0.2, 1.0 / 60, 1.0 / 30, 0.3};
    for (double dt : dts) engine().frame(dt);
    ASSERT_EQ(updates_.size(), dts.size());
    double scaled = 0;
    double unscaled = 0;
    for (std::size_t i = 0; i < dts.size(); ++i) {
        EXPECT_EQ(updates_[i].frame, i);
        EXPECT_FLOAT_EQ(updates_[i].delta, static_cast<float>(dts[i]));
        EXPECT_FLOAT_EQ(updates_[i].unscaled_delta, static_cast<float>(dts[i]));
        // Compared before this frame's length is added: frames 0 to 3 read 0, 0.01, 0.03 and 0.08.
        EXPECT_NEAR(updates_[i].time, scaled, 1e-9) << "frame " << i;
        EXPECT_NEAR(updates_[i].unscaled, unscaled, 1e-9) << "frame " << i;
        // The clock sums the exact frame times, not their float copies in delta_time.
        scaled += dts[i];
        unscaled += dts[i];
    }
}

TEST_F(TimeTest, PhysicsStepsSeeTheStepsTimeAndDelta) {
    // Mixes frames that hold several steps with one of 1 s, which exceeds the maximum and is cut.
    const std::vector<double> dts{kFrameDt, kFrameDt, 0.05, 0.1, kFrameDt, 1.0, kFrameDt};
    std::vector<std::size_t> steps_before;  // steps_ size at each frame's update
    // Replaces the Update action from SetUp, so it has to store the reading itself as well.
    probe_->when(HookId::Update, [&](Probe&) {
        updates_.push_back(read_clock());
        // Steps run before Update within a frame, so this size marks where the frame's own steps
        // end. Those of frame f lie between the previous frame's mark and this one.
        steps_before.push_back(steps_.size());
    });
    for (double dt : dts) engine().frame(dt);
    ASSERT_FALSE(steps_.empty());
    // The probe starts in frame 0, so its first step is the first of the run.
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        EXPECT_FLOAT_EQ(steps_[i].delta, 0.02f);
        // The first step reads 0.02 and not 0: a step's time is that of its end.
        EXPECT_NEAR(steps_[i].time, 0.02 * static_cast<double>(i + 1), 1e-6) << "step " << i;
    }
    // A frame's steps never run ahead of the end of that frame.
    std::size_t first = 0;
    for (std::size_t f = 0; f < updates_.size(); ++f) {
        const double frame_end = updates_[f].time + updates_[f].delta;
        for (std::size_t s = first; s < steps_before[f]; ++s) {
            EXPECT_EQ(steps_[s].frame, f);
            EXPECT_LE(steps_[s].time, frame_end + 1e-6) << "step " << s << " of frame " << f;
        }
        first = steps_before[f];
        // Back in the frame hooks, the frame's own time and delta.
        EXPECT_FLOAT_EQ(updates_[f].delta, std::min(static_cast<float>(dts[f]), 0.3333f));
    }
}

TEST_F(TimeTest, TimeSinceLevelLoadRestartsWhenMarked) {
    run_frames(5);
    probe_->when(HookId::Update, [&](Probe&) {
        engine().mark_level_loaded();
        updates_.push_back(read_clock());
        // Replaces the action that is marking the load, so only frame 5 marks it and later frames
        // just read the clock.
        probe_->when(HookId::Update, [&](Probe&) { updates_.push_back(read_clock()); });
    });
    run_frames(4, 0.1);
    ASSERT_EQ(updates_.size(), 9u);
    EXPECT_NEAR(updates_[4].since_load, updates_[4].time, 1e-9) << "until the first load, time since start";
    // Exactly zero, since the mark and the reading were made in the same frame at the same time.
    EXPECT_EQ(updates_[5].since_load, 0.0);
    EXPECT_NEAR(updates_[6].since_load, 0.1, 1e-6);
    EXPECT_NEAR(updates_[8].since_load, 0.3, 1e-6);
    // Only the level time restarts; the game time keeps its earlier frames.
    EXPECT_GT(updates_[8].time, 0.3);
}

TEST_F(TimeTest, TimeScaleZeroStopsScaledTimeAndPhysics) {
    run_frames(3);
    const std::size_t steps = steps_.size();
    cv::Time::set_time_scale(0.0f);
    EXPECT_EQ(cv::Time::time_scale(), 0.0f);
    run_frames(30);
    EXPECT_EQ(steps_.size(), steps) << "no physics step while paused";
    // A reference into the vector, valid only until the next frame adds a reading, so its checks
    // must stay above the next run_frames.
    const Reading& paused = updates_.back();
    EXPECT_EQ(paused.delta, 0.0f);
    // Frame 3 is the first paused one. Its time already includes the three frames before it, and
    // from there on nothing is added.
    EXPECT_NEAR(paused.time, updates_[3].time, 1e-12);
    EXPECT_FLOAT_EQ(paused.unscaled_delta, static_cast<float>(kFrameDt));
    // 33 frames have run, so the last one has index 32 and follows 32 whole frames of unscaled
    // time.
    EXPECT_NEAR(paused.unscaled, 32 * kFrameDt, 1e-5);

    cv::Time::set_time_scale(2.0f);
    run_frames(3);
    EXPECT_FLOAT_EQ(updates_.back().delta, static_cast<float>(2 * kFrameDt));
    EXPECT_GT(steps_.size(), steps);
}

TEST_F(TimeTest, NegativeTimeScaleIsTakenAsZero) {
    cv::Time::set_time_scale(-3.0f);
    EXPECT_EQ(cv::Time::time_scale(), 0.0f);
    run_frames(2);
    // The second frame would show any scaled time that the first had added, forward or backward.
    EXPECT_EQ(updates_.back().time, 0.0);
}

TEST(EngineClockTest, StepAndCatchUpComeFromTheConfig) {
    // Designated initialisers must keep the order in which EngineConfig declares its members.
    cv::Engine engine(cv::EngineConfig{.seed = 1, .fixed_delta_time = 0.01f, .maximum_delta_time = 0.1f});
    EXPECT_TRUE(cv::Engine::exists());
    EXPECT_FLOAT_EQ(cv::Time::fixed_delta_time(), 0.01f);
    struct Steps : cv::EngineModule {
        void physics(float dt) override {
            ++count;
            last_dt = dt;
        }
        int count = 0;
        float last_dt = 0;
    };
    auto& steps = engine.add_module<Steps>();
    engine.frame(1.0);
    // The 1 s frame is cut to the configured 0.1 s, which makes ten steps of 0.01 s.
    EXPECT_EQ(steps.count, 10);
    EXPECT_FLOAT_EQ(steps.last_dt, 0.01f);
}

}  // namespace
}  // namespace core_test
