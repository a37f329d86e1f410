// The frame's order, as engine.h writes it down, recorded from components, a module and routines.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core_fixture.h"
#include "platform/core/routine.h"

namespace core_test {
namespace {

using Lines = std::vector<std::string>;

cv::Routine every_frame(Trace& trace) {
    for (;;) {
        co_await cv::NextFrame{};
        trace.add("routine.next_frame");
    }
}

cv::Routine every_step(Trace& trace) {
    for (;;) {
        co_await cv::WaitForFixedStep{};
        trace.add("routine.fixed_step");
    }
}

cv::Routine after_seconds(Trace& trace, float seconds) {
    co_await cv::WaitForSeconds{seconds};
    trace.add("routine.seconds");
}

class FrameOrderTest : public CoreTest {
protected:
    void SetUp() override {
        engine().add_module<TraceModule>(trace_);
        Probe& a = probe_object("A");
        probe_object("B", &a.object());
        a.when(HookId::Start, [this](Probe& self) {
            (void)self.start_routine(every_frame(trace_));
            (void)self.start_routine(every_step(trace_));
            (void)self.start_routine(after_seconds(trace_, 0.03f));
        });
        trace_.clear();
    }

    // One frame after the first, with this many physics steps and these lines in the routine pass.
    static Lines steady_frame(int steps, const Lines& routine_pass) {
        Lines out{"poll_input"};
        for (int i = 0; i < steps; ++i) {
            out.insert(out.end(), {"A.fixed_update", "B.fixed_update", "before_physics", "physics",
                                   "routine.fixed_step"});
        }
        out.insert(out.end(), {"A.update", "B.update"});
        out.insert(out.end(), routine_pass.begin(), routine_pass.end());
        out.insert(out.end(), {"after_update", "A.late_update", "B.late_update", "draw"});
        return out;
    }

