/*
 * Decides whether the user's shot misses, can go in or is perfect, and keeps the meter's green
 * band in step with the accuracy behind those answers. Level starts and upgrades redraw
 * _successNumbers; upgrades and zone changes resize the band. A shot is judged in two stages:
 * first the release as the meter's interactor reports it, then, if that was a success, the shot
 * index against the drawn numbers. A missing player, meter or interactor counts as a miss.
 */
#include "game/shooting/UserAccuracyController.h"

#include <algorithm>

#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/GameManager.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/presentation/RandomExtensions.h"
#include "game/progression/UpgradeConfigSo.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "game/shooting/ShootBarInteractor.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace {

ShootBarCanvasController* MeterOf(const UserPlayer* player) {
    return player ? player->ShootBarCanvasController() : nullptr;
}

const ShootBarInteractor* InteractorOf(const UserPlayer* player) {
    const ShootBarCanvasController* meter = MeterOf(player);
    return meter ? meter->GetBarInteractor() : nullptr;
}

}  // namespace

void UserAccuracyController::awake() {
    _userPlayer = get_component<UserPlayer>();
}

void UserAccuracyController::on_enable() {
    _levelStart = BraskGameManager::OnLevelStart.listen([this] { UpdateSuccessList(); });
    _upgradedList = GameManager::OnUpgraded.listen([this] { UpdateSuccessList(); });
    _upgradedBar = GameManager::OnUpgraded.listen([this] { UpdateAccuracyBar(); });
    _zoneChanged = ShootZoneManager::ZoneChanged.listen([this] { UpdateAccuracyBar(); });
}

// The callbacks capture this, so the subscriptions are dropped while the component is disabled and
// made anew by on_enable.
void UserAccuracyController::on_disable() {
    _levelStart.reset();
    _upgradedList.reset();
    _upgradedBar.reset();
    _zoneChanged.reset();
}

bool UserAccuracyController::IsNextShootFail(int shotIndex) {
    const ShootBarInteractor* interactor = InteractorOf(_userPlayer);
    // Outside the green band a shot always misses.
    if (!interactor || !interactor->IsSuccess()) return true;
    return !IsLucky(_successNumbers, shotIndex);
}

bool UserAccuracyController::IsNextShootPerfect() {
    const ShootBarInteractor* interactor = InteractorOf(_userPlayer);
    if (!interactor || !interactor->IsPerfect()) return false;
    // MeterOf cannot give null here, because the interactor was reached through the same meter.
    MeterOf(_userPlayer)->ShowPerfectEffect();
    return true;
}

void UserAccuracyController::UpdateAccuracyBar() {
    ShootBarCanvasController* meter = MeterOf(_userPlayer);
    if (!meter) return;
    // Quietly 1 where there is no schedule (small scenes); the game scene always has one.
    const ShootZoneManager* zones = scene().find_first<ShootZoneManager>();
    const ShootZone* zone = zones ? zones->GetCurrentShootZone() : nullptr;
    const float effect = zone ? zone->AccuracyEffect() : 1.0f;
    // Accuracy is a percentage, hence the 0.01: accuracy 60 with a zone effect of 1.2 gives 0.72,
    // while 90 with 1.2 gives 1.08 and is capped at 1.
    meter->SetBarSuccessPart(std::min(1.0f, effect * static_cast<float>(ShootAccuracy()) * 0.01f));
}

void UserAccuracyController::UpdateSuccessList() {
    _successNumbers = RandomExtensions::GetRandomNumbers(0, GetTopAccuracy(), ShootAccuracy());
}

int UserAccuracyController::GetTopAccuracy() {
    const GameManager* game = GameManager::Instance;
    const UpgradeConfigSo* config = game ? game->UpgradeConfigSo : nullptr;
    if (!config) return FALLBACK_TOP_ACCURACY;
    const auto accuracy = config->GetAccuracy();
    // back() on an empty list is undefined, so an accuracy track without products takes the
    // fallback as well.
    if (accuracy.empty()) return FALLBACK_TOP_ACCURACY;
    return accuracy.back().yield;
}

int UserAccuracyController::ShootAccuracy() const {
    const PlayerStats* stats = _userPlayer ? _userPlayer->PlayerStats() : nullptr;
    return stats ? stats->ShootAccuracy : 0;
}
