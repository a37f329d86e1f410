// The state machine and the two training states: the intro's wait for the first hold, pause,
// state changes, and the in-training interstitial timer.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/game_flow/TrainingIntroState.h"
#include "game/game_flow/TrainingState.h"
#include "game/services/InputModule.h"
#include "game_flow_fixture.h"

namespace flow_test {
namespace {

using Lines = std::vector<std::string>;

// Drives the game one engine frame at a time with a scripted finger and compares the fixture's
// list of state changes, each kept with its frame number, against what should have happened. The
// real states serve for the intro, restart and training runs, while probe states stand in where
// the count and order of hooks matter. Finger calls go before the frame that is to see them. The
// probe tests that hold a finger finish before frame 30, since the intro's input routine outlives
// the intro. The timer cases at the end sample the training state over 250 seconds of engine time.
class StateMachineTest : public GameFlowTest {};

TEST_F(StateMachineTest, TrainingIntroFromTheFirstFrame) {
    EXPECT_EQ(StateName(), "none") << "no state before the court has started";
    Frame();
    EXPECT_EQ(StateName(), "TrainingIntroState");
    // Two seconds at 60 frames per second, four times the half-second wait, so the single entry
    // shows that the end of the wait does not start training by itself.
    Frames(120);
    EXPECT_EQ(changes_, (std::vector<Change>{{0, "TrainingIntroState"}}))
        << "nobody touched: the intro stays";
}

// Each slot the game's code names holds the state of that name, an asset of its own; the training
// states are their classes. A slot wired to another state, or a renamed state, fails here.
TEST_F(StateMachineTest, EachSlotHoldsTheStateOfItsName) {
    Frame();
    // Pointers to members let one loop pair each slot with the name its state must report.
    const std::pair<const char*, State * StateMachine::*> slots[] = {
        {"TrainingState", &StateMachine::TrainingState},
        {"MatchState", &StateMachine::MatchState},
        {"VersusState", &StateMachine::VersusState},
        {"TrainingIntroState", &StateMachine::TrainingIntroState},
        {"MatchIntroState", &StateMachine::MatchIntroState},
        {"MatchFinishState", &StateMachine::MatchFinishState},
    };
    std::set<const State*> seen;
    for (const auto& [name, slot] : slots) {
        const State* state = Machine().*slot;
        // Fatal, because the next line dereferences the pointer.
        ASSERT_NE(state, nullptr) << name;
        EXPECT_EQ(state->Name(), name);
        EXPECT_EQ(content_->FindState(name), state) << name;
        // Inserting a pointer that is already in the set reports false, which exposes two slots
        // wired to one state.
        EXPECT_TRUE(seen.insert(state).second) << name << " shares its asset with another slot";
    }
    // The loop has shown six distinct states that are found in the content, so an equal count
    // leaves no room for a state without a slot.
    EXPECT_EQ(content_->states.size(), std::size(slots)) << "every state has a slot";
    EXPECT_NE(dynamic_cast<const TrainingState*>(Machine().TrainingState), nullptr);
    EXPECT_NE(dynamic_cast<const TrainingIntroState*>(Machine().TrainingIntroState), nullptr);
    EXPECT_EQ(content_->FindState("NoSuchState"), nullptr);
}

// Frames are engine frame indices at 60 frames per second; the wait ends in frame 30 (t = 0.5).
struct HoldCase {
    // Becomes the suffix of the test's name through the generator below, so it must be unique and
    // hold just letters, digits or underscores.
    const char* name;
    // The finger goes down just before this frame runs, so this is the first frame that can see
    // it.
    std::uint64_t pressFrame;
    std::optional<std::uint64_t> releaseFrame;   // the frame that reports the release
    std::optional<std::uint64_t> trainingFrame;  // none: training never starts
};

class IntroHoldTest : public GameFlowTest, public ::testing::WithParamInterface<HoldCase> {};

// Plays one press and at most one release at exact frames, then compares the whole list of
// changes, so a second start would show up as well as a missing one.
TEST_P(IntroHoldTest, FirstHoldAfterTheWaitStartsTrainingOnce) {
    const HoldCase& c = GetParam();
    int levelStarts = 0;
    std::string stateAtLevelStart;
    auto started = BraskGameManager::OnLevelStart.listen([&] {
        ++levelStarts;
        // Read inside the callback, because by the end of the frame the machine is already in
        // training and the order of the two events could no longer be told.
        stateAtLevelStart = StateName();
    });

    // Well past the latest release (46) and the latest start (45) of the cases, which leaves time
    // for an unwanted second start to appear.
    constexpr std::uint64_t kLastFrame = 90;
    while (NextFrame() <= kLastFrame) {
        const std::uint64_t k = NextFrame();
        // The press comes before the release, so a case with both in frame 45 is a complete tap
        // made before that frame runs.
        if (k == c.pressFrame) finger_->press(kCourtPoint);
        if (c.releaseFrame && k == *c.releaseFrame) finger_->release();
        Frame();
    }

    if (c.trainingFrame) {
        EXPECT_EQ(changes_,
                  (std::vector<Change>{{0, "TrainingIntroState"}, {*c.trainingFrame, "TrainingState"}}));
        EXPECT_EQ(levelStarts, 1);
        EXPECT_EQ(stateAtLevelStart, "TrainingIntroState") << "level start is raised before the change";
    } else {
        EXPECT_EQ(changes_, (std::vector<Change>{{0, "TrainingIntroState"}}));
        EXPECT_EQ(levelStarts, 0);
    }
}

// The cases close in on the end of the wait from both sides. A press in frame 18 released in frame
// 30, or at the first report one frame later, starts nothing, while the same press kept until
// frame 40 starts training at that first report. Once the wait is over, a press starts training in
// its own frame, as 45 does, provided the finger is still down when the frame runs.
INSTANTIATE_TEST_SUITE_P(
    Holds, IntroHoldTest,
    ::testing::Values(HoldCase{"PressAndReleaseInsideTheWait", 18, 24, std::nullopt},
                      HoldCase{"ReleasedInTheFrameTheWaitEnds", 18, kWaitEndsFrame, std::nullopt},
                      HoldCase{"ReleasedAtTheFirstReport", 18, kFirstHoldReportFrame, std::nullopt},
                      HoldCase{"HeldAcrossTheEndOfTheWait", 18, 40, kFirstHoldReportFrame},
                      HoldCase{"HeldAndNeverReleased", 18, std::nullopt, kFirstHoldReportFrame},
                      HoldCase{"PressedInTheFrameTheWaitEnds", kWaitEndsFrame, 40, kFirstHoldReportFrame},
                      HoldCase{"PressedAtTheFirstReport", kFirstHoldReportFrame, 40, kFirstHoldReportFrame},
                      HoldCase{"OneFramePressLater", 45, 46, 45},
                      // Down and up in one frame: the pointer is never held, so there is no hold report.
                      HoldCase{"PressAndReleaseInOneFrame", 45, 45, std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

// The restart after frame 20 enters the intro again in frame 21, so the new wait ends in frame 51
// and the held finger starts training in frame 52. A wait left over from the first entry would
// have started it about twenty frames sooner.
TEST_F(StateMachineTest, ASwitchDuringTheIntroWaitStartsTheWaitAgain) {
    RunThroughFrame(20);
    Manager().RestartLevel();
    // Taken before the frame runs, since NextFrame() moves on with each frame.
    const std::uint64_t reentered = NextFrame();  // the new court starts in the next frame
    Frame();
    ASSERT_EQ(changes_.back(), (Change{reentered, "TrainingIntroState"}));

    // The first wait would have ended in frame 30; only the new one counts.
    finger_->press(kCourtPoint);
    RunThroughFrame(reentered + kWaitEndsFrame);
    EXPECT_EQ(StateName(), "TrainingIntroState") << "held through the old wait's end";
    Frame();
    EXPECT_EQ(changes_.back(), (Change{reentered + kFirstHoldReportFrame, "TrainingState"}));
    // Intro, intro again, training: entering the same state a second time is recorded as a change
    // of its own.
    EXPECT_EQ(changes_.size(), 3u);
}

// Leaves the intro through a change of game mode while it is waiting for a hold. A listener left
// behind would answer the later press by raising a level start or moving the machine to training.
TEST_F(StateMachineTest, LeavingTheIntroAnotherWayStopsItsListener) {
    int levelStarts = 0;
    auto started = BraskGameManager::OnLevelStart.listen([&] { ++levelStarts; });
    RunThroughFrame(kWaitEndsFrame + 5);  // the intro listens for the first hold now
    Manager().InitializeGameMode(false);
    // The new mode is not in place when the call returns; these frames let its intro state be
    // entered.
    Frames(2);
    ASSERT_EQ(StateName(), "MatchIntroState");

    finger_->press(kCourtPoint);
    Frames(3);
    finger_->release();
    Frames(3);
    EXPECT_EQ(StateName(), "MatchIntroState");
    EXPECT_EQ(levelStarts, 0);
}

TEST_F(StateMachineTest, LaterHoldsInTrainingRaiseNoFurtherLevelStart) {
    int levelStarts = 0;
    auto started = BraskGameManager::OnLevelStart.listen([&] { ++levelStarts; });
    // Uses up the one hold that raises the level start, so the count is already 1 before the loop
    // and the three shots must leave it there.
    StartTraining();
    ASSERT_EQ(StateName(), "TrainingState");
    for (int shot = 0; shot < 3; ++shot) {
        finger_->press(kCourtPoint);
        Frames(10);
        finger_->release();
        Frames(10);
    }
    EXPECT_EQ(levelStarts, 1);
    EXPECT_EQ(changes_.size(), 2u);
}

TEST_F(StateMachineTest, PauseStopsTheUpdateAndInputButNotThePhysicsStepOrLateHooks) {
    Frame();
    ProbeState probe("Probe");
    Machine().SetState(&probe);
    int holds = 0;
    auto hold = content_->inputModule.OnMouseHold.listen([&](glm::vec2) { ++holds; });
    finger_->press(kCourtPoint);

    // Counts over a span of frames: hooks, hold reports and physics steps.
    struct Span {
        int updates, fixedUpdates, lateUpdates, holds;
        std::uint64_t steps;
    };
    // Runs the frames and returns how far each counter moved, so the three spans can be compared
    // without resetting the probe.
    auto run = [&](int frames) {
        const int u = probe.updates, f = probe.fixedUpdates, l = probe.lateUpdates, h = holds;
        const std::uint64_t s = engine_->clock().fixed_step;
        Frames(frames);
        return Span{probe.updates - u, probe.fixedUpdates - f, probe.lateUpdates - l, holds - h,
                    engine_->clock().fixed_step - s};
    };

    // All before the intro's wait ends (frame 30): its input routine outlives the intro and would
    // take the held finger.
    const Span playing = run(10);
    EXPECT_EQ(playing.updates, 10);
    EXPECT_EQ(playing.lateUpdates, 10);
    EXPECT_EQ(playing.holds, 10);
    // Compared with the engine's own step count, because the number of physics steps in ten frames
    // need not be ten.
    EXPECT_EQ(static_cast<std::uint64_t>(playing.fixedUpdates), playing.steps);

    Manager().PauseGame(true);
    EXPECT_TRUE(Manager().IsGamePaused);
    const Span paused = run(10);
    EXPECT_EQ(paused.updates, 0) << "no state update while paused";
    EXPECT_EQ(paused.holds, 0) << "no input while paused";
    EXPECT_EQ(paused.lateUpdates, 10) << "late hooks ignore the pause";
    // Without this, the next check would also pass with no steps and no hooks at all.
    EXPECT_GT(paused.steps, 0u);
    EXPECT_EQ(static_cast<std::uint64_t>(paused.fixedUpdates), paused.steps)
        << "physics-step hooks ignore the pause";

    Manager().PauseGame(false);
    const Span resumed = run(5);
    EXPECT_EQ(resumed.updates, 5);
    EXPECT_EQ(resumed.holds, 5);
    // One frame, then 10, 10 and 5 make frame 26 the next. Lengthening a span past frame 30 would
    // let the intro's routine take the finger and spoil the hold counts.
    ASSERT_LT(NextFrame(), kWaitEndsFrame);
    // Pausing and resuming neither leaves the state nor enters it again.
    EXPECT_EQ(probe.enters, 1);
    EXPECT_EQ(probe.exits, 0);
}

// The wait is already over when the pause begins, so the pause alone holds training back. The
// finger stays down for 20 paused frames, and the first frame after resuming reports it.
TEST_F(StateMachineTest, AHoldDuringThePauseStartsTrainingOnlyOnceResumed) {
    RunThroughFrame(kWaitEndsFrame + 5);
    Manager().PauseGame(true);
    finger_->press(kCourtPoint);
    Frames(20);
    EXPECT_EQ(StateName(), "TrainingIntroState");

    Manager().PauseGame(false);
    const std::uint64_t resumedAt = NextFrame();
    Frame();
    EXPECT_EQ(changes_.back(), (Change{resumedAt, "TrainingState"}));
}

TEST_F(StateMachineTest, NoStateLeavesOnlyInputRunning) {
    Frame();
    ProbeState probe("Probe");
    Machine().SetState(&probe);
    Frames(2);
    // Clearing the state runs the old one's exit hook within the call and records the change as
    // "none"; no frame is needed.
    Machine().SetState(nullptr);
    EXPECT_EQ(probe.exits, 1);
    EXPECT_EQ(Machine().CurrentState(), nullptr);
    EXPECT_EQ(changes_.back().state, "none");

    // Snapshots taken after the exit, so any hook that still reaches the old probe shows as a
    // difference.
    const int updates = probe.updates, fixed = probe.fixedUpdates, late = probe.lateUpdates;
    int holds = 0;
    auto hold = content_->inputModule.OnMouseHold.listen([&](glm::vec2) { ++holds; });
    // Before the intro's wait ends, so only this test listens to the holds.
    finger_->press(kCourtPoint);
    Frames(10);
    EXPECT_EQ(holds, 10) << "input still runs without a state";
    EXPECT_EQ(probe.updates, updates);
    EXPECT_EQ(probe.fixedUpdates, fixed);
    EXPECT_EQ(probe.lateUpdates, late);
    EXPECT_EQ(probe.exits, 1);
}

TEST_F(StateMachineTest, ChangingStateExitsTheOldBeforeEnteringTheNew) {
    Frame();
    Lines log;
    // Both probes write to one log, which makes the order between the two states visible.
    ProbeState a("A", &log), b("B", &log);
    Machine().SetState(&a);
    Machine().SetState(&b);
    EXPECT_EQ(log, (Lines{"A.enter", "A.exit", "B.enter"}));
    EXPECT_EQ(a.currentAtExit, &a) << "the old state is still current while it exits";
    EXPECT_EQ(b.currentAtEnter, &b) << "the new state is current when it enters";
}

// Setting the current state is not skipped as a repeat: it runs both hooks again, which is what
// lets a state be restarted this way.
TEST_F(StateMachineTest, SettingTheCurrentStateAgainExitsAndReentersIt) {
    Frame();
    Lines log;
    ProbeState a("A", &log);
    Machine().SetState(&a);
    Machine().SetState(&a);
    EXPECT_EQ(log, (Lines{"A.enter", "A.exit", "A.enter"}));
    EXPECT_EQ(Machine().CurrentState(), &a);
}

// The inner change runs nested inside A's enter hook. A therefore exits before its own enter has
// returned, and B stays current once the outer call unwinds.
TEST_F(StateMachineTest, AChangeFromAnEnterHookCompletesBeforeTheOuterCallReturns) {
    Frame();
    Lines log;
    ProbeState a("A", &log), b("B", &log);
    a.onEnter = [&](StateMachine& machine) {
        machine.SetState(&b);
        log.push_back("A.enter returns");
    };
    Machine().SetState(&a);
    log.push_back("outer returns");
    EXPECT_EQ(log, (Lines{"A.enter", "A.exit", "B.enter", "A.enter returns", "outer returns"}));
    EXPECT_EQ(Machine().CurrentState(), &b);
    // Guards the index size() - 2 below against wrapping round.
    ASSERT_GE(changes_.size(), 2u);
    // A stands before B in the list, so a change is recorded before the enter hook can start
    // another one.
    EXPECT_EQ(changes_[changes_.size() - 2].state, "A");
    EXPECT_EQ(changes_.back().state, "B");

    Frames(3);
    EXPECT_EQ(a.updates, 0);
    EXPECT_EQ(b.updates, 3);
}

// The in-training interstitial timer, watched over a long run.
struct InterCase {
    const char* name;
    // Remote config keys and values, set before training is entered; an empty list leaves the
    // defaults in force.
    std::vector<std::pair<const char*, const char*>> remote;
    bool enterTraining;
    std::optional<double> duration;  // none: the timer never moves
};

class InterstitialTimerTest : public GameFlowTest, public ::testing::WithParamInterface<InterCase> {};

TEST_P(InterstitialTimerTest, MovesAtTheFirstFrameAfterEachDuration) {
    const InterCase& c = GetParam();
    for (const auto& [key, value] : c.remote) cv::sdk::services().remote_config.set(key, value);
    const auto* training = dynamic_cast<const TrainingState*>(Machine().TrainingState);
    ASSERT_NE(training, nullptr);
    if (c.enterTraining) {
        StartTraining();
        ASSERT_EQ(StateName(), "TrainingState");
    }

    struct Sample {
        double time;
        double last;
    };
    std::vector<Sample> samples;
    // Long enough for two moves at 120 seconds, just after 120 and just after 240, with a few
    // seconds to spare.
    while (engine_->clock().time < 250.0) {
        Frame();
        samples.push_back({engine_->clock().time, training->LastInterTime()});
    }
    ASSERT_EQ(StateName(), c.enterTraining ? "TrainingState" : "TrainingIntroState");

    // The timer starts at 0 and a move writes the frame's time, so a final 0 means that it never
    // moved.
    if (!c.duration) {
        EXPECT_EQ(training->LastInterTime(), 0.0);
        return;
    }
    const double duration = *c.duration;
    // Each move lands on the first frame whose time is more than the duration past the last one.
    int moves = 0;
    double last = 0.0;
    // Starts at 1 because the check for a late move looks at the sample before.
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        if (s.last == last) {
            EXPECT_LE(s.time - last, duration) << "a move was missed at t=" << s.time;
            // After a missed move the later samples would fail in the same way, so one report is
            // enough.
            if (s.time - last > duration) break;
            continue;
        }
        ++moves;
        EXPECT_EQ(s.last, s.time) << "the timer takes the frame's time";
        EXPECT_GT(s.time - last, duration) << "move " << moves << " came early";
        // Together with the check above, this pins the move to one frame. With 120, the frame
        // before may stand at exactly 120 but not beyond it.
        EXPECT_LE(samples[i - 1].time - last, duration) << "move " << moves << " came a frame late";
        last = s.last;
    }
    EXPECT_GE(moves, 2) << "the run is long enough for the timer to move again";
}

// The flag is read without regard to capitals, and 120 seconds applies when no duration is sent.
// The last case stays in the intro, where the timer rests at 0 although the flag is on.
INSTANTIATE_TEST_SUITE_P(
    Remote, InterstitialTimerTest,
    ::testing::Values(
        InterCase{"OffByDefault", {}, true, std::nullopt},
        InterCase{"OnWithTheDefaultDuration", {{"inter_ingame_training_v1.0", "true"}}, true, 120.0},
        InterCase{"OnInCapitals", {{"inter_ingame_training_v1.0", "TRUE"}}, true, 120.0},
        InterCase{"OnWithARemoteDuration",
                  {{"inter_ingame_training_v1.0", "true"}, {"inter_ingame_training_duration_v1.0", "30"}},
                  true,
                  30.0},
        InterCase{"OnButNeverInTraining", {{"inter_ingame_training_v1.0", "true"}}, false, std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace flow_test
