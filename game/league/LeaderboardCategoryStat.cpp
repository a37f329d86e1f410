/*
 * Maps a band's CellColor to a fixed RGBA display colour with full opacity.
 */
#include "game/league/LeaderboardCategoryStat.h"

glm::vec4 LeaderboardCategoryStat::GetColor() const {
    switch (CellColor) {
        case CellColor::Yellow:
            return {0.93f, 1.0f, 0.35f, 1.0f};
        case CellColor::Purple:
            return {0.8f, 0.77f, 1.0f, 1.0f};
        case CellColor::Green:
            return {0.21f, 1.0f, 0.55f, 1.0f};
        // Leaves the switch so that blue and values outside the enumeration share the final
        // return.
        case CellColor::Blue:
            break;
    }
    return {0.38f, 0.89f, 1.0f, 1.0f};
}
