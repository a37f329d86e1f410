// The match clock: 720 game-clock seconds over the match length in real seconds, frozen by a
// pause, stopping at exactly 0 on the frame that crosses it, and the remote length's fallbacks.
#include <gtest/gtest.h>

#include <string>

#include "game/game_flow/BraskGameManager.h"
#include "game/presentation/GameplayCanvas.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "tests/match/match_fixture.h"

namespace match_test {
namespace {

class MatchClockTest : public MatchGame {
protected:
    std::string TimerText() const {
        const GameplayCanvas* hud = GameplayCanvas::Instance();
        return hud && hud->m_timer ? std::string(hud->m_timer->text()) : std::string("no timer");
    }
    float Clock() const { return MatchManager::Instance->RealMatchTimer(); }
};

// Sixty seconds of unpaused play, whatever pause comes between: the scoreboard reads 12 : 00 on the
// first match frame and 00 : 00 on the last, and nothing moves while the game is paused.
TEST_F(MatchClockTest, SixtySecondsOfUnpausedPlayFromTwelveToZero) {
    Remote("match_length", "60");
    Start();
    StartMatch();
    ASSERT_FLOAT_EQ(MatchManager::Instance->LevelLength(), 60.0f);
    // The hold's release frame was the first of the match: the scoreboard showed the clock the
    // hold's level start had set, then the clock moved by one frame.
    int played = 1;
    EXPECT_EQ(TimerText(), "12 : 00");
    EXPECT_NEAR(Clock(), 720.0f - 12.0f * static_cast<float>(kFrameDt), 1e-3f);

    Frames(1799);
    played += 1799;
    EXPECT_NEAR(Clock(), 360.0f, 0.05f) << "half the quarter in half the match";

    const float beforePause = Clock();
    Manager().PauseGame(true);
    Seconds(5.0);
    EXPECT_EQ(Clock(), beforePause) << "paused, the match state is not updated";
    EXPECT_EQ(StateName(), "MatchState");
    Manager().PauseGame(false);

    while (StateName() == "MatchState" && played < 4000) {
        Frame();
        ++played;
    }
    ASSERT_EQ(StateName(), "MatchFinishState");
    EXPECT_NEAR(played * kFrameDt, 60.0, 1.5 * kFrameDt);
    EXPECT_EQ(TimerText(), "00 : 00");
    EXPECT_EQ(Clock(), 0.0f);
}

// A length that does not divide the quarter into whole frames: the crossing frame leaves exactly
// 0, raises MatchFinished once and enters the finish state once; later frames change nothing, and
// only the next level start runs the clock again.
TEST_F(MatchClockTest, TheFrameThatCrossesZeroFinishesOnce) {
    Remote("match_length", "1.03");
    Start();
    int finished = 0;
    int finishEnters = 0;
    const cv::ScopedSubscription onFinished = MatchManager::MatchFinished.listen([&] {
        ++finished;
        EXPECT_EQ(StateName(), "MatchState") << "raised before the state changes";
    });
    const cv::ScopedSubscription onState = StateMachine::OnStateChanged.listen([&](State* s) {
        if (s && s->Name() == "MatchFinishState") ++finishEnters;
    });
    StartMatch();
    Seconds(3.0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(finishEnters, 1);
    EXPECT_EQ(Clock(), 0.0f);
    EXPECT_FALSE(MatchManager::Instance->IsTimerRunning());
    MatchManager::Instance->SetMatchTimer();
    EXPECT_EQ(Clock(), 0.0f) << "a stopped clock ignores further frames";
    EXPECT_EQ(finished, 1);

    BraskGameManager::OnLevelStart.raise();
    EXPECT_EQ(Clock(), 720.0f);
    EXPECT_TRUE(MatchManager::Instance->IsTimerRunning());
}

// Level starts in training reset the clock too, but only the match state moves it.
TEST_F(MatchClockTest, OnlyTheMatchStateMovesTheClock) {
    Start();
    start_training();
    EXPECT_EQ(MatchManager::Instance, nullptr) << "the training level has no clock";
    Manager().InitializeGameMode(false);
    Frame();
    ASSERT_EQ(StateName(), "MatchIntroState");
    Seconds(2.0);
    EXPECT_EQ(Clock(), 720.0f) << "the intro leaves the clock alone";
}

// The remote length overrides the authored 60 s when it is a number of seconds above 0; anything
// else keeps the authored length with one error line.
TEST_F(MatchClockTest, RemoteLengthFallsBackToTheAuthoredOne) {
    struct Case {
        const char* text;
        float length;
        int errors;
    };
    const Case cases[] = {
        {"45", 45.0f, 0},  {"0.5", 0.5f, 0}, {"1e3", 1000.0f, 0}, {"0", 60.0f, 1},
        {"-20", 60.0f, 1}, {"-0", 60.0f, 1}, {"abc", 60.0f, 1},   {"nan", 60.0f, 1},
        {"inf", 60.0f, 1}, {"", 60.0f, 1},   {"1e60", 60.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("MATCH_LENGTH '") + c.text + "'");
        Restart();
        Remote("match_length", c.text);
        Start();
        const std::int64_t before = cv::log::error_count();
        Manager().InitializeGameMode(false);
        Frame();
        ASSERT_NE(MatchManager::Instance, nullptr);
        EXPECT_FLOAT_EQ(MatchManager::Instance->LevelLength(), c.length);
        EXPECT_EQ(cv::log::error_count() - before, c.errors);
        EXPECT_EQ(Clock(), 720.0f);
        end_game_test();
    }
}

}  // namespace
}  // namespace match_test
