// When tweens move and finish: first update, duration 0, delays, loops, update types and the
// order of callbacks, on a real engine at 1/60 s frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "tween_fixture.h"

namespace tween_test {
namespace {

// Creating a tween only records it; the value is first written in the next frame's tween pass.
// That frame counts in full, so the first write is already at 1/60 and not at 0.
TEST_F(TweenTest, ATweenMadeBeforeAFrameMovesInThatFrame) {
    Probe p;
    tweens().value_float(0.0f, 1.0f, 1.0f, p.setter()).set_ease(cv::Ease::Linear);
    EXPECT_EQ(p.writes, 0);  // nothing happens at creation
    run_frames(1);
    EXPECT_EQ(p.writes, 1);
    EXPECT_NEAR(p.value, 1.0f / 60.0f, 1e-6f);
}

TEST_F(TweenTest, ATweenMadeInAnUpdateHookMovesInThatFramesTweenPass) {
    Probe p;
    auto& hook = object().add_component<Hook>();
    // Lets the hook start first, so that the next frame is sure to call its update.
    run_frames(1);  // the hook has started
    hook.on_update = [&] {
        tweens().value_float(0.0f, 1.0f, 1.0f, p.setter()).set_ease(cv::Ease::Linear);
        // Makes the hook act once, or each later update would add another tween. It has to be the
        // last statement, because it destroys the function that is running along with its
        // captures.
        hook.on_update = nullptr;
    };
    run_frames(1);
    EXPECT_EQ(p.writes, 1);
    EXPECT_NEAR(p.value, 1.0f / 60.0f, 1e-6f);
}

// Even with no duration nothing is written at creation. The first frame does everything: one write
// of the end value, then update, complete and kill in that order.
TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
    Probe p;
    Calls calls;
    tweens()
        .value_float(2.0f, 5.0f, 0.0f, p.setter())
        .on_update(calls.add("update"))
        .on_complete(calls.add("complete"))
        .on_kill(calls.add("kill"));
    EXPECT_EQ(p.writes, 0);
    run_frames(1);
    EXPECT_EQ(p.value, 5.0f);
    EXPECT_EQ(calls.names, (std::vector<std::string>{"update", "complete", "kill"}));
    // The tween is gone, so further frames must not write again.
    run_frames(3);
    EXPECT_EQ(p.writes, 1);
}

struct DurationCase {
    float seconds;
    int frame_it_completes;  // 1-based frame at 1/60 s
};

// Several durations fall exactly on a frame, where rounding matters. The float 0.3f is slightly
// more than 0.3, yet it must complete on frame 18 and not slip to 19.
TEST_F(TweenTest, CompletesOnTheFrameItsDurationIsReached) {
    const DurationCase cases[] = {{1.0f / 60.0f, 1}, {0.3f, 18},  {0.5f, 30},
                                  {1.0f, 60},        {0.51f, 31}, {2.0f, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE("duration " + std::to_string(c.seconds));
        Probe p;
        int completed_at = 0;
        int frame = 0;
        tweens().value_float(0.0f, 1.0f, c.seconds, p.setter()).on_complete([&] { completed_at = frame; });
        // Steps one frame at a time so that the callback can note the current number. 0 means not
        // completed yet, and the limit of 200, above the longest case of 120, keeps a tween that
        // never completes from hanging the test.
        while (frame < 200 && completed_at == 0) {
            ++frame;
            run_frames(1);
        }
        EXPECT_EQ(completed_at, c.frame_it_completes);
        EXPECT_EQ(p.value, 1.0f);  // the end value exactly, on the completing frame
    }
}

// Two loops of 30 frames each. The checks sit one frame before and right on each border, so a
// callback that comes a frame early or late fails. At the very end the last step comes before
// complete, and kill comes last.
TEST_F(TweenTest, CallbacksRunInOrderOnTheFramesTheyHappen) {
    Probe p;
    Calls calls;
    tweens()
        .value_float(0.0f, 1.0f, 0.5f, p.setter())
        .set_loops(2)
        .on_start(calls.add("start"))
        .on_step_complete(calls.add("step"))
        .on_complete(calls.add("complete"))
        .on_kill(calls.add("kill"));
    run_frames(1);
    EXPECT_EQ(calls.names, (std::vector<std::string>{"start"}));
    run_frames(28);
    EXPECT_EQ(calls.count("step"), 0);
    run_frames(1);  // frame 30: the first loop ends
    EXPECT_EQ(calls.names, (std::vector<std::string>{"start", "step"}));
    run_frames(29);
    EXPECT_EQ(calls.count("complete"), 0);
    run_frames(1);  // frame 60: completion only after the last loop
    EXPECT_EQ(calls.names, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
}

struct DelayCase {
    const char* name;
    cv::UpdateType update;
    float time_scale;
    // Delay of 0.5 s divided by the time a frame adds to the tween's clock. At half speed a scaled
    // frame adds 1/120 s, hence 60 frames in place of 30.
    int frames_until_start;  // frames with the value still at its start
};

// The delay must use the same clock as the tween itself, so slowing time stretches it for Normal
// and leaves it alone for Unscaled.
TEST_F(TweenTest, DelaysRunOnTheTweensOwnClock) {
    const DelayCase cases[] = {
        {"scaled", cv::UpdateType::Normal, 1.0f, 30},
        {"scaled at half speed", cv::UpdateType::Normal, 0.5f, 60},
        {"unscaled at half speed", cv::UpdateType::Unscaled, 0.5f, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The time scale is global, not part of the fixture's engine, so the test sets it back to
        // 1 at the end for the tests that follow.
        cv::Time::set_time_scale(c.time_scale);
        Probe p;
        Calls calls;
        tweens()
            .value_float(0.0f, 1.0f, 1.0f, p.setter())
            .set_delay(0.5f)
            .set_update(c.update)
            .on_start(calls.add("start"));
        run_frames(c.frames_until_start - 1);
        // While the delay runs the setter is not called at all, not even with the start value.
        EXPECT_EQ(p.writes, 0);
        EXPECT_EQ(calls.count("start"), 0);
        run_frames(1);  // the delay is over: it starts and shows its start value
        EXPECT_EQ(calls.count("start"), 1);
        EXPECT_EQ(p.writes, 1);
        EXPECT_NEAR(p.value, 0.0f, 1e-4f);
        // The tween lasts 1 s and has only just begun. It must go before p and calls, which its
        // setter and callback point to, leave scope.
        tweens().kill_all();
    }
    cv::Time::set_time_scale(1.0f);
}

TEST_F(TweenTest, TimeLeftOverFromTheDelayMovesTheTween) {
    Probe p;
    // A delay that ends in the middle of a frame: the rest of the frame counts.
    tweens().value_float(0.0f, 1.0f, 1.0f, p.setter()).set_ease(cv::Ease::Linear).set_delay(0.01f);
    run_frames(1);
    // The frame is 0.01667 s long and the delay takes 0.01 s of it, so the tween has already moved
    // 0.00667 s. Dropping the rest would make delayed tweens late by up to a frame.
    EXPECT_NEAR(p.value, 1.0f / 60.0f - 0.01f, 1e-5f);
}

// A loop lasts 30 frames here, so frames / 30 gives the loops played: 45 is halfway through the
// second, 615 is 20.5 loops. The steps column counts finished loops, including the last one.
struct LoopCase {
    const char* name;
    int loops;
    cv::LoopType type;
    int frames;
    float expected;
    bool active;
    int steps;
};

// 0 -> 1 over 0.5 s, Linear or OutQuad, sampled after some frames.
TEST_F(TweenTest, LoopsRestartYoyoOrAddUp) {
    // Yoyo ends where its last loop ends: at 0 after an even number of loops, at 1 after an odd
    // one. Incremental starts each loop where the last one ended, so the second runs 1 -> 2 and is
    // at 1.5 halfway, and three loops end at 3.
    const LoopCase linear[] = {
        {"restart mid second loop", 3, cv::LoopType::Restart, 45, 0.5f, true, 1},
        {"restart at the end", 3, cv::LoopType::Restart, 90, 1.0f, false, 3},
        {"yoyo on the way back", 2, cv::LoopType::Yoyo, 45, 0.5f, true, 1},
        {"yoyo twice ends at the start", 2, cv::LoopType::Yoyo, 60, 0.0f, false, 2},
        {"yoyo three times ends at the end", 3, cv::LoopType::Yoyo, 90, 1.0f, false, 3},
        {"incremental second loop", 3, cv::LoopType::Incremental, 45, 1.5f, true, 1},
        {"incremental end", 3, cv::LoopType::Incremental, 90, 3.0f, false, 3},
        {"forever restart", -1, cv::LoopType::Restart, 615, 0.5f, true, 20},
        {"forever yoyo", -1, cv::LoopType::Yoyo, 615, 0.5f, true, 20},
        {"forever yoyo going back", -1, cv::LoopType::Yoyo, 645, 0.5f, true, 21},
    };
    for (const auto& c : linear) {
        SCOPED_TRACE(c.name);
        Probe p;
        int steps = 0;
        cv::Tween t = tweens()
                          .value_float(0.0f, 1.0f, 0.5f, p.setter())
                          .set_ease(cv::Ease::Linear)
                          .set_loops(c.loops, c.type)
                          .on_step_complete([&] { ++steps; });
        run_frames(c.frames);
        EXPECT_NEAR(p.value, c.expected, 1e-4f);
        EXPECT_EQ(t.is_active(), c.active);
        EXPECT_EQ(steps, c.steps);
        // The unfinished and endless cases still hold references to p and steps, so they are
        // killed before these go away.
        tweens().kill_all();
    }
}

// The way back must retrace the curve of the way out, not ease afresh from the top. A quarter of
// the way back is OutQuad at 0.75, which is 0.9375; a fresh OutQuad running down from 1 would give
// 0.5625 there.
TEST_F(TweenTest, YoyoPlaysTheEasingBackwards) {
    Probe p;
    tweens()
        .value_float(0.0f, 1.0f, 1.0f, p.setter())
        .set_ease(cv::Ease::OutQuad)
        .set_loops(2, cv::LoopType::Yoyo);
    run_frames(15);  // 0.25 s out
    EXPECT_NEAR(p.value, cv::ease(cv::Ease::OutQuad, 0.25f), 1e-4f);
    run_frames(60);  // 1.25 s: a quarter of the way back, at the easing's 0.75
    EXPECT_NEAR(p.value, cv::ease(cv::Ease::OutQuad, 0.75f), 1e-4f);
}

// A loop takes 6 frames, so 600 frames finish 100 loops without completion.
TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
    Probe p;
    Calls calls;
    cv::Tween t =
        tweens().value_float(0.0f, 1.0f, 0.1f, p.setter()).set_loops(-1).on_complete(calls.add("complete"));
    run_frames(600);
    EXPECT_TRUE(t.is_playing());
    EXPECT_EQ(calls.count("complete"), 0);
    EXPECT_EQ(t.completed_loops(), 100);
    // The total duration of endless loops is reported as -1, so callers have to check for it
    // before doing sums with it.
    EXPECT_EQ(t.duration(true), -1.0f);
}

// A single frame may cover several loops, and each loop it finishes must still run its step
// callback. 0.25 s is 2.5 loops of 0.1 s: two steps, and the value halfway through the third.
TEST_F(TweenTest, BigFramesCrossSeveralLoopsAtOnce) {
    Probe p;
    int steps = 0;
    tweens()
        .value_float(0.0f, 1.0f, 0.1f, p.setter())
        .set_ease(cv::Ease::Linear)
        .set_loops(5)
        .set_update(cv::UpdateType::Unscaled)
        .on_step_complete([&] { ++steps; });
    engine().frame(0.25);  // 2.5 loops in one frame
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(p.value, 0.5f, 1e-4f);
    // This frame would be enough for ten loops but only three are left. The steps must stop at 5
    // and the value at the end, with the extra time dropped.
    engine().frame(1.0);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(p.value, 1.0f);
}

struct UpdateCase {
    const char* name;
    cv::UpdateType update;
    float time_scale;
};

// Each clock's tween against the engine's own count of that clock.
TEST_F(TweenTest, UpdateTypesFollowTheirClocks) {
    const UpdateCase cases[] = {
        {"normal", cv::UpdateType::Normal, 1.0f},
        {"normal slowed", cv::UpdateType::Normal, 0.25f},
        {"normal stopped", cv::UpdateType::Normal, 0.0f},
        {"unscaled", cv::UpdateType::Unscaled, 1.0f},
        {"unscaled while stopped", cv::UpdateType::Unscaled, 0.0f},
        {"fixed", cv::UpdateType::Fixed, 1.0f},
        {"fixed slowed", cv::UpdateType::Fixed, 0.5f},
        {"fixed stopped", cv::UpdateType::Fixed, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cv::Time::set_time_scale(c.time_scale);
        Probe p;
        cv::Tween t = tweens()
                          .value_float(0.0f, 100.0f, 100.0f, p.setter())
                          .set_ease(cv::Ease::Linear)
                          .set_update(c.update);
        // Where the next frame starts, on each clock.
        const double time0 = engine().clock().time + engine().clock().delta_time;
        const double unscaled0 = engine().clock().unscaled_time + engine().clock().unscaled_delta_time;
        // Fixed tweens are measured in whole physics steps, so it is enough to count the steps
        // taken from here.
        const auto steps0 = engine().clock().fixed_step;
        run_frames(37);
        double expected = 0.0;
        switch (c.update) {
            case cv::UpdateType::Normal:
                // The frame's time is that of its start: add the frame that just ran.
                expected = engine().clock().time + engine().clock().delta_time - time0;
                break;
            case cv::UpdateType::Unscaled:
                expected = engine().clock().unscaled_time + engine().clock().unscaled_delta_time - unscaled0;
                break;
            case cv::UpdateType::Fixed:
                expected = static_cast<double>(engine().clock().fixed_step - steps0) *
                           engine().clock().fixed_delta_time;
                break;
        }
        EXPECT_NEAR(t.elapsed(), expected, 1e-5);
        EXPECT_NEAR(p.value, expected, 1e-3);
        // With time stopped the scaled clocks give no time at all, so the tween must be at exactly
        // 0, not just close to it.
        if (c.time_scale == 0.0f && c.update != cv::UpdateType::Unscaled) {
            EXPECT_EQ(t.elapsed(), 0.0f);
        }
        // The unscaled clock ignores the time scale, so 37 frames are 37/60 s, also in the case
        // where time is stopped.
        if (c.update == cv::UpdateType::Unscaled) {
            EXPECT_NEAR(t.elapsed(), 37.0 / 60.0, 1e-5);
        }
        tweens().kill_all();
    }
    cv::Time::set_time_scale(1.0f);
}

// A fixed-update tween moves inside the physics step, before the frame's update hooks see it.
TEST_F(TweenTest, FixedTweensMoveOncePerPhysicsStep) {
    Probe p;
    tweens()
        .value_float(0.0f, 1.0f, 0.1f, p.setter())
        .set_ease(cv::Ease::Linear)
        .set_update(cv::UpdateType::Fixed);
    int completed_frame = 0;
    int steps = 0;
    for (int frame = 1; frame <= 8 && completed_frame == 0; ++frame) {
        const auto before = engine().clock().fixed_step;
        run_frames(1);
        // Frames and physics steps do not line up: at 1/60 s against 0.02 s some frames have no
        // step. The value is therefore compared with the steps counted so far, each worth 0.02 /
        // 0.1 = 0.2.
        steps += static_cast<int>(engine().clock().fixed_step - before);
        EXPECT_NEAR(p.value, std::min(1.0f, steps * 0.2f), 1e-4f) << "frame " << frame;
        // Exact comparison works because a completed tween writes its end value itself. The loop
        // allows 8 frames, two more than needed, so a late finish shows up as a wrong number and
        // not as an endless loop.
        if (p.value == 1.0f) completed_frame = frame;
    }
    // Five 0.02 s steps fit into six 1/60 s frames.
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(completed_frame, 6);
}

TEST_F(TweenTest, DelayedCallsWaitScaledOrUnscaledTime) {
    struct Case {
        const char* name;
        bool ignore_time_scale;
        float time_scale;
        // The 1-based frame that runs the call, or -1 when it must still be waiting after all 120
        // frames.
        int fires_on_frame;
    };
    const Case cases[] = {
        {"scaled", false, 1.0f, 30},
        {"scaled at half speed", false, 0.5f, 60},
        {"scaled while stopped", false, 0.0f, -1},
        {"unscaled at half speed", true, 0.5f, 30},
        {"unscaled while stopped", true, 0.0f, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cv::Time::set_time_scale(c.time_scale);
        int fired_on = -1;
        int fired = 0;
        int frame = 0;
        cv::Tween call = tweens().delayed_call(
            0.5f,
            [&] {
                fired_on = frame;
                ++fired;
            },
            c.ignore_time_scale);
        // Uses the frame variable declared above, not one of its own, because the callback reads
        // it by reference to note when it fired.
        for (frame = 1; frame <= 120; ++frame) run_frames(1);
        EXPECT_EQ(fired_on, c.fires_on_frame);
        EXPECT_EQ(fired, c.fires_on_frame > 0 ? 1 : 0);
        // A call that has fired is finished and its handle inactive; one held up by stopped time
        // is still alive and waiting.
        EXPECT_EQ(call.is_active(), c.fires_on_frame < 0);
        // The case that never fires still has a callback that refers to this round's locals, so it
        // is killed here.
        tweens().kill_all();
    }
    cv::Time::set_time_scale(1.0f);
}

// Killing drops the callback for good: the call was due on frame 12 and is killed after 5, and 30
// more frames bring nothing.
TEST_F(TweenTest, AKilledDelayedCallNeverRuns) {
    int fired = 0;
    cv::Tween call = tweens().delayed_call(0.2f, [&] { ++fired; });
    run_frames(5);
    call.kill();
    run_frames(30);
    EXPECT_EQ(fired, 0);
    // Completing one runs it at once.
    cv::Tween other = tweens().delayed_call(10.0f, [&] { ++fired; });
    // No frame is run after this. complete() itself must run the callback, although almost all of
    // the 10 s are left.
    other.complete();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(other.is_active());
}

// Runs four value types side by side with linear easing, so after 21 frames, or 0.35 s, each
// component is start + 0.35 * (end - start). For example v3.x is 1 + 0.35 * 2 = 1.7.
TEST_F(TweenTest, ValueTweensOfEveryType) {
    glm::vec2 v2{0.0f};
    glm::vec3 v3{1.0f};
    glm::vec4 colour{1.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 faded{0.2f, 0.4f, 0.6f, 1.0f};
    tweens()
        .to_vec2([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, {2.0f, -2.0f}, 1.0f)
        .set_ease(cv::Ease::Linear);
    tweens()
        .to_vec3([&] { return v3; }, [&](glm::vec3 v) { v3 = v; }, {3.0f, 1.0f, -1.0f}, 1.0f)
        .set_ease(cv::Ease::Linear);
    tweens()
        .to_color([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, {0.0f, 0.0f, 1.0f, 0.0f}, 1.0f)
        .set_ease(cv::Ease::Linear);
    tweens()
        .to_alpha([&] { return faded; }, [&](glm::vec4 c) { faded = c; }, 0.0f, 1.0f)
        .set_ease(cv::Ease::Linear);
    run_frames(15);
    // Changed from outside in mid-tween. The alpha tween has to read the current colour for each
    // write and replace only its alpha; with the colour kept from the start, red would go back to
    // 0.2.
    faded.r = 0.9f;  // the alpha tween leaves the colour as the target has it
    run_frames(6);   // 0.35 s
    EXPECT_NEAR(v2.x, 0.7f, 1e-4f);
    EXPECT_NEAR(v2.y, -0.7f, 1e-4f);
    EXPECT_NEAR(v3.x, 1.7f, 1e-4f);
    EXPECT_NEAR(v3.z, 0.3f, 1e-4f);
    EXPECT_NEAR(colour.r, 0.65f, 1e-4f);
    EXPECT_NEAR(colour.b, 0.35f, 1e-4f);
    EXPECT_NEAR(colour.a, 0.65f, 1e-4f);
    EXPECT_NEAR(faded.a, 0.65f, 1e-4f);
    EXPECT_EQ(faded.r, 0.9f);
    EXPECT_EQ(faded.g, 0.4f);
    // 66 frames in all, past the 1 s, so the colour must be exactly the given end, alpha included.
    run_frames(45);
    EXPECT_EQ(colour, glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
}

// Halves go to the even neighbour: 0.125 * 4 = 0.5 gives 0, 1.5 and 2.5 both give 2, and 3.5 gives
// 4. Rounding halves up would give 1 and 3 for the first and third. 0.9 * 4 = 3.6 is no half and
// goes to 4 as usual.
TEST_F(TweenTest, IntegerTweensRoundHalvesToEven) {
    const struct {
        float eased;
        int expected;
    } cases[] = {{0.0f, 0}, {0.125f, 0}, {0.375f, 2}, {0.625f, 2}, {0.875f, 4}, {0.9f, 4}, {1.0f, 4}};
    for (const auto& c : cases) {
        int value = -1;
        // 0 -> 4 with a curve that sits at one fraction: 0.5, 1.5, 2.5 and 3.5 are halves.
        tweens().value_int(0, 4, 1.0f, [&](int v) { value = v; }).set_ease_curve([f = c.eased](float) {
            return f;
        });
        run_frames(1);
        EXPECT_EQ(value, c.expected) << "at " << c.eased;
        // The setter writes to this round's value and the tween has run only one of its 60 frames,
        // so it must not live into the next round.
        tweens().kill_all();
    }
}

// A float holds every whole number only up to 2^24, about 16.8 million, and near 1'000'000'000 its
// steps are 64 apart. The halfway check allows an error of 100, while the end must be the exact
// integer asked for.
TEST_F(TweenTest, LargeIntegerCountsStayExact) {
    int value = 0;
    tweens().value_int(0, 2'000'000'000, 1.0f, [&](int v) { value = v; }).set_ease(cv::Ease::Linear);
    run_frames(30);
    EXPECT_NEAR(value, 1'000'000'000, 100);
    run_frames(30);
    EXPECT_EQ(value, 2'000'000'000);
}

// The getter is read when the delay ends, not at creation. After 60 frames the tween is 30 frames
// in, halfway from 2 to 3, so 2.5. A start read at creation would give 1 -> 3 and a value of 2.
TEST_F(TweenTest, StartValuesAreReadWhenTheTweenStarts) {
    Probe p;
    p.value = 1.0f;
    tweens().to_float(p.getter(), p.setter(), 3.0f, 1.0f).set_ease(cv::Ease::Linear).set_delay(0.5f);
    run_frames(20);
    p.value = 2.0f;  // changed during the delay: the tween starts from here
    run_frames(40);  // 0.5 s into the tween
    EXPECT_NEAR(p.value, 2.5f, 1e-4f);
}

// Three ways to read the given number, all from a current value of 10: added to it (ends at 15),
// used as the start (4, then back to 10), or both (starts at 10 + 5 = 15 and returns to 10).
TEST_F(TweenTest, RelativeAndFromEnds) {
    Probe relative, from, from_relative;
    relative.value = 10.0f;
    from.value = 10.0f;
    from_relative.value = 10.0f;
    tweens().to_float(relative.getter(), relative.setter(), 5.0f, 1.0f).set_relative();
    // From: jumps to the given value at once and runs back to the current one.
    tweens().to_float(from.getter(), from.setter(), 4.0f, 1.0f).from();
    EXPECT_EQ(from.value, 4.0f);
    // set_relative() comes before from() because from() writes the start value at once and must
    // already know that 5 is an offset.
    tweens().to_float(from_relative.getter(), from_relative.setter(), 5.0f, 1.0f).set_relative().from();
    EXPECT_EQ(from_relative.value, 15.0f);
    run_frames(60);
    EXPECT_EQ(relative.value, 15.0f);
    EXPECT_EQ(from.value, 10.0f);
    EXPECT_EQ(from_relative.value, 10.0f);
}

// Bad arguments are logged and replaced by something that can run, except for a missing setter,
// where no tween is made and the caller gets an empty handle.
TEST_F(TweenTest, BadValuesFallBackWithoutCrashing) {
    cv::log::Capture log;
    Probe p;
    cv::Tween no_setter = tweens().value_float(0.0f, 1.0f, 1.0f, nullptr);
    EXPECT_FALSE(no_setter.valid());
    EXPECT_TRUE(log.contains("value_float needs a setter; no tween made", cv::log::Level::Error));
    // Callers may go on using the empty handle without checking it, so this must do nothing.
    no_setter.kill();
    // The NaN duration counts as 0 and the negative delay as none, so the tween completes on the
    // very first frame.
    cv::Tween nan = tweens().value_float(0.0f, 1.0f, std::nanf(""), p.setter()).set_delay(-3.0f);
    // Any negative loop count means endless here, not just -1, and a negative duration becomes 0.
    // Endless loops of no length could never finish within a frame, so the tween plays once.
    cv::Tween negative = tweens().value_float(0.0f, 1.0f, -2.0f, p.setter()).set_loops(-7);
    run_frames(1);
    EXPECT_FALSE(nan.is_active());       // NaN seconds count as 0
    EXPECT_FALSE(negative.is_active());  // and infinite loops of nothing play once
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_TRUE(log.contains("a tween of NaN seconds; using 0", cv::log::Level::Warning));
    EXPECT_TRUE(
        log.contains("infinite loops of nothing (duration 0); playing once", cv::log::Level::Warning));
}

}  // namespace
}  // namespace tween_test
