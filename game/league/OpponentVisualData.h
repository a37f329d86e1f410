#pragma once
// The portrait and looks of one opponent, by opponent id.
#include <string>

#include "game/league/OpponentVisual.h"

struct OpponentVisualData {
    int id = 0;
    // Sprite name of the portrait.
    std::string sprite;
    OpponentVisual visual;
};
