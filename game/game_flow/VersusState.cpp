#include "game/game_flow/VersusState.h"

#include "game/game_flow/CameraManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/PlayerAnimationController.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/UserPlayer.h"
#include "game/presentation/AnimatedText.h"
#include "game/presentation/AnimatedTextCanvasController.h"
#include "game/progression/CurrencyCanvasController.h"
#include "game/shooting/StaminaBarCanvasController.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace {

// World position and rotation, local scale.
void PlaceAt(Player* player, const DataHolder& holder) {
    if (!player) return;
    cv::Transform& t = player->transform();
    t.set_position(holder.position);
    t.set_euler_angles(holder.euler);
    t.set_local_scale(holder.scale);
}

void ReadInto(DataHolder& holder, const Player* player) {
    if (!player) return;
    holder.position = player->transform().position();
    holder.euler = player->transform().euler_angles();
    holder.scale = player->transform().local_scale();
}

PlayerAnimationController* AnimationOf(const Player* player) {
    return player ? player->PlayerAnimationController() : nullptr;
}

}  // namespace

void VersusState::OnStateEnter(StateMachine& machine) {
    CameraManager* cameras = CameraManager::Instance;
    if (cameras) cameras->SetCamera(m_versusCamSection);
    if (const auto* texts = AnimatedTextCanvasController::Instance()) {
        if (AnimatedText* slowdown = texts->SlowdownText()) slowdown->HideText();
    }
    UserPlayer* user = machine.UserPlayer;
    OpponentPlayer* opponent = machine.OpponentPlayer;
    // A match starts on full stamina.
    if (user && user->PlayerExhaustController()) user->PlayerExhaustController()->ResetExhaust();
    // The versus canvas's player infos are filled here once it joins the game.
    if (user && user->StaminaBarCanvasController()) user->StaminaBarCanvasController()->HideBar();
    PlaceAt(user, m_userDataHolder);
    PlaceAt(opponent, m_opponentDataHolder);
    for (const Player* player : {static_cast<const Player*>(user), static_cast<const Player*>(opponent)}) {
        if (PlayerAnimationController* animation = AnimationOf(player)) animation->SetRandomGestureAnim();
    }
    if (auto* currency = CurrencyCanvasController::Instance()) currency->Hide();
    // The versus canvas is shown here, once the camera has arrived, when it joins the game.
    static_cast<void>(cameras);
}

void VersusState::OnStateExit(StateMachine& machine) {
    // The versus canvas is hidden here once it joins the game.
    for (const Player* player : {static_cast<const Player*>(machine.UserPlayer),
                                 static_cast<const Player*>(machine.OpponentPlayer)}) {
        if (PlayerAnimationController* animation = AnimationOf(player)) {
            animation->StopRandomGesture();
            animation->IdleAnim();
        }
    }
}

void VersusState::ReadPlayers(const StateMachine& machine) {
    ReadInto(m_userDataHolder, machine.UserPlayer);
    ReadInto(m_opponentDataHolder, machine.OpponentPlayer);
}
