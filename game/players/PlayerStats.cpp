#include "game/players/PlayerStats.h"

#include <algorithm>
#include <cmath>

int PlayerStats::GetPlayerFG() const {
    if (!(ShootCount > 0.0f)) return 0;
    const float percent = static_cast<float>(MatchPoint) / (ShootCount * 3.0f) * 100.0f;
    // nearbyint rounds halves to even in the default rounding mode.
    return std::min(static_cast<int>(std::nearbyint(percent)), 100);
}
