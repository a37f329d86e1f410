/*
 * Turns exhaustion time into a sweating flag, particle playback and two events. The threshold
 * checks act only on a change of state, so calling them repeatedly raises one event per crossing,
 * while SetSweatingParticleAmount scales the emission from the same data.
 */
#include "game/players/PlayerSweatingController.h"

#include <algorithm>

#include "game/players/PlayerExhaustController.h"
#include "platform/core/particle_system.h"
#include "platform/core/scene_object.h"

void PlayerSweatingController::awake() {
    if (const auto* exhaust = get_component<PlayerExhaustController>())
        _playerExhaustData = &exhaust->ExhaustData();
}

void PlayerSweatingController::SweatPlayerIfThresholdPassed() {
    if (!_playerExhaustData || _isStartSweating) return;
    // Strictly above, while the stop check includes the threshold itself: a player resting exactly
    // on it does not flip between the two states.
    if (_playerExhaustData->CurrentExhaustionTime > _playerExhaustData->SweatParticleStartTime())
        StartSweat();
}

void PlayerSweatingController::StopSweatingAfterRest() {
    if (!_playerExhaustData || !_isStartSweating) return;
    if (_playerExhaustData->CurrentExhaustionTime <= _playerExhaustData->SweatParticleStartTime())
        StopSweat();
}

void PlayerSweatingController::StartSweat() {
    if (m_exhaustParticle) m_exhaustParticle->play();
    _isStartSweating = true;
    SweatingStarted.raise();
}

void PlayerSweatingController::StopSweat() {
    if (m_exhaustParticle) m_exhaustParticle->stop();
    _isStartSweating = false;
    SweatingEnd.raise();
}

void PlayerSweatingController::SetSweatingParticleAmount() {
    if (!_isStartSweating || !_playerExhaustData || !m_exhaustParticle) return;
    const float threshold = _playerExhaustData->SweatParticleStartTime();
    const float span = _playerExhaustData->MaxExhaustionTime - threshold;
    // A threshold at the capacity leaves no span: sweating then only ever starts at spent.
    const float t = span > 0.0f ? (_playerExhaustData->CurrentExhaustionTime - threshold) / span : 1.0f;
    // With a capacity of 10 and a threshold of 6, 8 seconds give t = 0.5 and 30 particles per
    // second.
    m_exhaustParticle->emission().rate_over_time = MAX_SWEAT_RATE * t;
}
