// Animator: transitions on triggers, bools, floats and integers, trigger consumption, exit times,
// blends, speeds, clip names, parameter misuse and controller validation. Driven by real frames.
#include "platform/core/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "platform/core/log.h"

namespace anim_test {
namespace {

using cv::AnimatorCondition;
using cv::AnimatorConditionMode;
using cv::AnimatorController;
using cv::AnimatorParameter;
using cv::AnimatorState;
using cv::AnimatorTransition;
using Mode = cv::AnimatorConditionMode;

// As a transition's source this matches whichever state is current, apart from the transition's
// own destination unless can_transition_to_self is set.
constexpr const char* kAny = AnimatorTransition::kAnyState;

// A small player animator in the shape the game's is authored: idle, a shot that plays the
// "Basket" clip, an exhausted pose, a gesture picked by index.
AnimatorController player_controller() {
    // Entry order matters here. Tests below change states, transitions and parameters by index, so
    // a new entry belongs at the end of its list, or those indices must be updated too.
    AnimatorController c;
    c.name = "player";
    // GestureIndex rests at -1, and the Idle to Gesture condition asks for greater than -1. With
    // the default, -1 > -1 is false and Idle stays put; index 0 or above starts the gesture.
    c.parameters = {AnimatorParameter::trigger("Shoot"),
                    AnimatorParameter::trigger("Idle"),
                    AnimatorParameter::trigger("Exhaust"),
                    AnimatorParameter::integer("GestureIndex", -1),
                    AnimatorParameter::floating("TransitionSpeed", 1.0f),
                    AnimatorParameter::boolean("Tired")};
    // Idle comes first because no default_state is named, which makes the first state the starting
    // one. Shoot does not loop and takes its rate from TransitionSpeed, so 1.0 plays the 1 s clip
    // in 60 frames.
    c.states = {
        {.name = "Idle", .clip = "Idle", .length = 2.0f},
        {.name = "Shoot",
         .clip = "Basket",
         .length = 1.0f,
         .loop = false,
         .speed_parameter = "TransitionSpeed"},
        {.name = "Exhausted", .clip = "ExhaustedPose", .length = 1.5f},
        {.name = "Gesture", .clip = "Gesture", .length = 1.0f, .loop = false},
    };
    // Index 0 is the any-state shot and index 1 is Shoot to Idle; the tests for self transitions,
    // blends and refused controllers depend on that. Gesture to Idle has no condition, which is
    // accepted because it has an exit time.
    c.transitions = {
        {.from = kAny, .to = "Shoot", .conditions = {{"Shoot"}}},
        {.from = "Shoot", .to = "Idle", .conditions = {{"Idle"}}},
        {.from = "Shoot", .to = "Exhausted", .conditions = {{"Exhaust"}}},
        {.from = "Idle", .to = "Gesture", .conditions = {{"GestureIndex", Mode::Greater, -1.0f}}},
        {.from = "Gesture", .to = "Idle", .has_exit_time = true, .exit_time = 1.0f},
        {.from = "Idle", .to = "Exhausted", .conditions = {{"Tired", Mode::If}}},
        {.from = "Exhausted", .to = "Idle", .conditions = {{"Tired", Mode::IfNot}}},
    };
    return c;
}

class AnimatorTest : public EngineTest {
protected:
    // Takes the controller by value so a test can pass an edited copy, then hands it over as
    // shared const data. The check is an EXPECT because gtest's ASSERT macros return void and
    // cannot be used in a function that returns a reference. error() is read only on failure.
    cv::Animator& animator(AnimatorController controller = player_controller()) {
        cv::Animator& a = object("Player").add_component<cv::Animator>();
        const cv::Status ok =
            a.set_controller(std::make_shared<const AnimatorController>(std::move(controller)));
        EXPECT_TRUE(ok) << (ok ? "" : ok.error());
        return a;
    }
};

// No frame is run here: the starting state, its clip and the parameter defaults must be readable
// as soon as set_controller returns.
TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaults) {
    AnimatorController c = player_controller();
    c.default_state = "Exhausted";
    cv::Animator& a = animator(c);
    EXPECT_EQ(a.current_state_name(), "Exhausted");
    EXPECT_EQ(a.current_clip_name(), "ExhaustedPose");
    EXPECT_EQ(a.get_integer("GestureIndex"), -1);
    EXPECT_EQ(a.get_float("TransitionSpeed"), 1.0f);
    // get_bool also reads triggers, where true means set and not yet consumed. The other tests use
    // it to see whether a trigger is still pending.
    EXPECT_FALSE(a.get_bool("Shoot"));

    cv::Animator& first = animator();
    EXPECT_EQ(first.current_state_name(), "Idle") << "no default named: the first state";
}

TEST_F(AnimatorTest, TriggerTakesItsTransitionInTheFrameAndIsConsumed) {
    cv::Animator& a = animator();
    run_frames(1);
    // Setting a trigger only records it. The state changes when the next frame evaluates
    // transitions, so the clip name read straight afterwards is still the old one.
    a.set_trigger("Shoot");
    EXPECT_EQ(a.current_clip_name(), "Idle") << "the clip playing before the trigger takes effect";
    EXPECT_TRUE(a.get_bool("Shoot"));

    run_frames(1);
    EXPECT_EQ(a.current_state_name(), "Shoot");
    EXPECT_EQ(a.current_clip_name(), "Basket");
    EXPECT_FALSE(a.get_bool("Shoot")) << "consumed by the transition that took it";
    // Compared exactly: the frame that takes a transition adds no time to the destination. Later
    // tests count on this, so n frames after a trigger the new state has advanced n - 1 frames.
    EXPECT_EQ(a.current_normalized_time(), 0.0f) << "the destination starts at its offset";

    // Thirty frames is half of the 1 s shot. Shoot has no exit-time transition, so only a trigger
    // could move it in that time.
    run_frames(30);
    EXPECT_EQ(a.current_state_name(), "Shoot") << "a consumed trigger does not fire again";
}

TEST_F(AnimatorTest, UnusedTriggerStaysSetUntilResetOrTaken) {
    cv::Animator& a = animator();
    a.set_trigger("Idle");  // nothing leaves Idle on "Idle"
    run_frames(5);
    EXPECT_TRUE(a.get_bool("Idle"));

    // The stale trigger cuts the next shot short at once: why the game resets it before shooting.
    a.set_trigger("Shoot");
    // The first frame takes the any-state transition and uses up Shoot. Idle is still pending, so
    // the second frame finds Shoot to Idle satisfied and leaves after a single frame of the shot.
    run_frames(1);
    EXPECT_EQ(a.current_state_name(), "Shoot");
    run_frames(1);
    EXPECT_EQ(a.current_state_name(), "Idle");

    // The earlier Idle trigger was consumed on the way back, so it is set again here. Three frames
    // are enough to expose a failed reset: the shot would start in the first and be cut short in
    // the second.
    a.set_trigger("Idle");
    a.reset_trigger("Idle");
    a.set_trigger("Shoot");
    run_frames(3);
    EXPECT_EQ(a.current_state_name(), "Shoot") << "a reset trigger is gone";
}

TEST_F(AnimatorTest, AtMostOneTransitionPerFrame) {
    cv::Animator& a = animator();
    // Both triggers are pending in the same frame. Exhaust has a transition only from Shoot, so it
    // must survive the first frame and be consumed in the second, giving Idle, Shoot, Exhausted
    // over two frames.
    a.set_trigger("Shoot");
    a.set_trigger("Exhaust");
    run_frames(1);
    EXPECT_EQ(a.current_state_name(), "Shoot");
    EXPECT_TRUE(a.get_bool("Exhaust"));
    run_frames(1);
    EXPECT_EQ(a.current_state_name(), "Exhausted");
    EXPECT_FALSE(a.get_bool("Exhaust"));
}

TEST_F(AnimatorTest, AnyStateSkipsItsOwnDestinationUnlessAllowed) {
    cv::Animator& a = animator();
    a.set_trigger("Shoot");
    // One frame enters Shoot and nineteen advance it, to about 19/60 = 0.317. That leaves a
    // non-zero time to compare, so a restart at 0 would show.
    run_frames(20);
    ASSERT_EQ(a.current_state_name(), "Shoot");
    const float before = a.current_normalized_time();
    a.set_trigger("Shoot");
    run_frames(1);
    EXPECT_GT(a.current_normalized_time(), before) << "not restarted";
    EXPECT_TRUE(a.get_bool("Shoot")) << "and the trigger is left for later";

    AnimatorController c = player_controller();
    // Index 0 is the any-state shot. With the flag set, the second trigger is taken from within
    // Shoot itself: time goes back to exactly 0 and the trigger is consumed, the reverse of both
    // results above.
    c.transitions[0].can_transition_to_self = true;
    cv::Animator& b = animator(c);
    b.set_trigger("Shoot");
    run_frames(20);
    b.set_trigger("Shoot");
    run_frames(1);
    EXPECT_EQ(b.current_normalized_time(), 0.0f) << "restarted";
    EXPECT_FALSE(b.get_bool("Shoot"));
}

TEST_F(AnimatorTest, BoolConditionsBothWays) {
    cv::Animator& a = animator();
    // Tired drives a pair of opposite conditions: If leads from Idle to Exhausted, IfNot leads
    // back. While the bool stays true the way back is closed, so the state cannot flicker between
    // the two.
    a.set_bool("Tired", true);
    run_frames(1);
    EXPECT_EQ(a.current_state_name(), "Exhausted");
    run_frames(10);
    EXPECT_EQ(a.current_state_name(), "Exhausted")
        << "a bool is not consumed, and nothing leaves while it holds";
    EXPECT_TRUE(a.get_bool("Tired"));
    a.set_bool("Tired", false);
    run_frames(1);
    EXPECT_EQ(a.current_state_name(), "Idle");
}

TEST_F(AnimatorTest, IntegerGestureIndexAndExitTime) {
    cv::Animator& a = animator();
    // 4 > -1 satisfies the condition, so the gesture starts on the next frame. The index has to
    // return to -1 before the gesture ends, since an integer is not consumed and Idle would start
    // the gesture again.
    a.set_integer("GestureIndex", 4);
    run_frames(1);
    EXPECT_EQ(a.current_clip_name(), "Gesture");
    a.set_integer("GestureIndex", -1);  // the game clears the index a frame later

    // The 1 s gesture leaves at exit time 1, not before.
    run_frames(50);
    EXPECT_EQ(a.current_state_name(), "Gesture");
    EXPECT_NEAR(a.current_normalized_time(), 50.0f / 60.0f, 1e-4f);
    // Fifty frames plus twelve make 62/60 = 1.03 of the clip, just past the exit time of 1. The
    // extra two frames keep rounding at the boundary from deciding the result.
    run_frames(12);
    EXPECT_EQ(a.current_state_name(), "Idle");
    run_frames(30);
    EXPECT_EQ(a.current_state_name(), "Idle") << "index -1 does not start a gesture";
}

TEST_F(AnimatorTest, ConditionModesAgainstThresholds) {
    // The value under test is the parameter's default, so no setter is called. taken says whether
    // a single frame should move the animator from A to B.
    struct Case {
        const char* name;
        AnimatorParameter parameter;
        Mode mode;
        float threshold;
        bool taken;
    };
    // Thresholds are floats even for integer parameters, so 3 is compared with 3.0. Equality is
    // tried on integers alone, because a float parameter with Equals is refused when the
    // controller is set, as a later test checks.
    const std::vector<Case> cases = {
        {"float greater, above", AnimatorParameter::floating("P", 0.6f), Mode::Greater, 0.5f, true},
        {"float greater, equal is not enough", AnimatorParameter::floating("P", 0.5f), Mode::Greater, 0.5f,
         false},
        {"float less, below", AnimatorParameter::floating("P", 0.4f), Mode::Less, 0.5f, true},
        {"float less, above", AnimatorParameter::floating("P", 0.6f), Mode::Less, 0.5f, false},
        {"int equals", AnimatorParameter::integer("P", 3), Mode::Equals, 3.0f, true},
        {"int equals, other", AnimatorParameter::integer("P", 2), Mode::Equals, 3.0f, false},
        {"int not equal", AnimatorParameter::integer("P", 2), Mode::NotEqual, 3.0f, true},
        {"int not equal, same", AnimatorParameter::integer("P", 3), Mode::NotEqual, 3.0f, false},
        {"int less", AnimatorParameter::integer("P", -2), Mode::Less, -1.0f, true},
        {"bool if not, false", AnimatorParameter::boolean("P", false), Mode::IfNot, 0.0f, true},
        {"bool if, false", AnimatorParameter::boolean("P", false), Mode::If, 0.0f, false},
    };
    // A new two-state controller and animator for each case, so no state or parameter value
    // carries over. c.name in the message tells which row failed.
    for (const auto& c : cases) {
        AnimatorController controller;
        controller.parameters = {c.parameter};
        controller.states = {{.name = "A", .clip = "a"}, {.name = "B", .clip = "b"}};
        controller.transitions = {{.from = "A", .to = "B", .conditions = {{"P", c.mode, c.threshold}}}};
        cv::Animator& a = animator(controller);
        run_frames(1);
        EXPECT_EQ(a.current_state_name(), c.taken ? "B" : "A") << c.name;
    }
}

TEST_F(AnimatorTest, AllConditionsMustHold) {
    AnimatorController c;
    c.parameters = {AnimatorParameter::trigger("Go"), AnimatorParameter::boolean("Ready")};
    c.states = {{.name = "A", .clip = "a"}, {.name = "B", .clip = "b"}};
    // Both conditions leave the mode at its default, which works for a trigger and for a bool:
    // each must read true.
    c.transitions = {{.from = "A", .to = "B", .conditions = {{"Go"}, {"Ready"}}}};
    cv::Animator& a = animator(c);
    // Go is set while Ready is false. Three frames pass with the transition half satisfied, and
    // the trigger must outlast them. Triggers are cleared when a transition is taken, not when
    // their condition is looked at.
    a.set_trigger("Go");
    run_frames(3);
    EXPECT_EQ(a.current_state_name(), "A");
    EXPECT_TRUE(a.get_bool("Go")) << "not consumed by a transition that was not taken";
    a.set_bool("Ready", true);
    run_frames(1);
    EXPECT_EQ(a.current_state_name(), "B");
    EXPECT_FALSE(a.get_bool("Go"));
    // Only the trigger is used up when the transition is taken; the bool keeps its value.
    EXPECT_TRUE(a.get_bool("Ready"));
}

TEST_F(AnimatorTest, ExitTimeOnALoopingStateWaitsForTheNextCycle) {
    // Leaves the 1 s loop at 0.5 of a cycle, once the bool says so.
    AnimatorController c;
    c.parameters = {AnimatorParameter::boolean("Done")};
    c.states = {{.name = "Loop", .clip = "loop", .length = 1.0f}, {.name = "Next", .clip = "next"}};
    // On a looping state an exit time below 1 comes round once per cycle, here at 0.5, 1.5 and so
    // on. The transition needs the bool to be true as that point is crossed; having passed it
    // earlier does not count, or the state would leave on the frame after the bool is set.
    c.transitions = {
        {.from = "Loop", .to = "Next", .conditions = {{"Done"}}, .has_exit_time = true, .exit_time = 0.5f}};
    cv::Animator& a = animator(c);
    run_frames(42);  // 0.7 of the first cycle
    a.set_bool("Done", true);
    run_frames(36);  // 1.3: the first cycle's 0.5 went by before the bool was set
    EXPECT_EQ(a.current_state_name(), "Loop");
    run_frames(14);  // 1.53
    EXPECT_EQ(a.current_state_name(), "Next");
}

TEST_F(AnimatorTest, ExitTimeAloneLeavesAfterThatManyLoops) {
    AnimatorController c;
    c.states = {{.name = "Loop", .clip = "loop", .length = 0.5f}, {.name = "Next", .clip = "next"}};
    // An exit time above 1 counts whole loops: 2 loops of a 0.5 s clip take 1 s, or 60 frames. The
    // checks sit at 58 and 62 frames, on either side of that boundary.
    c.transitions = {{.from = "Loop", .to = "Next", .has_exit_time = true, .exit_time = 2.0f}};
    cv::Animator& a = animator(c);
    run_frames(58);  // 0.967 s: 1.93 loops
    EXPECT_EQ(a.current_state_name(), "Loop");
    run_frames(4);
    EXPECT_EQ(a.current_state_name(), "Next");
}

TEST_F(AnimatorTest, SpeedParameterAndAnimatorSpeed) {
    cv::Animator& a = animator();
    a.set_float("TransitionSpeed", 2.0f);
    a.set_trigger("Shoot");
    // This frame enters Shoot at time 0, so the fifteen frames after it are the ones measured.
    run_frames(1);
    ASSERT_EQ(a.current_state_name(), "Shoot");
    run_frames(15);  // 0.25 s at twice the speed of a 1 s clip
    EXPECT_NEAR(a.current_normalized_time(), 0.5f, 1e-4f);

    // 0.25 s at 0.8 adds 0.2 to the 0.5 already played. Time gathered at the old speed is kept,
    // since the parameter scales each frame's step and not the total.
    a.set_float("TransitionSpeed", 0.8f);
    run_frames(15);
    EXPECT_NEAR(a.current_normalized_time(), 0.7f, 1e-4f) << "the parameter is read every frame";

    // The animator's own speed applies on top of the state's speed parameter, so 0 stops time even
    // though TransitionSpeed is still 0.8.
    a.set_speed(0.0f);
    run_frames(30);
    EXPECT_NEAR(a.current_normalized_time(), 0.7f, 1e-4f) << "speed 0 pauses";
    a.set_trigger("Idle");
    run_frames(1);
    EXPECT_EQ(a.current_state_name(), "Idle") << "transitions are still checked while paused";
}

TEST_F(AnimatorTest, NormalizedTimeFollowsScaledTimeUnlessUnscaled) {
    // Both animators see the same sixty frames, one second of real time. At half scale the first
    // gets 0.5 s of its 2 s Idle clip, which is 0.25; the other ignores the scale and gets 1 s,
    // which is 0.5.
    cv::Animator& scaled = animator();
    cv::Animator& unscaled = animator();
    unscaled.set_use_unscaled_time(true);
    cv::Time::set_time_scale(0.5f);
    run_frames(60);
    EXPECT_NEAR(scaled.current_normalized_time(), 0.25f, 1e-4f) << "0.5 s of game time over a 2 s clip";
    EXPECT_NEAR(unscaled.current_normalized_time(), 0.5f, 1e-4f);
    // The time scale is static and outlives both animators, so it is put back to 1. The checks
    // above are EXPECTs, which let this line run even when they fail.
    cv::Time::set_time_scale(1.0f);
}

TEST_F(AnimatorTest, BlendKeepsTheSourceCurrentUntilItEnds) {
    AnimatorController c = player_controller();
    // 0.25 s is fifteen frames. Without a duration the destination becomes current in the frame
    // that takes the transition, as in the other tests.
    c.transitions[1].duration = 0.25f;  // Shoot to Idle
    cv::Animator& a = animator(c);
    a.set_trigger("Shoot");
    run_frames(30);
    a.set_trigger("Idle");
    // The blend starts in this frame with no time elapsed. The source stays current and the
    // destination is reported as next until the blend is over.
    run_frames(1);
    EXPECT_TRUE(a.is_in_transition());
    EXPECT_EQ(a.current_clip_name(), "Basket");
    EXPECT_EQ(a.next_state_name(), "Idle");

    a.set_trigger("Shoot");  // a blend is not interrupted
    // Fourteen frames into the blend is 0.233 s, still short of 0.25. The two frames further down
    // bring it to 0.267 s, past the end.
    run_frames(14);
    EXPECT_TRUE(a.is_in_transition());
    EXPECT_TRUE(a.get_bool("Shoot")) << "left for after the blend";
    // Left pending, this trigger would start the any-state shot once the blend ended, and the Idle
    // checks below would not hold.
    a.reset_trigger("Shoot");
    run_frames(2);
    EXPECT_FALSE(a.is_in_transition());
    EXPECT_EQ(a.current_state_name(), "Idle");
    EXPECT_EQ(a.next_state_name(), "");
    // Idle's clock starts with the blend, not at its end: 16 frames are 0.267 s, or 0.133 of the 2
    // s clip.
    EXPECT_NEAR(a.current_normalized_time(), (16.0f / 60.0f) / 2.0f, 1e-4f) << "Idle ran during the blend";
}

TEST_F(AnimatorTest, PlayJumpsToAState) {
    cv::Animator& a = animator();
    // play acts at once, with no frame needed and no condition checked, and its second argument is
    // a normalized start time.
    a.play("Gesture", 0.5f);
    EXPECT_EQ(a.current_clip_name(), "Gesture");
    EXPECT_EQ(a.current_normalized_time(), 0.5f);
    // Half of the 1 s gesture is left, so exit time 1 is reached after thirty frames; three more
    // give some margin. GestureIndex is still -1, so Idle does not start the gesture again.
    run_frames(33);
    EXPECT_EQ(a.current_state_name(), "Idle") << "its exit time came half a clip later";

    cv::log::Capture capture;
    // An unknown name is reported as a warning and the current state carries on.
    a.play("Dunk");
    EXPECT_EQ(a.current_state_name(), "Idle");
    EXPECT_TRUE(capture.contains("no state named 'Dunk'", cv::log::Level::Warning));
}

TEST_F(AnimatorTest, ParametersByIdMatchParametersByName) {
    // Static, so the ids are worked out from the names once and reused, the way per-frame code
    // would hold them.
    static const cv::NameId kShoot = cv::name_id("Shoot");
    static const cv::NameId kGesture = cv::name_id("GestureIndex");
    cv::Animator& a = animator();
    // Values are written through the id and read by name, then the other way round, to show that
    // both reach the same parameter.
    a.set_integer(kGesture, 7);
    EXPECT_EQ(a.get_integer("GestureIndex"), 7);
    a.set_integer("GestureIndex", -1);
    EXPECT_EQ(a.get_integer(kGesture), -1);
    a.set_trigger(kShoot);
    EXPECT_TRUE(a.get_bool("Shoot"));
    a.reset_trigger(kShoot);
    EXPECT_FALSE(a.get_bool(kShoot));
}

TEST_F(AnimatorTest, MissingOrMistypedParametersWarnOnceAndChangeNothing) {
    cv::Animator& a = animator();
    // Capture starts after the animator is set up, so the counts below cover the calls in this
    // test.
    cv::log::Capture capture;
    a.set_trigger("Dunk");
    a.set_trigger("Dunk");
    // The count is checked before the other misuse calls, because each new kind of mistake adds a
    // warning of its own.
    EXPECT_EQ(capture.count(cv::log::Level::Warning), 1u);
    EXPECT_TRUE(capture.contains("parameter 'Dunk' does not exist", cv::log::Level::Warning));
    EXPECT_FALSE(a.has_parameter("Dunk"));
    EXPECT_FALSE(a.get_bool("Dunk"));

    // The parameter exists but has another type. The call is dropped, not converted, so the index
    // keeps its default of -1 instead of becoming 3.
    a.set_float("GestureIndex", 3.0f);
    EXPECT_TRUE(
        capture.contains("parameter 'GestureIndex' is an integer, not a float", cv::log::Level::Warning));
    EXPECT_EQ(a.get_integer("GestureIndex"), -1);
    // set_bool is refused on a trigger even though get_bool can read one, so the trigger stays
    // unset.
    a.set_bool("Shoot", true);
    EXPECT_TRUE(capture.contains("parameter 'Shoot' is a trigger, not a bool", cv::log::Level::Warning));
    EXPECT_FALSE(a.get_bool("Shoot"));
    EXPECT_EQ(a.get_float("Nothing"), 0.0f);
    EXPECT_EQ(capture.count(cv::log::Level::Error), 0u) << "misuse is a warning, not an error";
}

TEST_F(AnimatorTest, WithoutAControllerNothingHappens) {
    // The component is added directly, since the animator() helper would give it a controller.
    // Names then read as empty strings, and frames pass without effect.
    cv::Animator& a = object("Bare").add_component<cv::Animator>();
    cv::log::Capture capture;
    a.set_trigger("Shoot");
    run_frames(3);
    EXPECT_EQ(a.current_state_name(), "");
    EXPECT_EQ(a.current_clip_name(), "");
    EXPECT_FALSE(a.is_in_transition());
    EXPECT_TRUE(capture.contains("the animator has no controller", cv::log::Level::Warning));
}

TEST_F(AnimatorTest, DisabledAnimatorIsFrozen) {
    cv::Animator& a = animator();
    run_frames(30);
    // 30 frames are 0.5 s, or 0.25 of Idle's 2 s. The comparison below is exact, because a
    // disabled animator must not move at all.
    const float at = a.current_normalized_time();
    a.set_enabled(false);
    // Setting a trigger still works while disabled. It waits, and the first frame after enabling
    // takes the shot.
    a.set_trigger("Shoot");
    run_frames(30);
    EXPECT_EQ(a.current_normalized_time(), at);
    EXPECT_EQ(a.current_state_name(), "Idle");
    a.set_enabled(true);
    run_frames(1);
    EXPECT_EQ(a.current_state_name(), "Shoot") << "state and parameters were kept";
}

TEST_F(AnimatorTest, BadControllersAreRefusedWithAReason) {
    // spoil makes one change to a valid controller. It is a plain function pointer, so the lambdas
    // in the table must not capture. message is a part of the expected error, not the whole text.
    struct Case {
        const char* name;
        void (*spoil)(AnimatorController&);
        const char* message;
    };
    // Some changes break more than one rule. Renaming state 2 to Idle also leaves two transitions
    // with no Exhausted state to reach, and clearing parameter 0's name leaves the shot's
    // condition without its trigger. The error must still give the reason listed in the row.
    const std::vector<Case> cases = {
        {"unknown destination", [](AnimatorController& c) { c.transitions[1].to = "Dunk"; },
         "no destination state of that name"},
        {"unknown source", [](AnimatorController& c) { c.transitions[1].from = "Dunk"; },
         "no source state of that name"},
        {"empty source", [](AnimatorController& c) { c.transitions[1].from = ""; },
         "no source state of that name"},
        {"unknown parameter",
         [](AnimatorController& c) { c.transitions[1].conditions[0].parameter = "Jump"; },
         "no parameter named 'Jump'"},
        {"trigger compared",
         [](AnimatorController& c) { c.transitions[1].conditions[0].mode = Mode::Greater; },
         "does not fit its type"},
        {"float equality",
         [](AnimatorController& c) {
             c.transitions[1].conditions[0] = {"TransitionSpeed", Mode::Equals, 1.0f};
         },
         "does not fit its type"},
        {"nothing to wait for", [](AnimatorController& c) { c.transitions[1].conditions.clear(); },
         "needs a condition or an exit time"},
        {"exit time from any state", [](AnimatorController& c) { c.transitions[0].has_exit_time = true; },
         "cannot wait for an exit time"},
        {"negative duration", [](AnimatorController& c) { c.transitions[1].duration = -1.0f; }, "duration"},
        {"two states of a name", [](AnimatorController& c) { c.states[2].name = "Idle"; },
         "two states named 'Idle'"},
        {"zero clip length", [](AnimatorController& c) { c.states[0].length = 0.0f; }, "clip length above 0"},
        {"speed parameter not a float", [](AnimatorController& c) { c.states[1].speed_parameter = "Tired"; },
         "is not a float parameter"},
        {"missing default", [](AnimatorController& c) { c.default_state = "Dunk"; },
         "no default state named"},
        {"two parameters of a name",
         [](AnimatorController& c) { c.parameters.push_back(AnimatorParameter::trigger("Idle")); },
         "two parameters named 'Idle'"},
        {"nameless parameter", [](AnimatorController& c) { c.parameters[0].name.clear(); }, "has no name"},
    };
    for (const auto& c : cases) {
        AnimatorController controller = player_controller();
        c.spoil(controller);
        // The component starts without a controller, so a null controller() afterwards shows that
        // the refused one was not installed.
        cv::Animator& a = object("Spoilt").add_component<cv::Animator>();
        const cv::Status status = a.set_controller(std::make_shared<const AnimatorController>(controller));
        // ASSERT, not EXPECT, since the next line reads the error text, which makes sense only
        // when the call failed.
        ASSERT_FALSE(status) << c.name;
        EXPECT_NE(status.error().find(c.message), std::string::npos) << c.name << " gave: " << status.error();
        EXPECT_EQ(a.controller(), nullptr) << c.name;
    }
}

TEST_F(AnimatorTest, RefusedControllerKeepsTheOldOne) {
    cv::Animator& a = animator();
    a.set_trigger("Shoot");
    run_frames(1);
    // The animator is in Shoot when both bad controllers arrive, one without states and one null.
    // Finding Basket still playing shows that the old controller was kept and its state was not
    // reset to Idle.
    AnimatorController bad = player_controller();
    bad.states.clear();
    EXPECT_FALSE(a.set_controller(std::make_shared<const AnimatorController>(bad)));
    EXPECT_FALSE(a.set_controller(nullptr));
    EXPECT_EQ(a.current_clip_name(), "Basket");
}

}  // namespace
}  // namespace anim_test
