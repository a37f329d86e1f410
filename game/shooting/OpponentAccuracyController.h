#pragma once
// The AI opponent's shot answers: a make when the shot's number (modulo 100) is one of its lucky
// numbers, ShootAccuracy distinct numbers out of 0 .. 99 drawn on every level start while
// enabled; perfect about one shot in three, whatever the miss answer says.
#include <vector>

#include "game/shooting/ShootAccuracyController.h"
#include "platform/core/event.h"

class PlayerStats;

class OpponentAccuracyController : public ShootAccuracyController {
public:
    static constexpr int LUCKY_NUMBER_END = 100;
    // Perfect when an engine random value in [0, 1] is above this.
    static constexpr float PERFECT_THRESHOLD = 0.65f;

    [[nodiscard]] bool IsNextShootFail(int shotIndex) override;
    [[nodiscard]] bool IsNextShootPerfect() override;

    void UpdateSuccessList();
    [[nodiscard]] const std::vector<int>& GetSuccessShotsIndex() const { return _successNumbers; }

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    // The stats of the player on the same object.
    PlayerStats* _playerStats = nullptr;
    std::vector<int> _successNumbers;
    cv::ScopedSubscription _levelStart;
};
