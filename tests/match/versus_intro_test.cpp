// The way into a match: the versus screen in the training level (the two players face to face,
// the canvas once the camera has arrived, keep-training and match-time), then the match level's
// intro and its first hold.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "content/CameraContent.h"
#include "game/game_flow/BraskGameManager.h"
#include "game/game_flow/CameraSection.h"
#include "game/game_flow/VersusState.h"
#include "game/league/ScrollerController.h"
#include "game/players/PlayerAnimationController.h"
#include "game/players/PlayerExhaustController.h"
#include "game/presentation/VersusCanvasController.h"
#include "game/presentation/VersusUIPlayerInfo.h"
#include "game/shooting/StaminaBarCanvasController.h"
#include "platform/core/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "tests/match/match_fixture.h"

namespace match_test {
namespace {

class VersusTest : public MatchGame {
protected:
    void SetUp() override {
        MatchGame::SetUp();
        Start();
        start_training();
        ASSERT_EQ(StateName(), "TrainingState");
        changes_ = StateMachine::OnStateChanged.listen(
            [this](State* s) { changes_seen_.push_back(s ? s->Name() : "none"); });
    }

    const VersusState& Versus() const { return static_cast<const VersusState&>(*Machine().VersusState); }
    glm::vec3 CameraPosition() const { return cv::Camera::main()->transform().local_position(); }
    // Shown and taking clicks on both buttons (its fade has ended).
    static bool VersusReady() {
        const VersusCanvasController* versus = VersusCanvasController::Instance();
        return Shown<VersusCanvasController>() && versus->m_keepTrainingButton->is_interactable() &&
               versus->m_matchTimeButton->is_interactable();
    }

    cv::ScopedSubscription changes_;
    std::vector<std::string> changes_seen_;
};

// Entering the versus state: both players at their versus places, gesturing, the user fresh and
// without the stamina bar, the headings filled at once, and the canvas only once the camera has
// arrived at the versus view.
TEST_F(VersusTest, ThePlayersFaceEachOtherAndTheCanvasWaitsForTheCamera) {
    PlayerExhaustController& exhaust = *Machine().UserPlayer->PlayerExhaustController();
    exhaust.m_exhaustData.CurrentExhaustionTime = exhaust.m_exhaustData.MaxExhaustionTime * 0.5f;

    Machine().SetState(Machine().VersusState);
    const CameraDataHolder& view = Versus().m_versusCamSection->cameraDataHolder;
    EXPECT_EQ(Versus().m_versusCamSection->name, "Versus");
    EXPECT_EQ(Machine().UserPlayer->transform().position(), Versus().m_userDataHolder.position);
    EXPECT_EQ(Machine().OpponentPlayer->transform().position(), Versus().m_opponentDataHolder.position);
    EXPECT_FLOAT_EQ(exhaust.GetClampedStamina(), 1.0f) << "a match starts on full stamina";
    for (const Player* p : {static_cast<const Player*>(Machine().UserPlayer),
                            static_cast<const Player*>(Machine().OpponentPlayer)}) {
        EXPECT_TRUE(p->PlayerAnimationController()->IsGesturing());
    }
    const auto* bar = Machine().UserPlayer->StaminaBarCanvasController();
    EXPECT_EQ(bar->get_component<cv::ui::CanvasGroup>()->alpha(), 0.0f);

    const VersusCanvasController& canvas = *VersusCanvasController::Instance();
    EXPECT_EQ(canvas.UserInfo()->m_playerName->text(), "YOU");
    EXPECT_EQ(canvas.UserInfo()->m_playerLevel->text(),
              PlayerCategoryName(static_cast<PlayerCategory>(UserStats().PlayerCategory)));
    const int opponentId = Machine().OpponentPlayer->Opponent().id;
    EXPECT_EQ(canvas.OpponentInfo()->m_playerName->text(),
              ScrollerController::Instance()->GetNameById(opponentId));

    Frames(FramesIn(view.duration) - 2);
    EXPECT_FALSE(Shown<VersusCanvasController>()) << "not while the camera still moves";
    EXPECT_GT(glm::distance(CameraPosition(), view.position), 1e-3f);
    Frames(3);
    EXPECT_NEAR(glm::distance(CameraPosition(), view.position), 0.0f, 1e-4f);
    EXPECT_TRUE(Shown<VersusCanvasController>());
}

// Keep-training goes back to training in the same level, without its intro; match-time switches to
// the match level, whose intro follows, and the versus exit leaves no player gesturing.
TEST_F(VersusTest, KeepTrainingStaysMatchTimeSwitches) {
    const cv::SceneObject* trainingLevel = Manager().GetCurrentScene();
    Machine().SetState(Machine().VersusState);
    ASSERT_TRUE(RunUntil(VersusReady, 3.0));
    ASSERT_TRUE(Click("KeepTraining"));
    EXPECT_EQ(StateName(), "TrainingState");
    EXPECT_EQ(changes_seen_, (std::vector<std::string>{"VersusState", "TrainingState"}));
    EXPECT_EQ(Manager().GetCurrentScene(), trainingLevel) << "no level switch";
    EXPECT_FALSE(Machine().UserPlayer->PlayerAnimationController()->IsGesturing());
    EXPECT_FALSE(Machine().OpponentPlayer->PlayerAnimationController()->IsGesturing());

    changes_seen_.clear();
    Machine().SetState(Machine().VersusState);
    ASSERT_TRUE(RunUntil(VersusReady, 3.0));
    ASSERT_TRUE(Click("MatchTime"));
    Frame();  // the new level's court starts
    EXPECT_EQ(StateName(), "MatchIntroState");
    EXPECT_EQ(changes_seen_, (std::vector<std::string>{"VersusState", "MatchIntroState"}));
    EXPECT_NE(Manager().GetCurrentScene(), trainingLevel);
    EXPECT_NE(MatchManager::Instance, nullptr);
    EXPECT_FALSE(Machine().UserPlayer->PlayerAnimationController()->IsGesturing());
}

// The match intro takes no hold for 0.8 s; the first hold after that starts the match with a level
// start, which sets the clock running from 720.
TEST_F(VersusTest, TheIntroWaitsThenTheFirstHoldStartsTheMatch) {
    int levelStarts = 0;
    const cv::ScopedSubscription starts = BraskGameManager::OnLevelStart.listen([&] { ++levelStarts; });
    Machine().SetState(Machine().VersusState);
    Manager().InitializeGameMode(false);
    Frame();
    ASSERT_EQ(StateName(), "MatchIntroState");
    Hold();
    Frames(FramesIn(MatchIntroState::GET_INPUT_DELAY) - 4);
    Hold();
    EXPECT_EQ(StateName(), "MatchIntroState") << "holds during the wait start nothing";
    EXPECT_EQ(levelStarts, 0);
    Frames(4);
    Hold();
    EXPECT_EQ(StateName(), "MatchState");
    EXPECT_EQ(levelStarts, 1);
    EXPECT_TRUE(MatchManager::Instance->IsTimerRunning());
    Hold();
    EXPECT_EQ(levelStarts, 1) << "the intro's handler listens no more";
}

}  // namespace
}  // namespace match_test
