// The training HUD in the running game: the zone progress bar, the training canvas that waits for
// the first upgrade, its marks and league name, the match button and its swell.
#include <string>

#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "game/league/OpponentTeamManager.h"
#include "game/presentation/MatchButtonAnimator.h"
#include "game/presentation/ProgressBarUiController.h"
#include "game/presentation/TrainingCanvasController.h"
#include "game/progression/AccuracyUpgrader.h"
#include "game/progression/ShineEffect.h"
#include "game/progression/StaminaUpgrader.h"
#include "game/progression/UpgradeCanvasController.h"
#include "game/shooting/Ball.h"
#include "game/shooting/Basket.h"
#include "game/shooting/HoopPointDetector.h"
#include "game/shooting/ObjectPool.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "tests/hud/hud_fixture.h"

namespace hud_test {
namespace {

class TrainingHud : public HudTest {
protected:
    static TrainingCanvasController* Training() { return TrainingCanvasController::Instance(); }
    static ProgressBarUiController* ZoneBar() { return ProgressBarUiController::Instance(); }
    static std::vector<bool> Marks() {
        std::vector<bool> on;
        for (const cv::SceneObject* mark : Training()->m_progressList) on.push_back(mark->active_self());
        return on;
    }
    void Defeat(int id) { ASSERT_TRUE(store_->set_int("Defeated_OpponentId_" + std::to_string(id), 1)); }
    // Marks every opponent defeated up to the first one the user cannot match, who becomes current.
    void BeatOpponentsUpToAStrongerOne() {
        OpponentTeamManager& league = *OpponentTeamManager::Instance();
        const PlayerStats& user = UserStats();
        for (int index = 0;; ++index) {
            const Opponent opponent = league.Opponent(index);
            ASSERT_NE(opponent.id, 0) << "the league has no opponent stronger than the user";
            if (opponent.stats.accuracy > user.ShootAccuracy ||
                static_cast<float>(opponent.stats.stamina) > user.Stamina)
                break;
            opponent.SetDefeated();
        }
        league.SetCurrentTeam();
        ASSERT_FALSE(Machine().UserPlayer->UserStatSetter()->IsPlayerStrongEnoughToMatch());
    }
    void BuyStamina() {
        GiveMoney();
        Tap("Stamina");
    }
};

TEST_F(TrainingHud, WithoutAnUpgradeTheCanvasStaysHiddenAndTheFirstOneShowsItAtOnce) {
    // Two opponents of the first team already beaten: their marks must still stay off until the
    // canvas is shown.
    Defeat(1);
    Defeat(2);
    Start();
    StartTraining();
    ASSERT_EQ(Training()->m_progressList.size(), 5u);
    EXPECT_TRUE(Hidden(Training()));
    EXPECT_EQ(Marks(), std::vector<bool>(5, false));
    // Its button cannot be reached: a press there is a press on the court.
    Tap("MatchButton");
    EXPECT_EQ(Machine().CurrentState(), Machine().TrainingState);
    EXPECT_TRUE(Analytics("match_button_pressed").empty());

    BuyStamina();
    ASSERT_EQ(UpgradeCanvasController::GetUserUpgradeCount(), 1);
    // Shown in the frame of the purchase (the fade then takes 0.3 s).
    EXPECT_TRUE(Training()->object().get_component<cv::ui::Canvas>()->enabled());
    Seconds(0.4);
    EXPECT_TRUE(Shown(Training()));
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(Training()->m_leagueName->text(), "Rookie1");
}

TEST_F(TrainingHud, AnUpgradeBoughtBeforeShowsTheCanvasWhenTrainingIsEntered) {
    ASSERT_TRUE(store_->set_int(UpgradeCanvasController::UPGRADE_COUNT_PREF, 1));
    Start();
    EXPECT_TRUE(Hidden(Training()));
    StartTraining();
    EXPECT_TRUE(Shown(Training()));
}

TEST_F(TrainingHud, TheMatchButtonReportsLeadsToVersusAndHidesTheCanvasAndTheZoneBar) {
    Start();
    StartTraining();
    BuyStamina();
    Seconds(0.4);
    ASSERT_TRUE(Shown(Training()));
    ASSERT_TRUE(Shown(ZoneBar()));

    Tap("MatchButton");
    EXPECT_EQ(Machine().CurrentState(), Machine().VersusState);
    EXPECT_EQ(Analytics("match_button_pressed").size(), 1u);
    Seconds(0.4);
    EXPECT_TRUE(Hidden(Training()));
    EXPECT_TRUE(Hidden(ZoneBar()));
}

TEST_F(TrainingHud, TheZoneBarCountsBasketsOfTheTargetAndFillsBetweenItsSizes) {
    Start();
    StartTraining();
    ProgressBarUiController& bar = *ZoneBar();
    ASSERT_TRUE(Shown(&bar));
    // A hold on the bar must still reach the court.
    EXPECT_FALSE(bar.object().get_component<cv::ui::CanvasGroup>()->blocks_raycasts());
    const ShootZone& zone = *ShootZoneManager::Instance()->GetCurrentShootZone();
    ASSERT_EQ(zone.ShootCountToPassZone(), 30);  // the first zone of the built-in schedule

    struct Case {
        int baskets;
        const char* text;
        float fill;
    };
    const Case cases[] = {
        {0, "0/30", 0.0f}, {12, "12/30", 0.4f}, {29, "29/30", 29.0f / 30.0f}, {45, "45/30", 1.0f}};
    for (const Case& c : cases) {
        ASSERT_TRUE(store_->set_int(ShootZone::SHOOT_COUNT_PREF, c.baskets));
        bar.UpdateProgress();
        EXPECT_EQ(bar.ProgressText->text(), c.text);
        const glm::vec2 expected = bar.Min + (bar.Max - bar.Min) * c.fill;
        EXPECT_NEAR(bar.FillBar->size_delta().x, expected.x, 1e-3f) << c.baskets;
        EXPECT_NEAR(bar.FillBar->size_delta().y, expected.y, 1e-3f) << c.baskets;
    }
    EXPECT_LT(bar.Min.x, bar.Max.x);
}

TEST_F(TrainingHud, EveryTrainingBasketMovesTheZoneBar) {
    Start();
    StartTraining();
    ProgressBarUiController& bar = *ZoneBar();
    const int before = ProgressBarUiController::Progress();
    ASSERT_EQ(bar.ProgressText->text(), std::to_string(before) + "/30");
    const float fillBefore = bar.FillBar->size_delta().x;

    cv::SceneObject* point = Machine().Basket->object().find("HoopPoint");
    ASSERT_NE(point, nullptr);
    UserPlayer& user = *Machine().UserPlayer;
    Ball* ball = user.PlayerBallPool()->GetObject();
    ASSERT_NE(ball, nullptr);
    ball->InitBall(false, false, &user);
    point->get_component<HoopPointDetector>()->InteractBegin(Machine(), *ball);
    EXPECT_EQ(bar.ProgressText->text(), std::to_string(before + 1) + "/30");
    EXPECT_GT(bar.FillBar->size_delta().x, fillBefore);
}

TEST_F(TrainingHud, TheTargetLabelNamesTheNextZoneAndTheFirstOneAfterTheLast) {
    Start();
    StartTraining();
    ShootZoneManager& zones = *ShootZoneManager::Instance();
    const auto& list = zones.m_shootZones;
    ASSERT_GE(list.size(), 2u);
    ProgressBarUiController& bar = *ZoneBar();
    EXPECT_EQ(bar.CurrentZoneText->text(), list[0]->GetZoneName());
    EXPECT_EQ(bar.TargetZoneText->text(), list[1]->GetZoneName());

    ASSERT_TRUE(store_->set_int(ShootZoneManager::ZONE_INDEX_PREF, static_cast<int>(list.size()) - 1));
    ShootZoneManager::OnZoneChanged();  // the bar listens while it is enabled
    EXPECT_EQ(bar.CurrentZoneText->text(), list.back()->GetZoneName());
    EXPECT_EQ(bar.TargetZoneText->text(), list.front()->GetZoneName());
    EXPECT_NE(list.front()->GetZoneName(), list.back()->GetZoneName());
}

TEST_F(TrainingHud, TheMatchButtonSwellsWhileTheUserIsStrongEnoughAndStopsForAStrongerOpponent) {
    Start();
    StartTraining();
    MatchButtonAnimator& animator = *Find<MatchButtonAnimator>();
    const UserStatSetter& stats = *Machine().UserPlayer->UserStatSetter();
    // The first opponent is weaker than the user's starting numbers: training's level start swells.
    ASSERT_TRUE(stats.IsPlayerStrongEnoughToMatch());
    EXPECT_TRUE(animator.IsSwelling());
    Seconds(0.2);
    EXPECT_GT(animator.object().transform().local_scale().x, 1.01f);

    // A stronger opponent at the next level start stops it, and rests the button.
    BeatOpponentsUpToAStrongerOne();
    GameManager::Instance->LevelStarted();
    EXPECT_FALSE(animator.IsSwelling());
    EXPECT_EQ(animator.object().transform().local_scale(), glm::vec3(1.0f));

    // An upgrade that makes the user strong enough starts it again.
    ASSERT_TRUE(store_->set_int(AccuracyUpgrader::PREF_KEY.data(), 50));
    ASSERT_TRUE(store_->set_int(StaminaUpgrader::PREF_KEY.data(), 300));
    GameManager::Upgraded();
    ASSERT_TRUE(stats.IsPlayerStrongEnoughToMatch());
    EXPECT_TRUE(animator.IsSwelling());
}

TEST_F(TrainingHud, TheMatchButtonGlintsWhileItIsEnabled) {
    Start();
    MatchButtonAnimator& animator = *Find<MatchButtonAnimator>();
    EXPECT_TRUE(animator.IsShineLooping());
    ShineEffect& shine = *animator._shineEffect;
    // One glint within the longest wait.
    bool shone = false;
    for (int i = 0; i < 200 && !shone; ++i) {
        Frame();
        shone = shine.IsShining();
    }
    EXPECT_TRUE(shone);
    animator.set_enabled(false);
    EXPECT_FALSE(animator.IsShineLooping());
}

}  // namespace
}  // namespace hud_test
