// The end of a match: how long a basket in the air holds the result back, who wins (a tie is the
// user's), what the league, the environment rotation and analytics hear of it, and where the
// result screens' buttons lead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_flow/MatchFinishState.h"
#include "game/league/OpponentTeamManager.h"
#include "game/players/PlayerExhaustController.h"
#include "game/progression/FailCanvasController.h"
#include "game/progression/SuccessCanvasController.h"
#include "game/shooting/Ball.h"
#include "game/shooting/ShootController.h"
#include "platform/store/store.h"
#include "tests/match/match_fixture.h"

namespace match_test {
namespace {

// Long enough that no clock runs out on its own; each test ends the match itself.
constexpr const char* kLongMatch = "600";

class MatchFinishTest : public MatchGame {
protected:
    void SetUp() override {
        MatchGame::SetUp();
        Remote("match_length", kLongMatch);
    }

    // A match with nobody shooting any more and nothing in the air.
    void QuietMatch() {
        Start();
        EnterMatchWithoutHold();
        QuietOpponent();
    }
    // The same in a fresh game, for the next case of a table.
    void FreshQuietMatch() {
        Restart();
        Remote("match_length", kLongMatch);
        QuietMatch();
    }

    void SetScore(int userPoints, float userShots, int opponentPoints, float opponentShots) {
        UserStats().MatchPoint = userPoints;
        UserStats().ShootCount = userShots;
        OpponentStats().MatchPoint = opponentPoints;
        OpponentStats().ShootCount = opponentShots;
    }

    // The buzzer, as the clock gives it.
    void Buzzer() {
        buzzerAt_ = Now();
        MatchManager::Instance->OnMatchFinished();
    }

    // Seconds from the buzzer to the match result event; -1 when none came within 5 s.
    double ResultDelay() {
        const bool came = RunUntil([this] { return ResultEvents() > 0; }, 5.0);
        if (!came) return -1.0;
        const auto events = Custom(Custom("match_success").empty() ? "match_fail" : "match_success");
        return events.front()["time"].get<double>() - buzzerAt_;
    }
    std::size_t ResultEvents() const { return Custom("match_success").size() + Custom("match_fail").size(); }

