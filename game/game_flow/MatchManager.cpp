/*
 * Holds the match clock and decides who lost. The component subscribes to the level start while
 * enabled, and that event refills the clock; SetMatchTimer then drains it on each call from
 * MatchState. _updateTimer gates the draining, so reaching zero triggers the finish once until the
 * next reset.
 */
#include "game/game_flow/MatchManager.h"

#include <cmath>

#include "game/game_flow/BraskGameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

void MatchManager::awake() {
    Instance = this;
    // Kept aside because it is both the default for the remote lookup and the fallback named in
    // the error line.
    const float authored = m_levelLength;
    const float remote =
        RemoteConfigUtility::GetInstance().GetRemoteFloatWithKey(RemoteKey::MATCH_LENGTH, authored, true);
    // The clock divides by the length: zero or less would never (or backwards) reach the buzzer.
    if (std::isfinite(remote) && remote > 0.0f) {
        m_levelLength = remote;
    } else {
        cv::log::error(
            "remote MATCH_LENGTH {} is not a number of seconds above 0: the match lasts the authored {} s",
            remote, authored);
    }
    _realMatchTimer = static_cast<float>(REAL_QUARTER_LENGTH);
}

void MatchManager::on_enable() {
    _levelStart = BraskGameManager::OnLevelStart.listen([this] { ResetTimer(); });
}

void MatchManager::on_disable() {
    _levelStart.reset();
}

void MatchManager::on_destroy() {
    if (Instance == this) Instance = nullptr;
}

void MatchManager::SetMatchTimer() {
    if (!_updateTimer) return;
    // With a length of 60 s the clock loses 12 game seconds per real second, so a 0.05 s frame
    // takes off 0.6.
    _realMatchTimer += cv::Time::delta_time() * -static_cast<float>(REAL_QUARTER_LENGTH) / m_levelLength;
    if (_realMatchTimer > 0.0f) return;
    // The clock is clamped and stopped before anyone is told: MatchFinished listeners read exactly
    // 0, and a further call returns at the top. A listener that calls ResetTimer keeps its fresh
    // clock.
    _realMatchTimer = 0.0f;
    _updateTimer = false;
    OnMatchFinished();
}

void MatchManager::ResetTimer() {
    _updateTimer = true;
    _realMatchTimer = static_cast<float>(REAL_QUARTER_LENGTH);
}

bool MatchManager::IsPlayerLoseTheGame(const StateMachine& machine) {
    const PlayerStats* user = machine.UserPlayer ? machine.UserPlayer->PlayerStats() : nullptr;
    const PlayerStats* opponent = machine.OpponentPlayer ? machine.OpponentPlayer->PlayerStats() : nullptr;
    // False can also mean that stats are missing, so a caller that takes it for a win must check
    // for both players' stats itself.
    if (!user || !opponent) return false;
    return user->MatchPoint < opponent->MatchPoint;
}

void MatchManager::OnMatchFinished() {
    MatchFinished.raise();
    SetToFinishState();
}

void MatchManager::SetToFinishState() {
    if (StateMachine* machine = StateMachine::Instance) machine->SetState(machine->MatchFinishState);
}
