#pragma once
// One place to shoot from inside a zone: where the camera, the user, the user's shoot meter and
// (in matches) the opponent stand.
#include <string>
#include <vector>

#include "game/game_flow/DataHolder.h"
#include "platform/tween/tween.h"

class ShootSubZone {
public:
    static constexpr const char* SUB_ZONE_SHOOT_COUNT_PREF = "sub_zone_shoot_count";
    // The camera's move to a sub-zone, seconds.
    static constexpr float CAMERA_MOVE_DURATION = 0.5f;

    ShootSubZone() = default;
    ~ShootSubZone();
    ShootSubZone(const ShootSubZone&) = delete;
    ShootSubZone& operator=(const ShootSubZone&) = delete;

    std::string m_name;
    // Baskets to pass this sub-zone, by schedule loop.
    std::vector<int> m_shootCountsToPass;
    DataHolder m_camDataHolder;  // camera: local position under its holder, world Euler angles
    PlayerDataHolder m_playerDataHolder;
    DataHolder m_shootBarDataHolder;
    PlayerDataHolder m_opponentPlayerDataHolder;  // used in matches

    // Moves the camera here over half a second (raising ShootZoneManager::ZoneTransformationCompleted
    // on arrival) and puts the user, its meter and, if asked, the opponent here at once. Does
    // nothing while the versus screen is up.
    void LoadSubZoneDatas(bool loadOpponent);

    // The sub-zone's own progress; the game flow does not use it.
    int GetShootCountToPassNextSubZone() const;
    bool IsSubZoneFinish() const;
    static int GetCurrentSubZoneShootCount();

    // Authoring aid: takes the four placements from where everything stands now.
    void ReadSubZoneDataHolders();

    const cv::Sequence& CameraTransition() const { return _cameraTransitionSeq; }

private:
    cv::Sequence _cameraTransitionSeq;
};