    Lines run_frame(double dt) {
        trace_.clear();
        engine().frame(dt);
        return trace_.lines();
    }
};

TEST_F(FrameOrderTest, FirstFramesAtSixtyHertz) {
    // Frame 0 holds no physics step (1/60 < 0.02); starts run before the first updates, and routines
    // begun in start do not resume in the frame that began them.
    EXPECT_EQ(run_frame(kFrameDt), (Lines{"poll_input", "A.start", "B.start", "A.update", "B.update",
                                          "after_update", "A.late_update", "B.late_update", "draw"}));
    // Accumulated 2/60: one step. The 0.03 s wait is not due yet (time 1/60).
    EXPECT_EQ(run_frame(kFrameDt), steady_frame(1, {"routine.next_frame"}));
    // Time 2/60 >= 0.03: the timed routine resumes after the next-frame one, in start order.
    EXPECT_EQ(run_frame(kFrameDt), steady_frame(1, {"routine.next_frame", "routine.seconds"}));
    // Frames 3 to 5 step once each (frame 5 lands exactly on 6/60 = 5 steps of 0.02).
    for (int frame = 3; frame <= 5; ++frame) {
        EXPECT_EQ(run_frame(kFrameDt), steady_frame(1, {"routine.next_frame"})) << "frame " << frame;
    }
    // 7/60 holds 5 steps: none in frame 6.
    EXPECT_EQ(run_frame(kFrameDt), steady_frame(0, {"routine.next_frame"}));
    EXPECT_EQ(run_frame(kFrameDt), steady_frame(1, {"routine.next_frame"}));
}

TEST_F(FrameOrderTest, LongFrameCatchesUpAtMostAThirdOfASecond) {
    (void)run_frame(kFrameDt);
    // 0.3333 s of catch-up holds 16 steps of 0.02 s, all before the frame hooks.
    EXPECT_EQ(run_frame(1.0), steady_frame(16, {"routine.next_frame"}));
    // The 0.0133 s left over plus 1/60 holds one more step; the long frame ran at time 1/60, so the
    // 0.03 s wait comes due only now.
    EXPECT_EQ(run_frame(kFrameDt), steady_frame(1, {"routine.next_frame", "routine.seconds"}));
}

TEST(ModuleOrderTest, ModulesRunInTheOrderTheyWereAddedPhaseByPhase) {
    Trace trace;
    cv::Engine engine;
    engine.add_module<TraceModule>(trace, "m1.");
    engine.add_module<TraceModule>(trace, "m2.");
    engine.frame(0.02);  // one step
    EXPECT_EQ(trace.lines(),
              (Lines{"m1.poll_input", "m2.poll_input", "m1.before_physics", "m2.before_physics", "m1.physics",
                     "m2.physics", "m1.after_update", "m2.after_update", "m1.draw", "m2.draw"}));
    EXPECT_NE(engine.module<TraceModule>(), nullptr);
}

// Each phase's wall time is charged to that phase, the draw step's included: a module that sleeps
// in every phase shows at least that sleep in each. Only lower bounds: a busy machine oversleeps.
class SleepyModule : public cv::EngineModule {
public:
    static constexpr std::chrono::milliseconds kInput{1}, kPhysics{2}, kUpdate{3}, kDraw{4};
    void poll_input() override { std::this_thread::sleep_for(kInput); }
    void physics(float) override { std::this_thread::sleep_for(kPhysics); }
    void after_update(float, float) override { std::this_thread::sleep_for(kUpdate); }
    void draw() override { std::this_thread::sleep_for(kDraw); }
};

TEST(PhaseTimesTest, EachPhaseIsTimedWhereItRuns) {
    cv::Engine engine;
    engine.add_module<SleepyModule>();
    const auto seconds = [](std::chrono::milliseconds ms) {
        return std::chrono::duration<double>(ms).count();
    };
    cv::Engine::PhaseTimes sum;
    for (int frame = 0; frame < 2; ++frame) {
        engine.frame(0.02);  // one step each
        const cv::Engine::PhaseTimes& last = engine.last_frame_times();
        EXPECT_GE(last.input, seconds(SleepyModule::kInput)) << "frame " << frame;
        EXPECT_GE(last.physics, seconds(SleepyModule::kPhysics)) << "frame " << frame;
        EXPECT_GE(last.update, seconds(SleepyModule::kUpdate)) << "frame " << frame;
        EXPECT_GE(last.draw, seconds(SleepyModule::kDraw)) << "frame " << frame;
        sum.input += last.input;
        sum.physics += last.physics;
        sum.update += last.update;
        sum.draw += last.draw;
    }
    const cv::Engine::PhaseTimes& total = engine.total_times();
    EXPECT_DOUBLE_EQ(total.input, sum.input);
    EXPECT_DOUBLE_EQ(total.physics, sum.physics);
    EXPECT_DOUBLE_EQ(total.update, sum.update);
    EXPECT_DOUBLE_EQ(total.draw, sum.draw);
    EXPECT_DOUBLE_EQ(total.total(), sum.input + sum.physics + sum.update + sum.draw);
}

// Physics steps per frame for a sequence of frame times.
struct StepCase {
    const char* name;
    std::vector<double> dts;
    std::vector<int> steps;
    float time_scale = 1.0f;
};
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class StepCountTest : public ::testing::TestWithParam<StepCase> {};

class StepCounter : public cv::EngineModule {
public:
    void physics(float) override { ++steps; }
    int steps = 0;
};

TEST_P(StepCountTest, StepsPerFrame) {
    const StepCase& c = GetParam();
    cv::Engine engine;
    auto& counter = engine.add_module<StepCounter>();
    engine.clock().time_scale = c.time_scale;
    std::vector<int> got;
    for (double dt : c.dts) {
        counter.steps = 0;
        engine.frame(dt);
        got.push_back(counter.steps);
    }
    EXPECT_EQ(got, c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, StepCountTest,
    ::testing::Values(StepCase{"sixty_hertz",
                               {kFrameDt, kFrameDt, kFrameDt, kFrameDt, kFrameDt, kFrameDt, kFrameDt},
                               {0, 1, 1, 1, 1, 1, 0}},
                      StepCase{"exact_step", {0.02, 0.02, 0.02}, {1, 1, 1}},
                      StepCase{"two_steps", {0.04, 0.05}, {2, 2}},
                      StepCase{"just_under", {0.019, 0.019}, {0, 1}}, StepCase{"zero_dt", {0.0, 0.0}, {0, 0}},
                      StepCase{"negative_dt", {-1.0, 0.02}, {0, 1}},
                      StepCase{"long_frame", {1.0, 1.0}, {16, 16}}, StepCase{"catch_up_cap", {0.3333}, {16}},
                      StepCase{"half_speed", {0.02, 0.02, 0.02}, {0, 1, 0}, 0.5f},
                      StepCase{"paused", {0.02, 1.0}, {0, 0}, 0.0f}),
    [](const ::testing::TestParamInfo<StepCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace core_test
