#pragma once
// The user's shot answers: only a release inside the meter's green band can make, and then only
// when the shot's number (modulo 100) is one of the user's lucky numbers; only a release inside
// the perfect band is perfect.
//
// The lucky numbers are ShootAccuracy distinct numbers drawn out of 0 .. top - 1, where top is the
// highest accuracy the user can buy (the last product of the accuracy track; 100 without an
// upgrade configuration). They are drawn again on every level start and every upgrade, while
// enabled. The green band's height follows the accuracy and the zone: on first activation, on
// every upgrade and on every zone change.
//
// Upgrades: the stat setter updates ShootAccuracy on GameManager::OnStatsUpgraded, which is raised
// before OnUpgraded, so both handlers here read the new value.
#include <vector>

#include "game/shooting/ShootAccuracyController.h"
#include "platform/core/event.h"

class UserPlayer;

class UserAccuracyController : public ShootAccuracyController {
public:
    // The top of the lucky numbers when there is no upgrade configuration to ask.
    static constexpr int FALLBACK_TOP_ACCURACY = 100;

    [[nodiscard]] bool IsNextShootFail(int shotIndex) override;
    // Inside the perfect band: plays the meter's perfect effect and answers true.
    [[nodiscard]] bool IsNextShootPerfect() override;

    // Green band height: min(1, zone AccuracyEffect × ShootAccuracy / 100).
    void UpdateAccuracyBar();
    // Draws the lucky numbers afresh.
    void UpdateSuccessList();
    [[nodiscard]] const std::vector<int>& GetSuccessShotsIndex() const { return _successNumbers; }

    // The yield of the last accuracy product, or FALLBACK_TOP_ACCURACY.
    [[nodiscard]] static int GetTopAccuracy();

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void start() override { UpdateAccuracyBar(); }

private:
    [[nodiscard]] int ShootAccuracy() const;

    UserPlayer* _userPlayer = nullptr;
    std::vector<int> _successNumbers;
    cv::ScopedSubscription _levelStart;
    cv::ScopedSubscription _upgradedList;
    cv::ScopedSubscription _upgradedBar;
    cv::ScopedSubscription _zoneChanged;
};
