#pragma once
// The category scale of players: five steps in each of four groups, Rookie1 = 1 up to Legend5 = 20.
// There is no member 0. The player statistics keep the value as a plain int (PlayerStats), so a
// stored or reported category stays that number.
#include <cstdint>
#include <optional>
#include <string_view>

enum class PlayerCategory : std::int32_t {
    Rookie1 = 1,
    Rookie2 = 2,
    Rookie3 = 3,
    Rookie4 = 4,
    Rookie5 = 5,
    Regular1 = 6,
    Regular2 = 7,
    Regular3 = 8,
    Regular4 = 9,
    Regular5 = 10,
    Pro1 = 11,
    Pro2 = 12,
    Pro3 = 13,
    Pro4 = 14,
    Pro5 = 15,
    Legend1 = 16,
    Legend2 = 17,
    Legend3 = 18,
    Legend4 = 19,
    Legend5 = 20,
};

inline constexpr int PLAYER_CATEGORY_MIN = 1;
inline constexpr int PLAYER_CATEGORY_MAX = 20;

// The member's name as written above ("Rookie1"); empty for a value outside the scale.
[[nodiscard]] std::string_view PlayerCategoryName(PlayerCategory category);
// The member of that value, or none outside 1 ... 20.
[[nodiscard]] std::optional<PlayerCategory> PlayerCategoryFromInt(int value);
[[nodiscard]] constexpr int ToInt(PlayerCategory category) {
    return static_cast<int>(category);
}
