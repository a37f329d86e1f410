// The versus screen's buttons and comparison rows, and the scoreboard of a match, in the running
// game.
#include <string>

#include "game/game_flow/MatchManager.h"
#include "game/presentation/GameplayCanvas.h"
#include "game/presentation/VersusCanvasController.h"
#include "game/presentation/VersusPropHolder.h"
#include "game/progression/PropHolder.h"
#include "platform/ui/text.h"
#include "tests/hud/hud_fixture.h"

namespace hud_test {
namespace {

// Plays the running game up to its versus screen, then checks which buttons take a press, what the
// comparison rows count up to and what the scoreboard shows once a match runs. ToVersus is the
// shared route, and each test calls it before anything else. Game time passes only through the
// fixture's frame and seconds helpers, so a check on a fade or a counting text holds for the time
// let run before it.
class VersusHud : public HudTest {
protected:
    static VersusCanvasController* Versus() { return VersusCanvasController::Instance(); }

    // Training, the first upgrade, the match button, and the camera's move to the versus view.
    void ToVersus() {
        Start();
        StartTraining();
        GiveMoney();
        Tap("Stamina");
        Seconds(0.4);
        Tap("MatchButton");
        ASSERT_EQ(Machine().CurrentState(), Machine().VersusState);
        // The state changes before the canvas is up, so this waits until it shows, for at most 300
        // frames; the assertion after it turns a timeout into a failure.
        for (int i = 0; i < 300 && !Shown(Versus()); ++i) Frame();
        ASSERT_TRUE(Shown(Versus()));
        Seconds(0.1);
    }
    static bool Interactable(const char* name) { return Button(name)->interactable(); }
};

TEST_F(VersusHud, KeepTrainingActsOnceAndGoesBackToTraining) {
    ToVersus();
    EXPECT_TRUE(Interactable("KeepTraining"));
    EXPECT_TRUE(Interactable("MatchTime"));
    Tap("KeepTraining");
    EXPECT_EQ(Machine().CurrentState(), Machine().TrainingState);
    // Both buttons go dead in the same frame as the press, while the canvas is still fading; it
    // counts as hidden only after the 0.4 s below.
    EXPECT_FALSE(Interactable("KeepTraining"));
    EXPECT_FALSE(Interactable("MatchTime"));
    Seconds(0.4);
    EXPECT_TRUE(Hidden(Versus()));
}

TEST_F(VersusHud, MatchTimeReportsOnceAndSwitchesToTheMatchLevel) {
    ToVersus();
    const GameManager& manager = *GameManager::Instance;
    // Pins the starting level, so that levels[1] further down can only come from the press.
    ASSERT_EQ(manager.GetCurrentLevel(), manager.levelList->levels[0]);
    Tap("MatchTime");
    EXPECT_EQ(Analytics("matchTime_button_pressed").size(), 1u);
    EXPECT_EQ(manager.GetCurrentLevel(), manager.levelList->levels[1]);
    EXPECT_FALSE(Interactable("KeepTraining"));
    EXPECT_FALSE(Interactable("MatchTime"));
    // A second press during the fade does nothing.
    Tap("MatchTime");
    EXPECT_EQ(Analytics("matchTime_button_pressed").size(), 1u);
    Seconds(0.4);
    EXPECT_TRUE(Hidden(Versus()));
}

TEST_F(VersusHud, TheUsersFigureCountsUpInTheColourOfTheComparison) {
    ToVersus();
    VersusPropHolder& row = *Versus()->VersusAccPropHolder();
    struct Case {
        int player;
        int opponent;
        glm::vec4 colour;
    };
    const Case cases[] = {
        {50, 50, row.m_gray},
        {60, 50, row.m_green},
        {40, 50, row.m_red},
    };
    // Gray has to differ from both other colours, or the equal case could not be told from a win
    // or a loss.
    ASSERT_NE(row.m_gray, row.m_green);
    ASSERT_NE(row.m_gray, row.m_red);
    for (const Case& c : cases) {
        row.SetTexts(c.player, c.opponent);
        const cv::ui::Text& player = *row.m_playerProp->GetPropTMP();
        EXPECT_EQ(player.color(), c.colour) << c.player << " vs " << c.opponent;
        // SetTexts restarts the user's figure at 0 and writes the opponent's at once. With 60
        // against 50 the text reads 0 now and 60 after 1.05 s.
        EXPECT_EQ(player.text(), "0");
        EXPECT_EQ(row.m_opponentProp->GetPropTMP()->text(), std::to_string(c.opponent));
        Seconds(1.05);
        EXPECT_EQ(player.text(), std::to_string(c.player));
    }
}

TEST_F(VersusHud, TheVersusStateFillsBothRowsWithTheUsersAndTheOpponentsNumbers) {
    ToVersus();
    // Outlasts the count-up, so the rows hold their final numbers.
    Seconds(1.1);
    const PlayerStats& user = UserStats();
    const VersusPropHolder& accuracy = *Versus()->VersusAccPropHolder();
    EXPECT_EQ(accuracy.m_playerProp->GetPropTMP()->text(), std::to_string(user.ShootAccuracy));
    EXPECT_EQ(accuracy.m_opponentProp->GetPropTMP()->text(),
              std::to_string(Machine().OpponentPlayer->PlayerStats()->ShootAccuracy));
}

TEST_F(VersusHud, TheScoreboardShowsBothScoresAndTheClockMinutesFirst) {
    ToVersus();
    Tap("MatchTime");
    // The match level's intro waits for the first hold.
    for (int i = 0; i < 300 && Machine().CurrentState() != Machine().MatchIntroState; ++i) Frame();
    Seconds(1.0);
    finger_->press(kCourtHold);
    // One frame runs with the finger down, so the hold is seen before it ends.
    Frame();
    finger_->release();
    Frames(2);
    ASSERT_EQ(Machine().CurrentState(), Machine().MatchState);
    Seconds(0.5);
    GameplayCanvas& board = *GameplayCanvas::Instance();
    EXPECT_TRUE(Shown(&board));
    ASSERT_NE(MatchManager::Instance, nullptr);
    // A second canvas converts the same timer value, so the expected text follows the running
    // clock.
    GameplayCanvas reference;
    reference.ClockConverter(MatchManager::Instance->RealMatchTimer());
    EXPECT_EQ(board.m_timer->text(), reference.TimerText());
    EXPECT_EQ(board.m_leftPoint->text(), std::to_string(UserStats().MatchPoint));
    EXPECT_EQ(board.m_rightPoint->text(),
              std::to_string(Machine().OpponentPlayer->PlayerStats()->MatchPoint));
}

}  // namespace
}  // namespace hud_test
