#pragma once
// A named camera view (versus, match intro, the environments' views), moved to by CameraManager.
#include <string>

#include "game/game_flow/CameraDataHolder.h"

class CameraSection {
public:
    std::string name;
    CameraDataHolder cameraDataHolder;
};
