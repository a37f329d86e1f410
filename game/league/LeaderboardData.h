#pragma once
// The leaderboard's rank bands, from the top rank down, and the look-ups by rank.
//
// Band walk: subtract each band's CellCount from the rank in list order; the first band after
// whose subtraction nothing is left (0 or less) is the rank's band. Ranks past the last band have
// none: they read Rookie1 and Blue.
#include <string>
#include <vector>

#include "game/league/LeaderboardCategoryStat.h"

class LeaderboardData {
public:
    std::vector<LeaderboardCategoryStat> LeaderboardCategories;

    // The band of `rank`, or null past the last band.
    [[nodiscard]] const LeaderboardCategoryStat* BandOf(int rank) const;

    // All three the band walk's category (Rookie1 past the last band). The user's category reads
    // GetPlayerCategory with the rank less one (ScrollerController::GetPlayerCategory).
    [[nodiscard]] PlayerCategory GetCategoryByRank(int rank) const;
    [[nodiscard]] PlayerCategory GetPlayerCategory(int index) const;
    [[nodiscard]] PlayerCategory GetOpponentCategory(int rank) const;
    // The colour of the band's category group: regulars green, pros purple, legends yellow, every
    // other category blue; blue past the last band.
    [[nodiscard]] CellColor GetColorByRank(int rank) const;
    // The row sprite of the first band with that colour, or of the last band when none has it
    // (empty without bands).
    [[nodiscard]] const std::string& GetSpriteByCellColor(CellColor color) const;
    // Ranks all bands cover together.
    [[nodiscard]] int CoveredRanks() const;

    // Authoring aid: inserts a copy of band `indexToDuplicate` right after it; an index outside
    // the list does nothing.
    void DuplicateData(int indexToDuplicate);
};
