/*
 * Ties the user's player to its input, meter, money and screen parts. awake gathers the components
 * and creates the ball pool, on_enable registers the player with the state machine and subscribes
 * to the sweating and exhaust controllers, and on_disable undoes both. From then on events drive
 * the display: sweating shows or hides the slow-down hint, and an exhaustion update refreshes the
 * stamina bar.
 */
#include "game/players/UserPlayer.h"

#include "game/game_flow/ConstantDataHolders.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/GameMode.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/PlayerSweatingController.h"
#include "game/players/UserStatSetter.h"
#include "game/presentation/AnimatedText.h"
#include "game/presentation/AnimatedTextCanvasController.h"
#include "game/progression/PlayerMoneyController.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "game/shooting/ShootInputController.h"
#include "game/shooting/StaminaBarCanvasController.h"
#include "platform/core/renderer.h"
#include "platform/core/scene_object.h"

namespace {

const ConstantDataHolders* ConstantData() {
    const GameMode* mode = GameManager::Instance ? GameManager::Instance->GetGameMode() : nullptr;
    return mode ? mode->GetConstantDataHolders() : nullptr;
}

// The first skinned mesh of the object's tree.
cv::Renderer* FindSkinnedMesh(const cv::SceneObject& o) {
    // Depth first: the object's own renderers come before its children, and each child's whole
    // subtree is searched before the next child. The first hit ends the search; a tree without a
    // skinned mesh gives null.
    for (cv::Renderer* r : o.get_components<cv::Renderer>()) {
        if (r->kind() == cv::RendererKind::SkinnedMesh) return r;
    }
    for (std::size_t i = 0; i < o.child_count(); ++i) {
        if (cv::Renderer* r = FindSkinnedMesh(o.child(i))) return r;
    }
    return nullptr;
}

// The exhaustion warning of the animated-text canvas, when there is one.
AnimatedText* SlowdownHint(const AnimatedTextCanvasController* canvas) {
    return canvas ? canvas->SlowdownText() : nullptr;
}

}  // namespace

void UserPlayer::awake() {
    Player::awake();
    _stateMachine = StateMachine::Instance;
    _shootInputController = get_component<::ShootInputController>();
    _playerMoneyController = get_component<::PlayerMoneyController>();
    _userStatSetter = get_component<::UserStatSetter>();
    _shootBarCanvasController = object().get_component_in_children<::ShootBarCanvasController>(true);
    _staminaBarCanvasController = object().get_component_in_children<::StaminaBarCanvasController>(true);
    const ConstantDataHolders* data = ConstantData();
    // Without a game manager, mode or data holder the pool is asked for with a null ball.
    CreateBallPool(data ? data->UserBall() : nullptr);
}

void UserPlayer::on_enable() {
    if (StateMachine::Instance) StateMachine::Instance->UserPlayer = this;
    _animatedTextCanvasController = AnimatedTextCanvasController::Instance();
    // The slow-down hint is shown while the player is tired.
    if (::PlayerSweatingController* sweating = PlayerSweatingController()) {
        // The canvas is looked at when the event fires, so a scene without the canvas or its hint
        // simply shows nothing.
        _sweatingStarted = sweating->SweatingStarted.listen([this] {
            if (AnimatedText* hint = SlowdownHint(_animatedTextCanvasController)) hint->ShowText();
        });
        _sweatingEnd = sweating->SweatingEnd.listen([this] {
            if (AnimatedText* hint = SlowdownHint(_animatedTextCanvasController)) hint->HideText();
        });
    }
    if (::PlayerExhaustController* exhaust = PlayerExhaustController())
        _exhaustionUpdate = exhaust->ExhaustionUpdate.listen([this] { SetStaminaBar(); });
}

void UserPlayer::on_disable() {
    // Clears the entry only if it is still this player's: another user player enabled in the
    // meantime has put itself there and must stay registered.
    if (StateMachine::Instance && StateMachine::Instance->UserPlayer == this)
        StateMachine::Instance->UserPlayer = nullptr;
    // The listeners capture this, so they are dropped here and no event reaches the player while
    // it is disabled.
    _sweatingStarted.reset();
    _sweatingEnd.reset();
    _exhaustionUpdate.reset();
}

void UserPlayer::SetStaminaBar() {
    if (_staminaBarCanvasController && PlayerExhaustController())
        _staminaBarCanvasController->SetBar(PlayerExhaustController()->GetClampedStamina());
}

cv::Renderer* UserPlayer::GetCharacterMesh() const {
    return FindSkinnedMesh(object());
}
