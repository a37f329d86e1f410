/*
 * Copies the current league opponent's record into the PlayerStats on the same object. The record
 * is taken once at creation, so later calls of SetOpponentStats write the same accuracy and
 * stamina again, while name and points are looked up afresh. Between those calls a zone change
 * updates the points alone.
 */
#include "game/players/OpponentStatSetter.h"

#include <algorithm>

#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "game/league/OpponentTeamManager.h"
#include "game/league/ScrollerController.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/PlayerStats.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace {

// Found, not reached through Instance(): a scene without the coach schedule or the leaderboard is
// a small fixture, not a fault.
template <typename T>
const T* Find() {
    return cv::Engine::exists() ? cv::Engine::current().scene().find_first<T>() : nullptr;
}

const ShootZone* CurrentZone() {
    const ShootZoneManager* zones = Find<ShootZoneManager>();
    return zones ? zones->GetCurrentShootZone() : nullptr;
}

}  // namespace

void OpponentStatSetter::awake() {
    _playerStats = get_component<PlayerStats>();
    if (const OpponentTeamManager* league = OpponentTeamManager::Instance())
        _opponent = league->GetCurrentOpponent();
    SetOpponentStats();
}

void OpponentStatSetter::on_enable() {
    _zoneChanged = ShootZoneManager::ZoneChanged.listen([this] {
        // The event brings no zone with it, so the current one is looked up; without one the
        // points stay as they were.
        const ShootZone* zone = CurrentZone();
        if (_playerStats && zone) _playerStats->PointPerShoot = zone->GetPointPerShoot();
    });
}

void OpponentStatSetter::on_disable() {
    _zoneChanged.reset();
}

float OpponentStatSetter::ShootDurationFor(int accuracy) {
    // Accuracy 50 gives t = 0.5 and 2.5 - 2.1 * 0.5 = 1.45 s. Accuracy 120 is clamped to t = 1, so
    // the duration never drops below 0.4 s.
    const float t = std::clamp(static_cast<float>(accuracy) / 100.0f, 0.0f, 1.0f);
    return SLOWEST_SHOOT_DURATION + (FASTEST_SHOOT_DURATION - SLOWEST_SHOOT_DURATION) * t;
}

void OpponentStatSetter::SetOpponentStats() {
    if (!_playerStats) return;
    if (const ScrollerController* board = Find<ScrollerController>())
        _playerStats->PlayerName = board->GetNameById(_opponent.id);
    SetAccuracyOfOpponent();
    SetStaminaOfOpponent();
    if (const ShootZone* zone = CurrentZone()) _playerStats->PointPerShoot = zone->GetPointPerShoot();
    // Has to follow SetAccuracyOfOpponent, since it works from the accuracy just written to the
    // stats.
    _playerStats->m_shootDuration = ShootDurationFor(_playerStats->ShootAccuracy);
}

void OpponentStatSetter::SetAccuracyOfOpponent() {
    if (_playerStats) _playerStats->ShootAccuracy = _opponent.stats.accuracy;
}

void OpponentStatSetter::SetStaminaOfOpponent() {
    if (!_playerStats) return;
    // Must be written before the call below, because UpdateMaxExhaustionTime reads the capacity
    // back from PlayerStats.
    _playerStats->Stamina = static_cast<float>(_opponent.stats.stamina);
    // The capacity follows at once, so a match is played with the opponent's own stamina.
    if (auto* exhaust = get_component<PlayerExhaustController>()) exhaust->UpdateMaxExhaustionTime();
}
