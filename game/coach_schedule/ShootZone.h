#pragma once
// One zone of the coach schedule: its places to shoot from, what a basket is worth, how hard the
// shot is and how many baskets finish it. The basket counter is one for all zones (static), kept
// in the store and reset at every zone change.
#include <string>
#include <vector>

#include "game/coach_schedule/ShootBarProperties.h"
#include "platform/core/curve.h"

class ShootSubZone;

class ShootZone {
public:
    static constexpr const char* SUB_ZONE_INDEX_PREF = "current_sub_zone";
    static constexpr const char* SHOOT_COUNT_PREF = "shoot_count_pref";

    std::vector<ShootSubZone*> m_subZones;  // at least one
    int m_pointPerShootOnZone = 3;          // match points of one basket while the zone is current
    std::string m_zoneName;
    ShootBarProperties m_shootBarProperties;
    cv::AnimationCurve m_ballYCurve;  // height above the straight line, over the flight's 0..1
    int m_shootCountToPassZone = 0;   // authored; replaced from the remote schedule at run time
    float m_accuracyEffect = 1.0f;    // factor on the user's accuracy

    const cv::AnimationCurve& BallYCurve() const { return m_ballYCurve; }
    int ShootCountToPassZone() const { return m_shootCountToPassZone; }
    float AccuracyEffect() const { return m_accuracyEffect; }
    const ShootBarProperties& GetZoneBarProperties() const { return m_shootBarProperties; }
    const std::string& GetZoneName() const { return m_zoneName; }
    int GetPointPerShoot() const { return m_pointPerShootOnZone; }
    void SetShootCount(int count) { m_shootCountToPassZone = count; }

    // The shared basket counter.
    static void IncreaseShootCount();
    [[nodiscard]] static int GetShootCountOfShootZone();
    static void ResetShootCount();
    [[nodiscard]] bool IsZoneCompletelyFinish() const;

    [[nodiscard]] static int GetCurrentSubZoneIndex();
    static void SaveSubZoneIndex(int index);
    // The stored sub-zone; the first one (with an error line) when the stored index is not one of
    // this zone's. Null only for a zone without sub-zones.
    [[nodiscard]] ShootSubZone* GetCurrentSubZone() const;
    // Sub-zone 0 when `enable` is set, else one chosen uniformly at random. `max` has no effect.
    [[nodiscard]] ShootSubZone* GetRandomSubZone(int max, bool enable) const;
};
