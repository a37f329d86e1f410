/*
 * Ends a match in two timed steps. Entering plays the buzzer and schedules FinishMatch, which
 * hides the gameplay canvas, counts the match and schedules ShowResult; that one compares the
 * points, opens a result screen and reports to analytics. Both waits are kept in _pending, so
 * leaving the state cancels whichever is still due. The user goes on recovering from exhaustion
 * each update.
 */
#include "game/game_flow/MatchFinishState.h"

#include "game/game_flow/EnvironmentChanger.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/MatchManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/league/OpponentTeamManager.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/presentation/GameplayCanvas.h"
#include "game/progression/FailCanvasController.h"
#include "game/progression/SuccessCanvasController.h"
#include "game/services/OrvellEvents.h"
#include "game/services/SoundManager.h"
#include "game/shooting/Ball.h"
#include "game/shooting/ShootController.h"
#include "platform/core/log.h"
#include "platform/tween/tweens.h"

namespace {

// The user's last thrown ball scored and has not yet returned to its pool.
bool UserBasketInPlay(const StateMachine& machine) {
    const ShootController* shot = machine.UserPlayer ? machine.UserPlayer->ShootController() : nullptr;
    const Ball* ball = shot ? shot->LastThrownBall() : nullptr;
    return ball && ball->IsSuccess && ball->IsActive;
}

// The result screens' actions, asked of the game manager when a button runs them.
void RestartLevel() {
    if (GameManager::Instance) GameManager::Instance->RestartLevel();
}
// Like RestartLevel, this ends in InitializeGameMode(true), so win or lose the player goes back to
// entry 0 of the level list.
void SkipLevel() {
    if (GameManager::Instance) GameManager::Instance->SkipLevel();
}

}  // namespace

void MatchFinishState::OnStateEnter(StateMachine& machine) {
    _finishDelay = UserBasketInPlay(machine) ? SCORING_BALL_DELAY : 0.0f;
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundManager::AudioType::Buzzer);
    // A finish still waiting from an earlier enter must not run beside the new one.
    _pending.kill();
    // The callback holds the machine by reference, so the call is linked to the machine's
    // lifetime.
    _pending = cv::tween::delayed_call(
                   _finishDelay, [this, &machine] { FinishMatch(machine); }, true)
                   .set_link(machine.lifetime());
}

void MatchFinishState::OnStateUpdate(StateMachine& machine) {
    if (machine.UserPlayer && machine.UserPlayer->PlayerExhaustController())
        machine.UserPlayer->PlayerExhaustController()->DecreaseExhaustion();
}

void MatchFinishState::OnStateExit(StateMachine& /*machine*/) {
    _pending.kill();
}

void MatchFinishState::FinishMatch(StateMachine& machine) {
    if (auto* hud = GameplayCanvas::Instance()) hud->Hide();
    if (EnvironmentChanger::Instance) EnvironmentChanger::Instance->IncreaseMatchCount();
    // Replaces the wait that has just run out, so OnStateExit can cancel the result screen too.
    _pending = cv::tween::delayed_call(
                   RESULT_SCREEN_DELAY, [this, &machine] { ShowResult(machine); }, true)
                   .set_link(machine.lifetime());
}

void MatchFinishState::ShowResult(StateMachine& machine) {
    const PlayerStats* user = machine.UserPlayer ? machine.UserPlayer->PlayerStats() : nullptr;
    const PlayerStats* opponent = machine.OpponentPlayer ? machine.OpponentPlayer->PlayerStats() : nullptr;
    // Checked before the comparison because IsPlayerLoseTheGame also returns false when stats are
    // missing, which would be taken for a win here.
    if (!user || !opponent) {
        cv::log::error(
            "the match ended without both players' stats: no result screen, nothing paid or marked");
        return;
    }
    const int userFg = user->GetPlayerFG();
    const int opponentFg = opponent->GetPlayerFG();
    // At 10 to 12 the user loses and returns from this branch; at 12 to 12 the test is false and
    // the win path below runs.
    if (MatchManager::IsPlayerLoseTheGame(machine)) {
        if (auto* lose = FailCanvasController::Instance())
            lose->Show(RestartLevel, user->MatchPoint, opponent->MatchPoint, userFg, opponentFg);
        OrvellEvents::MatchFail(userFg, user->MatchPoint, opponent->MatchPoint, opponentFg);
        return;
    }
    if (auto* win = SuccessCanvasController::Instance())
        win->Show(SkipLevel, user->MatchPoint, opponent->MatchPoint, userFg, opponentFg);
    OrvellEvents::MatchSuccess(userFg, user->MatchPoint, opponent->MatchPoint, opponentFg);
    // OpponentPlayer cannot be null here, as its stats were found above. The opponent is marked
    // before SetCurrentTeam, so the league makes its choice with this defeat already recorded.
    machine.OpponentPlayer->Opponent().SetDefeated();
    if (auto* league = OpponentTeamManager::Instance()) league->SetCurrentTeam();
}
