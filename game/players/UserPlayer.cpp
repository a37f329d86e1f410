#include "game/players/UserPlayer.h"

#include "game/game_flow/ConstantDataHolders.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/GameMode.h"
#include "game/game_flow/StateMachine.h"
#include "game/presentation/AnimatedTextCanvasController.h"
#include "game/progression/PlayerMoneyController.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "game/shooting/ShootInputController.h"
#include "platform/core/renderer.h"
#include "platform/core/scene_object.h"

namespace {

const ConstantDataHolders* ConstantData() {
    const GameMode* mode = GameManager::Instance ? GameManager::Instance->GetGameMode() : nullptr;
    return mode ? mode->GetConstantDataHolders() : nullptr;
}

// The first skinned mesh of the object's tree.
cv::Renderer* FindSkinnedMesh(const cv::SceneObject& o) {
    for (cv::Renderer* r : o.get_components<cv::Renderer>()) {
        if (r->kind() == cv::RendererKind::SkinnedMesh) return r;
    }
    for (std::size_t i = 0; i < o.child_count(); ++i) {
        if (cv::Renderer* r = FindSkinnedMesh(o.child(i))) return r;
    }
    return nullptr;
}

}  // namespace

void UserPlayer::awake() {
    Player::awake();
    _stateMachine = StateMachine::Instance;
    _shootInputController = get_component<::ShootInputController>();
    _playerMoneyController = get_component<::PlayerMoneyController>();
    _shootBarCanvasController = object().get_component_in_children<::ShootBarCanvasController>(true);
    const ConstantDataHolders* data = ConstantData();
    CreateBallPool(data ? data->UserBall() : nullptr);
}

void UserPlayer::on_enable() {
    if (StateMachine::Instance) StateMachine::Instance->UserPlayer = this;
    _animatedTextCanvasController = AnimatedTextCanvasController::Instance();
}

void UserPlayer::on_disable() {
    if (StateMachine::Instance && StateMachine::Instance->UserPlayer == this)
        StateMachine::Instance->UserPlayer = nullptr;
}

void UserPlayer::SetStaminaBar() {
    // StaminaBarCanvasController.SetBar(PlayerExhaustController.GetClampedStamina()) once both exist.
}

cv::Renderer* UserPlayer::GetCharacterMesh() const {
    return FindSkinnedMesh(object());
}
