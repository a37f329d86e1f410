// The opponent's AI: its stats from the league, its shooting rhythm from its accuracy, its rests
// when spent (which outlive the match), and whether the user is strong enough for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/MatchFinishState.h"
#include "game/league/OpponentTeamManager.h"
#include "game/league/ScrollerController.h"
#include "game/players/AIRestTimingController.h"
#include "game/players/AIShootTimingController.h"
#include "game/players/OpponentStatSetter.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/UserStatSetter.h"
#include "game/shooting/ShootController.h"
#include "tests/match/match_fixture.h"

namespace match_test {
namespace {

TEST(OpponentShootDuration, FromAccuracyClampedAtBothEnds) {
    struct Case {
        int accuracy;
        float seconds;
    };
    const Case cases[] = {{0, 2.5f}, {40, 1.66f}, {50, 1.45f}, {100, 0.4f}, {-10, 2.5f}, {150, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accuracy);
        EXPECT_NEAR(OpponentStatSetter::ShootDurationFor(c.accuracy), c.seconds, 1e-5f);
    }
}

class OpponentAiTest : public MatchGame {
protected:
    void SetUp() override {
        MatchGame::SetUp();
        Remote("match_length", "600");
    }

    OpponentPlayer& Opponent() const { return *Machine().OpponentPlayer; }
    AIShootTimingController& Shooting() const { return *Opponent().get_component<AIShootTimingController>(); }
    AIRestTimingController& Resting() const { return *Opponent().get_component<AIRestTimingController>(); }
    PlayerExhaustController& Exhaust() const { return *Opponent().PlayerExhaustController(); }
    int Shots() const { return Opponent().ShootController()->ShootIndex(); }

    // The game times at which the opponent shot, frame by frame, over `seconds`.
    std::vector<double> ShotTimes(double seconds) {
        std::vector<double> times;
        int last = Shots();
        for (int i = FramesIn(seconds); i > 0; --i) {
            Frame();
            if (Shots() != last) times.push_back(Now());
            last = Shots();
        }
        return times;
    }

