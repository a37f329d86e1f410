/*
 * Maps each reward type to its fixed name through one switch.
 */
#include "game/services/RewardType.h"

std::string_view RewardTypeName(RewardType type) {
    // There is no default label, so compilers can warn when a new member lacks its case.
    switch (type) {
        case RewardType::None:
            return "None";
        case RewardType::ExtraLife:
            return "ExtraLife";
        case RewardType::SpecialCall:
            return "SpecialCall";
        case RewardType::IncomeUpgrade:
            return "IncomeUpgrade";
        case RewardType::StaminaUpgrade:
            return "StaminaUpgrade";
        case RewardType::AccuracyUpgrade:
            return "AccuracyUpgrade";
        case RewardType::Upgrader:
            return "Upgrader";
        case RewardType::DynamicBar:
            return "DynamicBar";
    }
    // Reached only by a value cast from outside the enumeration, such as 8.
    return "None";
}
