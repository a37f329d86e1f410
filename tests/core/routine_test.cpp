// Routines: when they run, how they wait, nesting, stopping, and stale handles.
#include "platform/core/routine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace core_test {
namespace {

using Frames = std::vector<std::uint64_t>;
using Lines = std::vector<std::string>;

// Between frames this still gives the index of the frame just run, so tests that read it before
// running frames expect a wait begun there to resume at that value plus one.
std::uint64_t now() {
    return cv::Time::frame_count();
}

// Adds one entry per wait, so n waits give n frame indices. The coroutine keeps only a reference
// to the vector, which must outlive its last resumption.
cv::Routine next_frames(Frames& frames, int n) {
    for (int i = 0; i < n; ++i) {
        co_await cv::NextFrame{};
        frames.push_back(now());
    }
}

// The name is taken by value so that the coroutine frame owns it. Callers pass literals, and the
// temporary string made from one is gone before the first resumption; a reference would dangle at
// the second line.
cv::Routine logged(Trace& trace, std::string name) {
    trace.add(name + ".1");
    co_await cv::NextFrame{};
    trace.add(name + ".2");
    co_await cv::NextFrame{};
    trace.add(name + ".3");
}

class RoutineTest : public CoreTest {
protected:
    // The owner logs to quiet_ and not to trace_, so its own hook lines stay out of the exact
    // comparisons that tests make on trace_.
    void SetUp() override {
        owner_ = &scene().create_object("owner").add_component<Probe>(quiet_, "owner");
        run_frames(1);  // past the first frame: frame indices below are those of steady frames
        trace_.clear();
    }
    cv::RoutineScheduler& routines() { return engine().routines(); }
    Probe* owner_ = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWait) {
    // The body runs inside start_routine up to its first co_await, which is why "r.1" is in the
    // trace before any frame has run.
    const cv::RoutineHandle h = owner_->start_routine(logged(trace_, "r"));
    EXPECT_TRUE(h.valid());
    EXPECT_EQ(trace_.lines(), (Lines{"r.1"}));
    EXPECT_TRUE(routines().running(h));
    EXPECT_EQ(routines().count(), 1u);
    run_frames(1);
    EXPECT_EQ(trace_.lines(), (Lines{"r.1", "r.2"}));
    // The second wait is the last, so the body reaches its end in this frame. The routine is gone
    // from the count at once, with no further frame needed to collect it.
    run_frames(1);
    EXPECT_EQ(trace_.lines(), (Lines{"r.1", "r.2", "r.3"}));
    EXPECT_FALSE(routines().running(h));
    EXPECT_EQ(routines().count(), 0u);
}

TEST_F(RoutineTest, RoutineThatNeverWaitsEndsAtOnce) {
    bool ran = false;
    // The flag comes in as a parameter and not as a capture: a coroutine's frame keeps its
    // parameters, while captures live in the lambda object. The co_return is what makes this body
    // a coroutine, as it has no co_await.
    auto once = [](bool& flag) -> cv::Routine {
        flag = true;
        co_return;
    };
    const cv::RoutineHandle h = owner_->start_routine(once(ran));
    EXPECT_TRUE(ran);
    // By the time start_routine returns its handle, the routine has already ended, so a handle may
    // be stale from the beginning.
    EXPECT_FALSE(routines().running(h));
    EXPECT_EQ(routines().count(), 0u);
}

// NextFrame begun anywhere in frame N resumes in frame N + 1's routine pass, never in N.
struct BeginCase {
    // Becomes the last part of the test's name, so it has to be unique in the list and made of
    // letters, digits and underscores.
    const char* name;
    HookId hook;  // the owner's hook that starts the routine; Awake means "from inside a routine"
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures, where
// it would otherwise print the bytes of the struct.
void PrintTo(const BeginCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one that the fixture already has.
class NextFrameTest : public RoutineTest, public ::testing::WithParamInterface<BeginCase> {};

// Waits a frame first, so that the inner routine is started while routines are being resumed. That
// pass must not also pick up the new routine's wait: its first entry has to be started + 1.
cv::Routine start_from_routine(Probe& owner, Frames& frames, std::uint64_t& started) {
    co_await cv::NextFrame{};
    started = now();
    (void)owner.start_routine(next_frames(frames, 2));
}

TEST_P(NextFrameTest, ResumesInTheNextFrame) {
    Frames frames;
    std::uint64_t started = 0;
    const HookId hook = GetParam().hook;
    if (hook == HookId::Awake) {
        (void)owner_->start_routine(start_from_routine(*owner_, frames, started));
    } else {
        // A fresh probe, so that its start comes in the next frame too.
        probe_object("q").when(hook, [&](Probe& self) {
            started = now();
            (void)self.start_routine(next_frames(frames, 2));
            // The hook must act once. Left in place, Update would start another routine in each
            // frame, overwriting started and mixing several routines' entries in frames.
            self.clear_actions();
        });
    }
    // Five frames leave room for the fresh probe's start, or for the outer routine's own wait,
    // before the two resumptions that are checked.
    run_frames(5);
    // Zero can stand for "the hook never ran" because SetUp has already used up frame 0; a hook
    // that ran recorded 1 or more.
    ASSERT_NE(started, 0u);
    // For in_routine_pass the outer routine resumes in frame 1, so started is 1 and the inner one
    // must record exactly 2 and 3.
    EXPECT_EQ(frames, (Frames{started + 1, started + 2}));
}

INSTANTIATE_TEST_SUITE_P(Routines, NextFrameTest,
                         ::testing::Values(BeginCase{"in_start", HookId::Start},
                                           BeginCase{"in_update", HookId::Update},
                                           BeginCase{"in_fixed_update", HookId::FixedUpdate},
                                           BeginCase{"in_late_update", HookId::LateUpdate},
                                           BeginCase{"in_routine_pass", HookId::Awake}),
                         [](const ::testing::TestParamInfo<BeginCase>& p) {
                             return std::string(p.param.name);
                         });

// Timed waits, started at a frame boundary, resumed in the first frame whose time has come.
struct WaitCase {
    const char* name;
    float seconds;
    // Picks the clock that the wait follows: true for the one that ignores time_scale.
    bool unscaled;
    float time_scale;
    // Counted from the frame whose Start hook began the wait. With 0.1 s frames a 0.24 s wait ends
    // at 0.3 s, 3 frames later; at half speed at 0.25 s, 5 frames; at double speed at 0.4 s, 2
    // frames. Zero or negative seconds still cost one frame, even while paused.
    int frames_later;  // -1: not within 30 frames
};
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class TimedWaitTest : public CoreTest, public ::testing::WithParamInterface<WaitCase> {};

// The result is the frame index at resumption. Callers use 0 for "still waiting", which works
// because a wait cannot end in the frame that began it, so frame 0 is never a real answer.
cv::Routine timed(float seconds, bool unscaled, std::uint64_t& resumed) {
    if (unscaled) {
        co_await cv::WaitForSecondsUnscaled{seconds};
    } else {
        co_await cv::WaitForSeconds{seconds};
    }
    resumed = now();
}

TEST_P(TimedWaitTest, ResumesWhenItsClockHasCome) {
    const WaitCase& c = GetParam();
    Probe& p = probe_object("p");
    // Set before the first frame, so that the whole wait runs at one scale.
    cv::Time::set_time_scale(c.time_scale);
    std::uint64_t started = 0;
    std::uint64_t resumed = 0;
    // Started from the Start hook and not from the test body, so that the wait begins inside a
    // frame, at that frame's own time, and started names the same frame.
    p.when(HookId::Start, [&](Probe& self) {
        started = now();
        (void)self.start_routine(timed(c.seconds, c.unscaled, resumed));
    });
    // Frames of 0.1 s: scaled time advances 0.1 × scale per frame.
    for (int i = 0; i < 31 && resumed == 0; ++i) engine().frame(0.1);
    // The loop above ran all 31 frames, the starting one and 30 more, without a resumption.
    if (c.frames_later < 0) {
        EXPECT_EQ(resumed, 0u);
    } else {
        EXPECT_EQ(resumed, started + static_cast<std::uint64_t>(c.frames_later));
    }
}

INSTANTIATE_TEST_SUITE_P(Routines, TimedWaitTest,
                         ::testing::Values(WaitCase{"scaled", 0.24f, false, 1.0f, 3},
                                           WaitCase{"half_speed", 0.24f, false, 0.5f, 5},
                                           WaitCase{"double_speed", 0.24f, false, 2.0f, 2},
                                           WaitCase{"paused", 0.24f, false, 0.0f, -1},
                                           WaitCase{"zero_seconds", 0.0f, false, 1.0f, 1},
                                           WaitCase{"negative_seconds", -1.0f, false, 1.0f, 1},
                                           WaitCase{"zero_seconds_paused", 0.0f, false, 0.0f, 1},
                                           WaitCase{"unscaled_paused", 0.24f, true, 0.0f, 3},
                                           WaitCase{"unscaled_double_speed", 0.24f, true, 2.0f, 3},
                                           WaitCase{"unscaled_zero", 0.0f, true, 0.0f, 1}),
                         [](const ::testing::TestParamInfo<WaitCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(RoutineTest, ScaledWaitResumesWhenTimeScaleReturns) {
    std::uint64_t resumed = 0;
    (void)owner_->start_routine(timed(0.05f, false, resumed));
    // The wait is already pending when the scale drops to 0. It has to stay pending through the
    // twenty frames and then finish its 0.05 s once time moves again, neither lost nor ended
    // early.
    cv::Time::set_time_scale(0.0f);
    run_frames(20);
    EXPECT_EQ(resumed, 0u);
    cv::Time::set_time_scale(1.0f);
    run_frames(4);
    EXPECT_NE(resumed, 0u);
}

// ---------------------------------------------------------------------------------------------
// WaitUntil and WaitWhile

cv::Routine until(bool& flag, int& checks, std::uint64_t& resumed) {
    // Capturing by reference works here: the awaited temporary, with the lambda inside it, lives
    // in the coroutine frame until the co_await is over, and flag and checks refer to the test's
    // own variables.
    co_await cv::WaitUntil{[&] {
        ++checks;
        return flag;
    }};
    resumed = now();
}

// The mirror image of until: the predicate returning false is what lets the routine go on.
cv::Routine while_(bool& flag, int& checks, std::uint64_t& resumed) {
    co_await cv::WaitWhile{[&] {
        ++checks;
        return flag;
    }};
    resumed = now();
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameFromTheNextFrame) {
    bool flag = true;  // already true: still waits for the next frame
    int checks = 0;
    std::uint64_t resumed = 0;
    const std::uint64_t start = now();
    (void)owner_->start_routine(until(flag, checks, resumed));
    // Starting the wait does not evaluate the predicate, even though the flag is already true; the
    // first check belongs to the next frame.
    EXPECT_EQ(checks, 0);
    run_frames(1);
    EXPECT_EQ(resumed, start + 1);
    EXPECT_EQ(checks, 1);

    flag = false;
    checks = 0;
    resumed = 0;
    (void)owner_->start_routine(until(flag, checks, resumed));
    // Frames start + 2 to start + 4: one failed check in each, and no resumption.
    run_frames(3);
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(resumed, 0u);
    flag = true;
    // Two frames but one more check. The first of them, start + 5, finds the flag true and resumes
    // the routine, so the second has nothing left to check.
    run_frames(2);
    EXPECT_EQ(checks, 4);
    EXPECT_EQ(resumed, start + 5);
}

TEST_F(RoutineTest, WaitWhileWaitsWhileTheConditionHolds) {
    bool flag = true;
    int checks = 0;
    std::uint64_t resumed = 0;
    const std::uint64_t start = now();
    (void)owner_->start_routine(while_(flag, checks, resumed));
    run_frames(2);
    EXPECT_EQ(resumed, 0u);
    EXPECT_EQ(checks, 2);
    flag = false;
    // The checks in frames start + 1 and start + 2 found the flag true. Frame start + 3 makes the
    // third check and resumes; the frame after it makes none.
    run_frames(2);
    EXPECT_EQ(resumed, start + 3);
    EXPECT_EQ(checks, 3);
}

// ---------------------------------------------------------------------------------------------
// Nested routines

cv::Routine child(Trace& trace, bool waits) {
    trace.add("child.1");
    // With waits false the child never suspends, so it ends inside the parent's co_await
    // expression.
    if (waits) co_await cv::NextFrame{};
    trace.add("child.2");
}

cv::Routine parent(Trace& trace, bool child_waits) {
    trace.add("parent.1");
    // The child starts at once, inside this expression. The parent goes on as soon as the child
    // ends, in the same frame, without a wait of its own.
    co_await child(trace, child_waits);
    trace.add("parent.2");
    co_await cv::NextFrame{};
    trace.add("parent.3");
}

cv::Routine grandparent(Trace& trace) {
    trace.add("grand.1");
    co_await parent(trace, true);
    trace.add("grand.2");
}

TEST_F(RoutineTest, ChildThatWaitsResumesItsParentWhenItEnds) {
    const cv::RoutineHandle h = owner_->start_routine(parent(trace_, true));
    EXPECT_EQ(trace_.lines(), (Lines{"parent.1", "child.1"}));
    // One frame carries the work across two levels: the child's wait ends, the child finishes, and
    // the parent runs on to its own NextFrame.
    run_frames(1);
    EXPECT_EQ(trace_.lines(), (Lines{"parent.1", "child.1", "child.2", "parent.2"}));
    EXPECT_TRUE(routines().running(h));
    run_frames(1);
    EXPECT_EQ(trace_.lines(), (Lines{"parent.1", "child.1", "child.2", "parent.2", "parent.3"}));
    EXPECT_FALSE(routines().running(h));
    EXPECT_EQ(routines().count(), 0u);
}

TEST_F(RoutineTest, ChildThatDoesNotWaitRunsStraightThrough) {
    (void)owner_->start_routine(parent(trace_, false));
    EXPECT_EQ(trace_.lines(), (Lines{"parent.1", "child.1", "child.2", "parent.2"}));
    run_frames(1);
    EXPECT_EQ(trace_.lines(), (Lines{"parent.1", "child.1", "child.2", "parent.2", "parent.3"}));
    EXPECT_EQ(routines().count(), 0u);
}

TEST_F(RoutineTest, ThreeLevelsDeep) {
    (void)owner_->start_routine(grandparent(trace_));
    // Two frames are enough: the first ends the child's wait and runs the parent to its wait, the
    // second ends the parent and with it the grandparent. The third shows that nothing runs twice.
    run_frames(3);
    EXPECT_EQ(trace_.lines(),
              (Lines{"grand.1", "parent.1", "child.1", "child.2", "parent.2", "parent.3", "grand.2"}));
    EXPECT_EQ(routines().count(), 0u);
}

TEST_F(RoutineTest, StoppingAParentStopsItsChild) {
    const cv::RoutineHandle h = owner_->start_routine(parent(trace_, true));
    // A nested child counts as a routine of its own, so there are two although only one was
    // started through the component. The handle names the parent, and stopping it must take the
    // child along.
    EXPECT_EQ(routines().count(), 2u);
    owner_->stop_routine(h);
    EXPECT_EQ(routines().count(), 0u);
    run_frames(3);
    EXPECT_EQ(trace_.lines(), (Lines{"parent.1", "child.1"}));
}

cv::Routine many_children(Trace& trace, int n) {
    // Children 0, 2 and 4 wait a frame; 1, 3 and 5 run straight through. Each resumption therefore
    // ends one child, runs the next to its end and starts another that waits, so the whole loop
    // takes three frames.
    for (int i = 0; i < n; ++i) co_await child(trace, i % 2 == 0);
    trace.add("many.done");
}

TEST_F(RoutineTest, ManyChildrenInARow) {
    (void)owner_->start_routine(many_children(trace_, 6));
    run_frames(4);
    EXPECT_EQ(trace_.count("child.2"), 6u);
    EXPECT_EQ(trace_.count("many.done"), 1u);
    EXPECT_EQ(routines().count(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Stopping

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
    const cv::RoutineHandle a = owner_->start_routine(logged(trace_, "a"));
    const cv::RoutineHandle b = owner_->start_routine(logged(trace_, "b"));
    // Stopped while it is suspended at its first wait, so "a.2" must never appear, while b keeps
    // its place and goes on.
    owner_->stop_routine(a);
    EXPECT_FALSE(routines().running(a));
    EXPECT_TRUE(routines().running(b));
    run_frames(2);
    EXPECT_EQ(trace_.lines(), (Lines{"a.1", "b.1", "b.2", "b.3"}));
    owner_->stop_routine(a);  // again: harmless
}

TEST_F(RoutineTest, StopAllRoutinesStopsThisComponentsOnly) {
    Probe& other = probe_object("other");
    (void)owner_->start_routine(logged(trace_, "a"));
    (void)owner_->start_routine(parent(trace_, true));
    (void)other.start_routine(logged(trace_, "o"));
    // Four routines are counted before this: a, the parent, its waiting child and the other
    // probe's. Only the last may remain, so the nested child has to go with its parent.
    owner_->stop_all_routines();
    EXPECT_EQ(routines().count(), 1u);
    run_frames(2);
    EXPECT_EQ(trace_.only("a."), (Lines{"a.1"}));
    EXPECT_EQ(trace_.only("o."), (Lines{"o.1", "o.2", "o.3"}));
    EXPECT_EQ(trace_.count("parent.2"), 0u);
}

// The handle is a reference because it gets its value only after start_routine has returned. The
// body must not read it before its first wait.
cv::Routine stops_itself(Trace& trace, Probe& owner, cv::RoutineHandle& self) {
    trace.add("self.1");
    co_await cv::NextFrame{};
    // Stopping the running routine does not unwind it. The body keeps executing until its next
    // co_await and is not resumed from there.
    owner.stop_routine(self);
    trace.add("self.2");  // runs on to the next wait
    co_await cv::NextFrame{};
    trace.add("self.3");
}

TEST_F(RoutineTest, RoutineThatStopsItself) {
    cv::RoutineHandle h;
    // The coroutine holds a reference to h, and the first part of the body runs before the
    // assignment. Passed by value, it would keep the empty handle and stop nothing.
    h = owner_->start_routine(stops_itself(trace_, *owner_, h));
    run_frames(3);
    EXPECT_EQ(trace_.lines(), (Lines{"self.1", "self.2"}));
    EXPECT_FALSE(routines().running(h));
    EXPECT_EQ(routines().count(), 0u);
}

struct StopCase {
    const char* name;
    // Takes the scene too, since destroying an object and creating a new parent go through it.
    std::function<void(Probe&, cv::Scene&)> act;
    // Holds for both routines of the test, the owner's and the one on the child object.
    bool keeps_running;
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class StopOnTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopOnTest, RoutinesOfTheComponent) {
    // The probe sits on a child object, so the cases also show whether a change to the owner's
    // object reaches the routines below it.
    Probe& kid = probe_object("kid", &owner_->object());
    const cv::RoutineHandle mine = owner_->start_routine(logged(trace_, "mine_r"));
    const cv::RoutineHandle kids = kid.start_routine(logged(trace_, "kid_r"));
    GetParam().act(*owner_, scene());
    // Coming back does not bring a stopped routine back.
    if (!owner_->destroyed()) {
        owner_->object().set_active(true);
        owner_->set_enabled(true);
    }
    run_frames(3);
    const bool keep = GetParam().keeps_running;
    EXPECT_EQ(trace_.only("mine_r."),
              keep ? (Lines{"mine_r.1", "mine_r.2", "mine_r.3"}) : (Lines{"mine_r.1"}));
    EXPECT_EQ(trace_.only("kid_r."), keep ? (Lines{"kid_r.1", "kid_r.2", "kid_r.3"}) : (Lines{"kid_r.1"}));
    // True in the cases that keep the routines as well: they need two frames to end, and three
    // have run.
    EXPECT_FALSE(routines().running(mine));
    EXPECT_FALSE(routines().running(kids));
    EXPECT_EQ(routines().count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Routines, StopOnTest,
    ::testing::Values(
        StopCase{"set_active_false", [](Probe& p, cv::Scene&) { p.object().set_active(false); }, false},
        StopCase{"destroy_object", [](Probe& p, cv::Scene& s) { s.destroy(p.object()); }, false},
        StopCase{"set_enabled_false_keeps_them", [](Probe& p, cv::Scene&) { p.set_enabled(false); }, true},
        StopCase{"parent_moves_under_inactive",
                 [](Probe& p, cv::Scene& s) {
                     // The moved object's own active flag is not touched; being under an inactive
                     // parent is enough to stop its routines. It is a root again before any frame
                     // runs, so the stop has to happen at the move and not in the next routine
                     // pass.
                     cv::SceneObject& shelf = s.create_object("shelf");
                     shelf.set_active(false);
                     p.object().set_parent(&shelf);
                     p.object().set_parent(nullptr);
                 },
                 false}),
    [](const ::testing::TestParamInfo<StopCase>& p) { return std::string(p.param.name); });

TEST_F(RoutineTest, DestroyingTheComponentStopsItsRoutinesOnly) {
    Probe& sibling = owner_->object().add_component<Probe>(trace_, "sibling");
    (void)owner_->start_routine(logged(trace_, "mine_r"));
    (void)sibling.start_routine(logged(trace_, "sib"));
    // Destroys the component alone. Its object lives on, and the sibling on that object keeps its
    // routine.
    scene().destroy(*owner_);
    run_frames(2);
    EXPECT_EQ(trace_.only("mine_r."), (Lines{"mine_r.1"}));
    EXPECT_EQ(trace_.only("sib."), (Lines{"sib.1", "sib.2", "sib.3"}));
}

cv::Routine deactivates_own_object(Trace& trace, cv::SceneObject& object) {
    trace.add("deact.1");
    co_await cv::NextFrame{};
    // The deactivation stops this routine while its body is executing. As with stopping itself, it
    // still runs to the next co_await, so "deact.2" is logged and "deact.3" is not.
    object.set_active(false);
    trace.add("deact.2");
    co_await cv::NextFrame{};
    trace.add("deact.3");
}

cv::Routine deactivating_child(Trace& trace, cv::SceneObject& object, bool child_waits_first) {
    trace.add("outer.1");
    // Everything the inner routine needs is passed as arguments, since the lambda object is a
    // temporary and its captures would not be part of the coroutine frame.
    co_await [](Trace& t, cv::SceneObject& o, bool wait_first) -> cv::Routine {
        if (wait_first) co_await cv::NextFrame{};
        // This stops the awaiting outer routine as well as the inner one. The inner body still
        // reaches its end, and that end must not resume the outer routine.
        o.set_active(false);
        t.add("inner.after");
        co_return;
    }(trace, object, child_waits_first);
    trace.add("outer.2");
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectStopsCleanly) {
    const cv::RoutineHandle h = owner_->start_routine(deactivates_own_object(trace_, owner_->object()));
    run_frames(1);
    EXPECT_FALSE(routines().running(h));
    EXPECT_EQ(routines().count(), 0u);
    owner_->object().set_active(true);
    run_frames(2);
    EXPECT_EQ(trace_.only("deact."), (Lines{"deact.1", "deact.2"}));
    // The probe was told of the deactivation exactly once, and bringing the object back added no
    // second call.
    EXPECT_EQ(owner_->count(HookId::Disable), 1);
}

TEST_F(RoutineTest, ChildRoutineThatDeactivatesItsObjectStopsItsParent) {
    // The two rounds catch the parent in different states: with false it is still inside
    // start_routine when the object goes inactive, with true it has been suspended for a frame.
    for (const bool waits_first : {false, true}) {
        SCOPED_TRACE(waits_first ? "child waits first" : "child deactivates at once");
        trace_.clear();
        // The first round leaves the object inactive, and an inactive object refuses to start
        // routines.
        owner_->object().set_active(true);
        (void)owner_->start_routine(deactivating_child(trace_, owner_->object(), waits_first));
        run_frames(2);
        EXPECT_EQ(trace_.only("outer."), (Lines{"outer.1"}));
        EXPECT_EQ(trace_.count("inner.after"), 1u);
        EXPECT_EQ(routines().count(), 0u);
    }
}

// ---------------------------------------------------------------------------------------------
// Handles and misuse

TEST_F(RoutineTest, StaleHandleDoesNothing) {
    const cv::RoutineHandle old = owner_->start_routine(logged(trace_, "old"));
    run_frames(2);  // old has ended; its slot is free
    ASSERT_FALSE(routines().running(old));
    const cv::RoutineHandle fresh = owner_->start_routine(logged(trace_, "new"));
    EXPECT_EQ(fresh.index, old.index) << "the slot is reused, so only the generation tells them apart";
    EXPECT_NE(fresh.generation, old.generation);
    EXPECT_FALSE(routines().running(old));
    owner_->stop_routine(old);
    EXPECT_TRUE(routines().running(fresh));
    // An empty handle and one whose index lies far beyond the slots used here must both be
    // ignored, leaving the running routine alone.
    owner_->stop_routine(cv::RoutineHandle{});
    owner_->stop_routine(cv::RoutineHandle{12345, 1});
    EXPECT_TRUE(routines().running(fresh));
    run_frames(2);
    EXPECT_EQ(trace_.only("new."), (Lines{"new.1", "new.2", "new.3"}));
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefusedWithAnError) {
    // Created before the refused start, so that the error it logs is caught.
    cv::log::Capture capture;
    owner_->object().set_active(false);
    const cv::RoutineHandle h = owner_->start_routine(logged(trace_, "r"));
    EXPECT_FALSE(h.valid());
    // Not even the first line ran: calling the coroutine function only creates the routine, and
    // its body waits for a start that is accepted.
    EXPECT_TRUE(trace_.only("r.").empty());
    EXPECT_TRUE(capture.contains("owner", cv::log::Level::Error));
    EXPECT_EQ(routines().count(), 0u);
}

TEST_F(RoutineTest, DisabledComponentMayStartRoutines) {
    // Unlike an inactive object, a disabled component neither refuses new routines nor holds back
    // their resumptions.
    owner_->set_enabled(false);
    const cv::RoutineHandle h = owner_->start_routine(logged(trace_, "r"));
    EXPECT_TRUE(h.valid());
    run_frames(2);
    EXPECT_EQ(trace_.only("r."), (Lines{"r.1", "r.2", "r.3"}));
}

cv::Routine throws_after_a_frame(Trace& trace) {
    trace.add("throw.1");
    co_await cv::NextFrame{};
    // An int and not a std::exception, so a handler for that base class alone would let it
    // through.
    throw 42;
}

TEST_F(RoutineTest, RoutineThatThrowsIsStoppedWithAnError) {
    cv::log::Capture capture;
    (void)owner_->start_routine(throws_after_a_frame(trace_));
    run_frames(2);
    EXPECT_EQ(capture.count(cv::log::Level::Error), 1u);
    EXPECT_EQ(routines().count(), 0u);
    // One update came from SetUp's frame and two from this test: the exception did not cut a frame
    // short.
    EXPECT_EQ(owner_->count(HookId::Update), 3);
}

// ---------------------------------------------------------------------------------------------
// Physics-step waits

cv::Routine count_steps(int& steps, std::vector<float>& step_times) {
    // Has no end of its own; it adds one entry for each physics step for as long as it is resumed.
    for (;;) {
        co_await cv::WaitForFixedStep{};
        ++steps;
        step_times.push_back(static_cast<float>(cv::Time::time()));
    }
}

TEST_F(RoutineTest, FixedStepWaitResumesAfterEveryStep) {
    int steps = 0;
    std::vector<float> times;
    (void)owner_->start_routine(count_steps(steps, times));
    // The frame's 1 s is cut to the 0.3333 s maximum, which holds 16 whole steps of 0.02 s. What
    // is left over, together with the next frame's 0.001 s, does not fill another step.
    run_frames(1, 1.0);  // 16 steps
    EXPECT_EQ(steps, 16);
    run_frames(1, 0.001);
    EXPECT_EQ(steps, 16) << "no step in this frame, no resumption";
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.02f, 1e-5f);
}

cv::Routine step_then_frame(Trace& trace) {
    co_await cv::WaitForFixedStep{};
    trace.add("after_step@" + std::to_string(now()));
    co_await cv::NextFrame{};
    trace.add("next_frame@" + std::to_string(now()));
}

// Physics steps run before the routine pass of the same frame. A NextFrame begun in the step of
// frame start + 1 must be passed over by that frame's pass and resume in start + 2.
TEST_F(RoutineTest, NextFrameBegunAfterAStepWaitsForTheNextFrame) {
    const std::uint64_t start = now();
    (void)owner_->start_routine(step_then_frame(trace_));
    run_frames(4, 0.02);
    EXPECT_EQ(trace_.only("after_step@"), (Lines{"after_step@" + std::to_string(start + 1)}));
    EXPECT_EQ(trace_.only("next_frame@"), (Lines{"next_frame@" + std::to_string(start + 2)}));
}

}  // namespace
}  // namespace core_test
