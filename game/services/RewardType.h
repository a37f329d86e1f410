#pragma once
// What a rewarded video is for; the member name is what analytics hears.
#include <cstdint>
#include <string_view>

enum class RewardType : std::int32_t {
    None = 0,
    ExtraLife = 1,
    SpecialCall = 2,
    IncomeUpgrade = 3,
    StaminaUpgrade = 4,
    AccuracyUpgrade = 5,
    Upgrader = 6,
    DynamicBar = 7,
};

// The member name ("DynamicBar"); a value outside the list reads "None".
std::string_view RewardTypeName(RewardType type);