    // A deep stamina that does not run out during a test of the rhythm.
    void Tireless() {
        OpponentStats().Stamina = 1000.0f;
        Exhaust().UpdateMaxExhaustionTime();
    }
};

// Entering the match sets the opponent from its league record: the league table's name, accuracy,
// stamina (the exhaust capacity with it), the zone's points and the rhythm.
TEST_F(OpponentAiTest, TheMatchTakesTheOpponentsStatsFromTheLeague) {
    Start();
    SwitchToMatch();
    Frame();
    ASSERT_EQ(StateName(), "MatchIntroState");
    // Whatever the stats were before, the match state's entry sets them again.
    OpponentStats().PlayerName = "nobody";
    OpponentStats().ShootAccuracy = 0;
    OpponentStats().Stamina = 1.0f;
    OpponentStats().PointPerShoot = 0;
    Exhaust().UpdateMaxExhaustionTime();
    Machine().SetState(Machine().MatchState);
    const ::Opponent& record = OpponentTeamManager::Instance()->GetCurrentOpponent();
    ASSERT_EQ(Opponent().get_component<OpponentStatSetter>()->Opponent(), record);
    EXPECT_EQ(OpponentStats().PlayerName, ScrollerController::Instance()->GetNameById(record.id));
    EXPECT_EQ(OpponentStats().ShootAccuracy, record.stats.accuracy);
    EXPECT_EQ(OpponentStats().Stamina, static_cast<float>(record.stats.stamina));
    EXPECT_EQ(Exhaust().ExhaustData().MaxExhaustionTime, static_cast<float>(record.stats.stamina));
    EXPECT_EQ(OpponentStats().PointPerShoot,
              ShootZoneManager::Instance()->GetCurrentShootZone()->GetPointPerShoot());
    EXPECT_FLOAT_EQ(OpponentStats().ShootDuration(),
                    OpponentStatSetter::ShootDurationFor(record.stats.accuracy));
    EXPECT_TRUE(Shooting().IsShootLoopRunning());
}

// Accuracy 40: every loop's first wait is 1.66 s ± 0.5 (scaled), then a shot every 1.66 s (the
// first frame at or past it). Twenty loops spread their waits over that range.
TEST_F(OpponentAiTest, AtAccuracyFortyShotsComeEveryOneSixtySix) {
    Start();
    EnterMatchWithoutHold();
    Tireless();
    OpponentStats().ShootAccuracy = 40;
    OpponentStats().m_shootDuration = OpponentStatSetter::ShootDurationFor(40);
    std::vector<double> waits;
    for (int loop = 0; loop < 20; ++loop) {
        SCOPED_TRACE(loop);
        Shooting().StartShootLoop(Machine());
        EXPECT_NEAR(Shooting().Duration(), 1.66f, 1e-5f);
        const double start = Now();
        const std::vector<double> shots = ShotTimes(6.0);
        ASSERT_GE(shots.size(), 3u);
        // The check after the wait shoots at once: the last shot is more than 1.66 s ago.
        waits.push_back(shots[0] - start);
        EXPECT_GE(waits.back(), 1.16 - 1e-6);
        EXPECT_LE(waits.back(), 2.16 + 1.5 * kFrameDt);
        for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 1.66, kFrameDt);
        Shooting().EndShootLoop();
        EXPECT_TRUE(ShotTimes(3.0).empty()) << "an ended loop shoots no more";
    }
    const auto [lo, hi] = std::minmax_element(waits.begin(), waits.end());
    EXPECT_GT(*hi - *lo, 0.4) << "the first waits are drawn, not fixed";
}

// Spent, the opponent stops shooting, rests one frame at a time up to a random 50 to 90 % and
// shoots again; the rest goes on when the match ends under it, and so does the shooting after.
TEST_F(OpponentAiTest, ASpentOpponentRestsToARandomLevelEvenAfterTheBuzzer) {
    Start();
    EnterMatchWithoutHold();
    // Two seconds of holding spend it soon after its first wait.
    OpponentStats().Stamina = 2.0f;
    Exhaust().UpdateMaxExhaustionTime();
    std::vector<float> targets;
    for (int rest = 0; rest < 6; ++rest) {
        SCOPED_TRACE(rest);
        ASSERT_TRUE(RunUntil([&] { return Resting().IsResting(); }, 10.0));
        EXPECT_FALSE(Shooting().IsShootLoopRunning());
        const float target = Resting().RestTarget();
        EXPECT_GE(target, AIRestTimingController::MIN_REST_TARGET);
        EXPECT_LE(target, AIRestTimingController::MAX_REST_TARGET);
        targets.push_back(target);
        const int shots = Shots();
        if (rest == 3) {
            // The buzzer under a rest: the match state's exit does not stop it.
            MatchManager::Instance->OnMatchFinished();
            ASSERT_EQ(StateName(), "MatchFinishState");
        }
        // The stamina left at the start of each resting frame: the last rest step took it to the
        // target, and the frame after found it there and shot again.
        std::vector<float> left{Exhaust().GetClampedStamina()};
        while (Resting().IsResting()) {
            Frame();
            left.push_back(Exhaust().GetClampedStamina());
        }
        EXPECT_EQ(Shots(), shots) << "no shot while resting";
        ASSERT_GE(left.size(), 3u);
        EXPECT_LT(left[left.size() - 3], target);
        EXPECT_GE(left[left.size() - 2], target);
        EXPECT_TRUE(std::is_sorted(left.begin(), left.end())) << "one rest step a frame, no wear";
        EXPECT_TRUE(Shooting().IsShootLoopRunning());
        if (rest >= 3) {
            EXPECT_EQ(StateName(), "MatchFinishState");
        }
    }
    const int shotsAfterBuzzer = Shots();
    Seconds(3.0);
    EXPECT_GT(Shots(), shotsAfterBuzzer) << "it keeps shooting until the level is replaced";
    const auto [lo, hi] = std::minmax_element(targets.begin(), targets.end());
    EXPECT_GT(*hi - *lo, 0.05f) << "the targets are drawn";
}

// The user is strong enough when its accuracy is at least the opponent's and the opponent's stamina
// at most its own.
TEST_F(OpponentAiTest, StrongEnoughWithEqualFigures) {
    Start();
    const ::OpponentStats& opponent = OpponentTeamManager::Instance()->GetCurrentOpponent().stats;
    const UserStatSetter& setter = *Machine().UserPlayer->UserStatSetter();
    struct Case {
        const char* name;
        int accuracy;
        float stamina;
        bool strong;
    };
    const Case cases[] = {
        {"equal", opponent.accuracy, static_cast<float>(opponent.stamina), true},
        {"better at both", opponent.accuracy + 1, opponent.stamina + 1.0f, true},
        {"less accurate", opponent.accuracy - 1, opponent.stamina + 10.0f, false},
        {"less stamina", opponent.accuracy + 10, opponent.stamina - 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserStats().ShootAccuracy = c.accuracy;
        UserStats().Stamina = c.stamina;
        EXPECT_EQ(setter.IsPlayerStrongEnoughToMatch(), c.strong);
    }
}

}  // namespace
}  // namespace match_test
