/*
 * Answers for the opponent come from a set of numbers drawn at level start and from a fresh random
 * value per perfect question. PlayerStats sets how many numbers are drawn. The subscription lasts
 * only while the component is enabled, and the last set stays in use until the next draw.
 */
#include "game/shooting/OpponentAccuracyController.h"

#include "game/game_flow/BraskGameManager.h"
#include "game/players/PlayerStats.h"
#include "game/presentation/RandomExtensions.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"

void OpponentAccuracyController::awake() {
    _playerStats = get_component<PlayerStats>();
}

void OpponentAccuracyController::on_enable() {
    _levelStart = BraskGameManager::OnLevelStart.listen([this] { UpdateSuccessList(); });
}

void OpponentAccuracyController::on_disable() {
    _levelStart.reset();
}

bool OpponentAccuracyController::IsNextShootFail(int shotIndex) {
    // Before the first draw the list is empty, so each shot counts as a miss.
    return !IsLucky(_successNumbers, shotIndex);
}

bool OpponentAccuracyController::IsNextShootPerfect() {
    return cv::random().value() > PERFECT_THRESHOLD;
}

void OpponentAccuracyController::UpdateSuccessList() {
    // With an accuracy of 30, 30 of every 100 consecutive shot numbers are makes; without stats
    // the accuracy is 0 and all shots miss.
    const int accuracy = _playerStats ? _playerStats->ShootAccuracy : 0;
    _successNumbers = RandomExtensions::GetRandomNumbers(0, LUCKY_NUMBER_END, accuracy);
}
