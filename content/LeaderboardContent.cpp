/*
 * Reads the leaderboard's bands and hands them on in file order. Each BandRecord checks itself
 * while it is being read and leaves a finished stat behind, and LeaderboardFile adds the rule that
 * there is at least one. The loader therefore only copies the stats out, with no checks of its
 * own.
 */
#include "content/LeaderboardContent.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/record.h"

namespace {

// The index becomes the CellColor value, so the order must match that enum: Green is cast from 2.
constexpr std::array<std::string_view, 4> COLOR_NAMES = {"Yellow", "Purple", "Green", "Blue"};

// Tries the values from the lowest to the highest, skipping those with no category. The match is
// exact, including case.
std::optional<PlayerCategory> CategoryNamed(std::string_view name) {
    for (int value = PLAYER_CATEGORY_MIN; value <= PLAYER_CATEGORY_MAX; ++value) {
        const std::optional<PlayerCategory> category = PlayerCategoryFromInt(value);
        if (category && PlayerCategoryName(*category) == name) return category;
    }
    return std::nullopt;
}

struct BandRecord {
    std::string category;
    std::string color;
    int count = 0;
    std::string cellSprite;

    // Filled only after the text members have passed their checks.
    LeaderboardCategoryStat stat;

    void read(cv::json::Reader& r) {
        r.member("category", category);
        r.member("color", color);
        r.member("count", count);
        r.member("cellSprite", cellSprite);
        if (!r.ok()) return;
        const std::optional<PlayerCategory> named = CategoryNamed(category);
        if (!named) return r.fail("category", "must name a category, Rookie1 ... Legend5");
        int colorValue = 0;
        // Stops at the matching index, or at the array's size of 4 when no name matches.
        while (colorValue < static_cast<int>(COLOR_NAMES.size()) && COLOR_NAMES[colorValue] != color)
            ++colorValue;
        if (colorValue == static_cast<int>(COLOR_NAMES.size()))
            return r.fail("color", "must be Yellow, Purple, Green or Blue");
        if (count < 1) return r.fail("count", "a band covers at least one rank");
        if (cellSprite.empty()) return r.fail("cellSprite", "every band needs its row sprite");
        stat.PlayerCategory = *named;
        stat.CellColor = static_cast<CellColor>(colorValue);
        stat.CellCount = count;
        stat.LeaderboardCellSprite = cellSprite;
        // The colour of a rank comes from its category's group; a band drawn in another would
        // show the sprite of the wrong colour.
        LeaderboardData one;
        // A trial list of this band alone: the count is at least 1, so rank 1 falls in it and
        // GetColorByRank answers with its group's colour. A legend band written as Blue gets
        // Yellow back and fails.
        one.LeaderboardCategories.push_back(stat);
        if (one.GetColorByRank(1) != stat.CellColor)
            return r.fail(
                "color",
                "must be its category group's colour (legends Yellow, pros Purple, regulars Green, rookies Blue)");
    }
};

struct LeaderboardFile {
    std::vector<BandRecord> bands;

    void read(cv::json::Reader& r) {
        r.member("bands", bands);
        // An earlier read failure is left as it is, not replaced by the complaint about an empty
        // list.
        if (r.ok() && bands.empty()) r.fail("bands", "at least one band is needed");
    }
};

}  // namespace

cv::Result<LeaderboardData> LoadLeaderboardContent(const std::filesystem::path& file) {
    const auto records = CV_TRY(cv::json::load_record<LeaderboardFile>(file));
    LeaderboardData data;
    for (const BandRecord& band : records.bands) data.LeaderboardCategories.push_back(band.stat);
    return data;
}
