#pragma once
// The training environments the environment changer rotates through, in order.
#include <vector>

#include "game/game_flow/EnvironemtSets.h"

class EnvironmentSetHolder {
public:
    std::vector<EnvironemtSets> UserAndCamTransformSets;
};
