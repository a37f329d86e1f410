#pragma once
// One training environment: the court's surface, where the user stands with its shoot meter, and
// the camera's view of it.
#include <memory>

#include "game/game_flow/DataHolder.h"
#include "platform/core/material.h"

class CameraSection;

struct EnvironemtSets {
    PlayerDataHolder playerDataHolder;  // the user's placement
    const CameraSection* cameraSection = nullptr;
    DataHolder shootBarDataHolder;  // the user's shoot meter
    std::shared_ptr<cv::Material> courtMaterial;

    // Court material, user, meter and camera to this environment.
    void LoadEnvironment() const;
    // Authoring aid: takes the two placements from where the user and its meter stand now.
    void ReadEnvironment();
};
