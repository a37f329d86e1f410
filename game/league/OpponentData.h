#pragma once
// One opponent row of the leaderboard, generated when the leaderboard starts.
#include <string>

#include "game/league/LeaderboardCategoryStat.h"

struct OpponentData {
    int Rank = 0;  // 1 is the top
    std::string Name;
    int PlayerId = 0;  // Opponent::id
    int TeamId = 0;
    std::string TeamLogo;  // sprite name
    CellColor Color = CellColor::Blue;
};
