/*
 * Copies the user's bought upgrade levels and the current zone's points into the PlayerStats
 * beside it, and compares the result with the current opponent. The first copy runs in awake;
 * after that two subscriptions, held while enabled, repeat it: an upgrade refreshes accuracy,
 * stamina, income and points, a zone change the points alone.
 */
#include "game/players/UserStatSetter.h"

#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/GameManager.h"
#include "game/league/OpponentTeamManager.h"
#include "game/league/ScrollerController.h"
#include "game/players/PlayerStats.h"
#include "game/progression/AccuracyUpgrader.h"
#include "game/progression/IncomeUpgrader.h"
#include "game/progression/PlayerCategory.h"
#include "game/progression/StaminaUpgrader.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace {

// Found, not reached through Instance(): a scene without tracks is a small fixture, not a fault.
template <typename T>
const T* Find() {
    return cv::Engine::exists() ? cv::Engine::current().scene().find_first<T>() : nullptr;
}

}  // namespace

void UserStatSetter::awake() {
    _playerStats = get_component<PlayerStats>();
    UpdateStats();
    // The category is the leaderboard's: the band of the user's rank.
    if (const auto* board = Find<ScrollerController>(); board && _playerStats)
        _playerStats->PlayerCategory = ToInt(board->GetPlayerCategory());
}

void UserStatSetter::on_enable() {
    _statsUpgraded = GameManager::OnStatsUpgraded.listen([this] { UpdateStats(); });
    _zoneChanged = ShootZoneManager::ZoneChanged.listen([this] { UpdatePointPerShoot(); });
}

void UserStatSetter::on_disable() {
    _statsUpgraded.reset();
    _zoneChanged.reset();
}

void UserStatSetter::UpdateStats() {
    if (!_playerStats) return;
    // Each track is looked up separately, so a missing one leaves its own stat as it was and the
    // others are still filled.
    if (const auto* accuracy = Find<AccuracyUpgrader>())
        _playerStats->ShootAccuracy = accuracy->GetLastBoughtProduct().yield;
    if (const auto* stamina = Find<StaminaUpgrader>())
        _playerStats->Stamina = stamina->GetLastBoughtProduct().yield;
    if (const auto* income = Find<IncomeUpgrader>())
        _playerStats->InComePerShoot = income->GetLastBoughtProduct().yield;
    UpdatePointPerShoot();
}

void UserStatSetter::UpdatePointPerShoot() {
    if (!_playerStats) return;
    const ShootZoneManager* zones = Find<ShootZoneManager>();
    // Both a missing manager and a missing current zone end in null here, which keeps the previous
    // points.
    if (const ShootZone* zone = zones ? zones->GetCurrentShootZone() : nullptr)
        _playerStats->PointPerShoot = zone->GetPointPerShoot();
}

bool UserStatSetter::IsPlayerStrongEnoughToMatch() const {
    const OpponentTeamManager* league = OpponentTeamManager::Instance();
    if (!_playerStats || !league) return false;
    const OpponentStats& opponent = league->GetCurrentOpponent().stats;
    // Both stats must hold, and a tie is enough: accuracy 40 and stamina 12 against an opponent's
    // 40 and 12 pass, while accuracy 39 fails whatever the stamina.
    return _playerStats->ShootAccuracy >= opponent.accuracy &&
           static_cast<float>(opponent.stamina) <= _playerStats->Stamina;
}
