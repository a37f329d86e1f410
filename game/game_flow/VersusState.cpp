/*
 * Stages the comparison of the two players before a match. Entering places both at their authored
 * spots, starts their gestures, fills the canvas headings and sends the camera to the versus view;
 * the canvas itself is shown, and its rows filled, only when the camera reports arrival. Leaving
 * hides the canvas and returns both players to idle. Players, canvas and camera manager are each
 * checked before use, so a missing one drops its own part of the scene.
 */
#include "game/game_flow/VersusState.h"

#include "game/game_flow/CameraManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/PlayerAnimationController.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/presentation/AnimatedText.h"
#include "game/presentation/AnimatedTextCanvasController.h"
#include "game/presentation/VersusCanvasController.h"
#include "game/presentation/VersusPropHolder.h"
#include "game/presentation/VersusUIPlayerInfo.h"
#include "game/progression/CurrencyCanvasController.h"
#include "game/progression/PlayerCategory.h"
#include "game/progression/StaminaUpgrader.h"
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
    // Reads the same spaces PlaceAt writes, world position and rotation but local scale, so values
    // read here put the player back where it stood.
    holder.position = player->transform().position();
    holder.euler = player->transform().euler_angles();
    holder.scale = player->transform().local_scale();
}

PlayerAnimationController* AnimationOf(const Player* player) {
    return player ? player->PlayerAnimationController() : nullptr;
}

// The heading of one player: its category's name ("Rookie1") and its name.
void FillInfo(VersusUIPlayerInfo* info, const Player* player) {
    const PlayerStats* stats = player ? player->PlayerStats() : nullptr;
    if (!info || !stats) return;
    info->SetTexts(PlayerCategoryName(static_cast<PlayerCategory>(stats->PlayerCategory)), stats->PlayerName,
                   0, "");
}

// The two comparison rows: accuracy, and stamina on the stamina track's percent scale.
void FillRows(const VersusCanvasController& canvas, const StateMachine& machine) {
    // Both players' stats are needed before either row is written, so the canvas never gets a row
    // with one side filled from this call.
    const PlayerStats* user = machine.UserPlayer ? machine.UserPlayer->PlayerStats() : nullptr;
    const PlayerStats* opponent = machine.OpponentPlayer ? machine.OpponentPlayer->PlayerStats() : nullptr;
    if (!user || !opponent) return;
    if (VersusPropHolder* accuracy = canvas.VersusAccPropHolder())
        accuracy->SetTexts(user->ShootAccuracy, opponent->ShootAccuracy);
    // The upgrader gives the user's percentage directly, while the opponent's raw Stamina is
    // converted with GetPercent. That puts both numbers on one scale, as the row compares them
    // side by side.
    const StaminaUpgrader* stamina = StaminaUpgrader::Instance();
    VersusPropHolder* staminaRow = canvas.VersusStmPropHolder();
    if (stamina && staminaRow)
        staminaRow->SetTexts(stamina->GetPercentOfStamina(), stamina->GetPercent(opponent->Stamina));
}

}  // namespace

void VersusState::OnStateEnter(StateMachine& machine) {
    if (machine.OpponentPlayer) machine.OpponentPlayer->ShowFigure(true);
    CameraManager* cameras = CameraManager::Instance;
    // Starts the move whose end the callback registered at the bottom waits for, so it has to come
    // before that registration.
    if (cameras) cameras->SetCamera(m_versusCamSection);
    if (const auto* texts = AnimatedTextCanvasController::Instance()) {
        if (AnimatedText* slowdown = texts->SlowdownText()) slowdown->HideText();
    }
    UserPlayer* user = machine.UserPlayer;
    OpponentPlayer* opponent = machine.OpponentPlayer;
    // A match starts on full stamina.
    if (user && user->PlayerExhaustController()) user->PlayerExhaustController()->ResetExhaust();
    VersusCanvasController* versus = VersusCanvasController::Instance();
    if (versus) {
        FillInfo(versus->UserInfo(), user);
        FillInfo(versus->OpponentInfo(), opponent);
    }
    if (user && user->StaminaBarCanvasController()) user->StaminaBarCanvasController()->HideBar();
    PlaceAt(user, m_userDataHolder);
    PlaceAt(opponent, m_opponentDataHolder);
    // The casts give both pointers the common base type, which the braced list needs to deduce a
    // single element type. A null player passes through AnimationOf as null and is skipped.
    for (const Player* player : {static_cast<const Player*>(user), static_cast<const Player*>(opponent)}) {
        if (PlayerAnimationController* animation = AnimationOf(player)) animation->SetRandomGestureAnim();
    }
    if (auto* currency = CurrencyCanvasController::Instance()) currency->Hide();
    // Without a canvas on entry no arrival callback is registered, but the camera move and the
    // players' placement have already been done.
    if (!versus) return;
    // Asked again on arrival: the canvas is the game scene's, the move takes most of a second.
    const auto showVersus = [&machine] {
        // The pointer found on entry is not reused, because the canvas may have gone with its
        // scene during the move. The lambda holds the machine by reference, so the machine must
        // still exist when the camera arrives.
        VersusCanvasController* canvas = VersusCanvasController::Instance();
        if (!canvas) return;
        canvas->Show(machine);
        FillRows(*canvas, machine);
    };
    // With no camera manager there is no arrival to wait for, so the canvas is shown at once.
    if (cameras) {
        cameras->CameraTransitionComplete(showVersus);
    } else {
        showVersus();
    }
}

void VersusState::OnStateExit(StateMachine& machine) {
    if (auto* versus = VersusCanvasController::Instance()) versus->Hide();
    for (const Player* player : {static_cast<const Player*>(machine.UserPlayer),
                                 static_cast<const Player*>(machine.OpponentPlayer)}) {
        if (PlayerAnimationController* animation = AnimationOf(player)) {
            // The random gesture is stopped before idle is requested, so the order leaves idle as
            // the last animation asked for.
            animation->StopRandomGesture();
            animation->IdleAnim();
        }
    }
}

// Overwrites the authored placements in memory. A player that is not present leaves its holder as
// it was.
void VersusState::ReadPlayers(const StateMachine& machine) {
    ReadInto(m_userDataHolder, machine.UserPlayer);
    ReadInto(m_opponentDataHolder, machine.OpponentPlayer);
}
