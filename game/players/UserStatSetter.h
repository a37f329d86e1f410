#pragma once
// Fills the user's PlayerStats from the upgrade tracks: ShootAccuracy, Stamina and InComePerShoot
// are the yields of the last bought accuracy, stamina and income levels, PointPerShoot the
// current zone's points per basket; PlayerCategory, once when created, is the leaderboard's
// category of the user's rank. Runs when the player is created and, while enabled, on every
// purchase through GameManager::OnStatsUpgraded, which is raised just before OnUpgraded: whatever
// reads the stats after an upgrade listens to OnUpgraded and sees them updated. The points per
// basket also follow every zone change, so a basket pays what its zone is worth at once.
//
// In a scene without the tracks (small fixtures) the authored stats stay as they are.
#include "platform/core/component.h"
#include "platform/core/event.h"

class PlayerStats;

class UserStatSetter : public cv::Component {
public:
    void UpdateStats();
    // PointPerShoot = the current zone's points (kept as they are without a schedule).
    void UpdatePointPerShoot();
    // The user's accuracy is at least the current opponent's and the opponent's stamina at most
    // the user's (false without stats or league).
    [[nodiscard]] bool IsPlayerStrongEnoughToMatch() const;

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    PlayerStats* _playerStats = nullptr;
    cv::ScopedSubscription _statsUpgraded;
    cv::ScopedSubscription _zoneChanged;
};
