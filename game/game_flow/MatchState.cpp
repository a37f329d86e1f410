/*
 * Runs the live part of a match. Entering starts the ambiance, the user's shot input, the
 * opponent's shooting and the scoreboard; each update rests the user, refreshes the score and
 * advances the clock. Leaving stops the sound and both sides' shooting but leaves the gameplay
 * canvas up, which MatchFinishState hides later. Players and managers that are absent are skipped,
 * so the state also runs in a partial scene.
 */
#include "game/game_flow/MatchState.h"

#include "game/game_flow/MatchManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/AIShootTimingController.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/OpponentStatSetter.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/presentation/GameplayCanvas.h"
#include "game/services/SoundManager.h"
#include "game/shooting/ShootInputController.h"
#include "platform/core/scene_object.h"
#include "platform/input/pointer_input.h"

namespace {

AIShootTimingController* OpponentShooting(const StateMachine& machine) {
    return machine.OpponentPlayer ? machine.OpponentPlayer->get_component<AIShootTimingController>()
                                  : nullptr;
}

}  // namespace

void MatchState::OnStateEnter(StateMachine& machine) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundManager::AudioType::MatchAmbiance);
    ShootInputController* shotInput = ShootInputController::OfUser(machine);
    // MatchIntroState normally enables the input already, when it begins listening for the first
    // hold; the check avoids enabling it a second time.
    if (shotInput && !shotInput->IsInputActivated()) shotInput->EnableShotInput(machine);
    if (machine.OpponentPlayer) {
        if (auto* stats = machine.OpponentPlayer->get_component<OpponentStatSetter>())
            stats->SetOpponentStats();
    }
    // Comes after SetOpponentStats, so the loop starts with this opponent's stats in place.
    if (AIShootTimingController* shooting = OpponentShooting(machine)) shooting->StartShootLoop(machine);
    if (auto* hud = GameplayCanvas::Instance()) hud->Show();
}

void MatchState::OnStateUpdate(StateMachine& machine) {
    // Holding the pointer blocks recovery during play; MatchFinishState has no such condition.
    if (!cv::pointer().held && machine.UserPlayer && machine.UserPlayer->PlayerExhaustController())
        machine.UserPlayer->PlayerExhaustController()->DecreaseExhaustion();
    const PlayerStats* user = machine.UserPlayer ? machine.UserPlayer->PlayerStats() : nullptr;
    const PlayerStats* opponent = machine.OpponentPlayer ? machine.OpponentPlayer->PlayerStats() : nullptr;
    // Needs both players' stats, as the board shows the two scores together; with one missing it
    // keeps its last values.
    if (auto* hud = GameplayCanvas::Instance(); hud && user && opponent)
        hud->UpdateScoreBoard(user->MatchPoint, opponent->MatchPoint);
    // Kept last because the call that reaches zero asks the machine for MatchFinishState; by then
    // this frame's score is on the board.
    if (MatchManager::Instance) MatchManager::Instance->SetMatchTimer();
}

void MatchState::OnStateExit(StateMachine& machine) {
    if (SoundManager::Instance) SoundManager::Instance->StopSound(SoundManager::AudioType::MatchAmbiance);
    if (AIShootTimingController* shooting = OpponentShooting(machine)) shooting->EndShootLoop();
    if (ShootInputController* shotInput = ShootInputController::OfUser(machine))
        shotInput->DisableShotInput();
}
