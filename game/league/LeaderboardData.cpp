/*
 * Answers rank questions from the authored list of bands. BandOf walks the list and the category
 * and colour look-ups build on its result, so the order of the bands and their CellCount values
 * decide every rank's outcome. Nothing is cached, so an edit to the list shows in the next
 * look-up.
 */
#include "game/league/LeaderboardData.h"

#include <iterator>

const LeaderboardCategoryStat* LeaderboardData::BandOf(int rank) const {
    int left = rank;
    for (const LeaderboardCategoryStat& band : LeaderboardCategories) {
        // With bands of 3 and 5, rank 3 leaves 0 and stays in the first; rank 4 leaves 1, then -4,
        // and lands in the second; rank 9 still has 1 left and gets null. Rank 0 falls into the
        // first band.
        left -= band.CellCount;
        if (left <= 0) return &band;
    }
    return nullptr;
}

PlayerCategory LeaderboardData::GetCategoryByRank(int rank) const {
    const LeaderboardCategoryStat* band = BandOf(rank);
    return band ? band->PlayerCategory : PlayerCategory::Rookie1;
}

PlayerCategory LeaderboardData::GetPlayerCategory(int index) const {
    return GetCategoryByRank(index);
}

PlayerCategory LeaderboardData::GetOpponentCategory(int rank) const {
    return GetCategoryByRank(rank);
}

// Decided by the band's category, not by its own CellColor field, so the two can differ if the
// data is authored that way.
CellColor LeaderboardData::GetColorByRank(int rank) const {
    const LeaderboardCategoryStat* band = BandOf(rank);
    if (!band) return CellColor::Blue;
    const int category = ToInt(band->PlayerCategory);
    if (category >= ToInt(PlayerCategory::Legend1) && category <= ToInt(PlayerCategory::Legend5))
        return CellColor::Yellow;
    if (category >= ToInt(PlayerCategory::Pro1) && category <= ToInt(PlayerCategory::Pro5))
        return CellColor::Purple;
    if (category >= ToInt(PlayerCategory::Regular1) && category <= ToInt(PlayerCategory::Regular5))
        return CellColor::Green;
    return CellColor::Blue;
}

const std::string& LeaderboardData::GetSpriteByCellColor(CellColor color) const {
    // Static because the function returns a reference, which must stay valid after the call when
    // there are no bands.
    static const std::string none;
    for (const LeaderboardCategoryStat& band : LeaderboardCategories) {
        if (band.CellColor == color) return band.LeaderboardCellSprite;
    }
    return LeaderboardCategories.empty() ? none : LeaderboardCategories.back().LeaderboardCellSprite;
}

int LeaderboardData::CoveredRanks() const {
    int total = 0;
    for (const LeaderboardCategoryStat& band : LeaderboardCategories) total += band.CellCount;
    return total;
}

void LeaderboardData::DuplicateData(int indexToDuplicate) {
    if (indexToDuplicate < 0 || indexToDuplicate >= static_cast<int>(LeaderboardCategories.size())) return;
    // Copied out by value first, so the element being inserted does not depend on the list while
    // insert shifts or reallocates it.
    const LeaderboardCategoryStat copy = LeaderboardCategories[static_cast<std::size_t>(indexToDuplicate)];
    LeaderboardCategories.insert(std::next(LeaderboardCategories.begin(), indexToDuplicate + 1), copy);
}
