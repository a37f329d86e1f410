#pragma once
// The coach schedule: the ordered zones of training, which one is current, the basket targets
// from the remote schedule, and the move to the next zone (a completed level) when a zone's target
// is reached. Progress lives in the store ("zone_index", "zone_loop_index", "shoot_count_pref",
// "current_sub_zone") and survives restarts.
//
// Remote tuning, read when the manager is created: ENABLE_ZONE_SYSTEM pins training to zone
// _defaultZoneIndex and its first sub-zone; COACH_SCHEDULE gives the targets (see
// SetZoneShootCountFromRemote); ZONE_MULTIPLIER scales them once the schedule list is used up.
#include <optional>
#include <string_view>
#include <vector>

#include "game/presentation/Singleton.h"
#include "platform/core/event.h"

class ShootZone;

class ShootZoneManager : public Singleton<ShootZoneManager> {
public:
    static constexpr const char* ZONE_INDEX_PREF = "zone_index";
    static constexpr const char* ZONE_LOOP_INDEX_PREF = "zone_loop_index";
    static constexpr std::string_view DEFAULT_COACH_SCHEDULE = "30,80,20,5";
    static constexpr float DEFAULT_MULTIPLIER = 1.5f;
    static constexpr std::string_view LOG_ORIGIN = "[COACH_SCHEDULE]";

    // After every zone change, once the new zone is current and placed.
    inline static cv::Event<> ZoneChanged;
    // When a sub-zone's camera move has arrived.
    inline static cv::Event<> ZoneTransformationCompleted;

    std::vector<ShootZone*> m_shootZones;  // authored, in schedule order
    int _defaultZoneIndex = 1;             // the zone training keeps to while pinned

    // The current zone; null only when no zone is authored.
    [[nodiscard]] ShootZone* GetCurrentShootZone() const;
    // _defaultZoneIndex while pinned, else "zone_index"; an index outside the schedule reads as 0
    // (with one error line per bad value).
    [[nodiscard]] int GetCurrentShootZoneIndex() const;
    // The zone after the current one, the first after the last.
    [[nodiscard]] ShootZone* GetNextShootZone() const;
    [[nodiscard]] int GetCurrentZoneLoopIndex() const;

    // After each training basket, once ShootZone::IncreaseShootCount() has counted it.
    void UpdateZone();
    // Camera, user and meter to the current zone's stored sub-zone (training).
    void LoadLastZone(bool loadOpponent);
    // A match's placement: a random sub-zone of the current zone; the opponent moves only during
    // the first pass through the schedule.
    void LoadUnlockedRandomZone(bool loadOpponent);
    void LoadZoneRandomly(bool loadOpponent);

    void SetNewZone();
    [[nodiscard]] bool IsAllZoneFinished() const;
    void IncreaseShootZoneIndex();
    void ResetZoneIndexPref();
    void IncreaseZoneLoopIndex();
    // Basket targets from COACH_SCHEDULE: groups of integers joined by ',' and separated by ';'.
    // Loop L uses group L mod n, scaled by _multiplier^L once L + 1 > n; value i sets zone i's
    // target, truncated. Blank text leaves the targets; a value that is not a whole number of at
    // least 1 leaves its zone's target (error line); values beyond the zones are unused (error line).
    void SetZoneShootCountFromRemote();
    static void OnZoneChanged() { ZoneChanged.raise(); }
    static void OnZoneTransformationCompleted() { ZoneTransformationCompleted.raise(); }

    bool IsActiveBasedOnRemote() const { return _isActiveBasedOnRemote; }
    float Multiplier() const { return _multiplier; }

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    bool _isActiveBasedOnRemote = false;
    float _multiplier = DEFAULT_MULTIPLIER;
    cv::ScopedSubscription _zoneChanged;
    mutable std::optional<int> _reportedBadZoneIndex;
};
