#pragma once
// One rank band of the leaderboard: how many consecutive ranks it covers, the category those
// ranks give a player and the look of their rows. The bands are authored, top band first
// (content/data/leaderboard.json).
#include <cstdint>
#include <glm/vec4.hpp>
#include <string>

#include "game/progression/PlayerCategory.h"

// The row colours of the leaderboard; the member value is what content files write.
enum class CellColor : std::int32_t {
    Yellow = 0,
    Purple = 1,
    Green = 2,
    Blue = 3,
};

struct LeaderboardCategoryStat {
    // Sprite names: the row background of this band, then three the leaderboard's logic never reads.
    std::string LeaderboardCellSprite;
    std::string LeaderboardBg;
    std::string LeadeerboardBg_2;
    std::string LeaderboardMask;
    ::PlayerCategory PlayerCategory = PlayerCategory::Rookie1;
    ::CellColor CellColor = CellColor::Blue;
    int CellCount = 0;

    // The band's display colour, by its CellColor (blue for any value outside the enumeration).
    [[nodiscard]] glm::vec4 GetColor() const;
};