    double buzzerAt_ = 0.0;
};

// The finish delay: 2 s when the user's last ball scored and is still in the air, none otherwise;
// the result screen follows 0.5 s after it.
TEST_F(MatchFinishTest, ABasketInTheAirHoldsTheResultTwoSeconds) {
    enum class Throw { None, MissInTheAir, BasketInTheAir, BasketLanded };
    struct Case {
        const char* name;
        Throw shot;
        double delay;
    };
    const Case cases[] = {
        {"no ball thrown", Throw::None, 0.5},
        {"a miss in the air", Throw::MissInTheAir, 0.5},
        {"a basket in the air", Throw::BasketInTheAir, 2.5},
        {"a basket that already landed", Throw::BasketLanded, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshQuietMatch();
        ShootController& shot = *Machine().UserPlayer->ShootController();
        if (c.shot != Throw::None) {
            const bool miss = c.shot == Throw::MissInTheAir;
            shot.InitBallAndThrow(miss, false, shot.GetTargetPos(Machine(), miss, false));
            if (c.shot == Throw::BasketLanded) {
                ASSERT_TRUE(RunUntil([&] { return !shot.LastThrownBall()->IsActive; }, 5.0));
            }
        }
        const int pointsBefore = UserStats().MatchPoint;
        Buzzer();
        EXPECT_EQ(StateName(), "MatchFinishState");
        const auto& finish = static_cast<const MatchFinishState&>(*Machine().MatchFinishState);
        EXPECT_EQ(finish.FinishDelay(),
                  c.shot == Throw::BasketInTheAir ? MatchFinishState::SCORING_BALL_DELAY : 0.0f);
        EXPECT_NEAR(ResultDelay(), c.delay, 3 * kFrameDt);
        if (c.shot == Throw::BasketInTheAir) {
            EXPECT_EQ(UserStats().MatchPoint, pointsBefore + UserStats().PointPerShoot)
                << "the basket counted before the result";
            EXPECT_EQ(Custom("match_success").front()["parameters"]["user_pts"], UserStats().MatchPoint);
        }
        end_game_test();
    }
}

// Who wins, and what follows: the result event with the figures in their order (user FG, user
// points, opponent FG, opponent points), the defeat mark and the next opponent after a win (a tie
// included), the screen, and one more match counted for the environments either way.
TEST_F(MatchFinishTest, TheHigherScoreWinsAndATieIsTheUsers) {
    struct Case {
        const char* name;
        int userPoints;
        float userShots;
        int opponentPoints;
        float opponentShots;
        bool win;
        std::vector<int> figures;  // user_fg, user_pts, opponent_fg, opponent_pts
    };
    const Case cases[] = {
        {"a win", 12, 8.0f, 6, 10.0f, true, {50, 12, 20, 6}},
        {"a tie at 10", 10, 5.0f, 10, 10.0f, true, {67, 10, 33, 10}},
        {"a loss by 2", 8, 6.0f, 10, 4.0f, false, {44, 8, 83, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshQuietMatch();
        const Opponent opponent = Machine().OpponentPlayer->Opponent();
        SetScore(c.userPoints, c.userShots, c.opponentPoints, c.opponentShots);
        Buzzer();
        Seconds(1.0);

        const auto wins = Custom("match_success");
        const auto losses = Custom("match_fail");
        ASSERT_EQ(wins.size() + losses.size(), 1u);
        const auto& event = c.win ? wins : losses;
        ASSERT_EQ(event.size(), 1u);
        std::vector<std::string> keys;
        std::vector<int> values;
        for (const auto& [key, value] : event.front()["parameters"].items()) {
            keys.push_back(key);
            values.push_back(value.get<int>());
        }
        EXPECT_EQ(keys, (std::vector<std::string>{"user_fg", "user_pts", "opponent_fg", "opponent_pts"}));
        EXPECT_EQ(values, c.figures);

        EXPECT_EQ(opponent.defeated(), c.win);
        const OpponentTeamManager& league = *OpponentTeamManager::Instance();
        if (c.win) {
            EXPECT_NE(league.GetCurrentOpponent().id, opponent.id) << "the league moved on";
        } else {
            EXPECT_EQ(league.GetCurrentOpponent().id, opponent.id);
        }
        EXPECT_EQ(Shown<SuccessCanvasController>(), c.win);
        EXPECT_EQ(Shown<FailCanvasController>(), !c.win);
        EXPECT_EQ(cv::Store::current().get_int("match_count", 0), 1);
        end_game_test();
    }
}

// The result screens lead back to training (a new training level), or to a fresh match.
TEST_F(MatchFinishTest, TheResultScreensLeadOn) {
    struct Case {
        const char* name;
        bool win;
        const char* button;
        const char* next;
    };
    const Case cases[] = {
        {"get after a win", true, "Get", "TrainingIntroState"},
        {"back to training after a loss", false, "BackToTraining", "TrainingIntroState"},
        {"try again after a loss", false, "TryAgain", "MatchIntroState"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshQuietMatch();
        const cv::SceneObject* matchLevel = Manager().GetCurrentScene();
        SetScore(c.win ? 9 : 3, 3.0f, 6, 3.0f);
        Buzzer();
        // The get button comes up 2 s after the win screen.
        Seconds(3.0);
        ASSERT_TRUE(Click(c.button));
        ASSERT_TRUE(RunUntil([&] { return StateName() == c.next; }, 5.0)) << StateName();
        EXPECT_NE(Manager().GetCurrentScene(), matchLevel) << "a new level";
        EXPECT_EQ(MatchManager::Instance != nullptr, std::string(c.next) == "MatchIntroState");
        end_game_test();
    }
}

// After the buzzer the user gets breath back every frame.
TEST_F(MatchFinishTest, TheUserRestsAfterTheBuzzer) {
    QuietMatch();
    PlayerExhaustController& exhaust = *Machine().UserPlayer->PlayerExhaustController();
    exhaust.m_exhaustData.CurrentExhaustionTime = exhaust.m_exhaustData.MaxExhaustionTime * 0.5f;
    const float tired = exhaust.GetClampedStamina();
    ASSERT_LT(tired, 0.9f);
    Buzzer();
    Seconds(0.5);
    EXPECT_GT(exhaust.GetClampedStamina(), tired);
}

}  // namespace
}  // namespace match_test
