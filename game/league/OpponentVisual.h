#pragma once
// How an opponent looks: skin and hair colour.
#include "game/league/HairColor.h"
#include "game/league/SkinColor.h"

struct OpponentVisual {
    SkinColor skinColor = SkinColor::Null;
    HairColor hairColor = HairColor::Black;

    bool operator==(const OpponentVisual&) const = default;
};
