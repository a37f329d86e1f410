/*
 * Turns category numbers into names or enum members, checking the range before the lookup or cast.
 */
#include "game/progression/PlayerCategory.h"

#include <array>

namespace {

// Ordered by category value: index 0 is category 1 and index 19 is category 20, so a change to the
// enum's order must be repeated here.
constexpr std::array<std::string_view, PLAYER_CATEGORY_MAX> NAMES = {
    "Rookie1",  "Rookie2",  "Rookie3",  "Rookie4", "Rookie5", "Regular1", "Regular2",
    "Regular3", "Regular4", "Regular5", "Pro1",    "Pro2",    "Pro3",     "Pro4",
    "Pro5",     "Legend1",  "Legend2",  "Legend3", "Legend4", "Legend5",
};

}  // namespace

std::string_view PlayerCategoryName(PlayerCategory category) {
    const int value = ToInt(category);
    if (value < PLAYER_CATEGORY_MIN || value > PLAYER_CATEGORY_MAX) return {};
    return NAMES[static_cast<std::size_t>(value - PLAYER_CATEGORY_MIN)];
}

std::optional<PlayerCategory> PlayerCategoryFromInt(int value) {
    if (value < PLAYER_CATEGORY_MIN || value > PLAYER_CATEGORY_MAX) return std::nullopt;
    return static_cast<PlayerCategory>(value);
}
