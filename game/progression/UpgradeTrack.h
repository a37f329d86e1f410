#pragma once
// The traits of an upgrade track: what each concrete track (StaminaUpgrader ...) names about
// itself as static constants, so that the generic code reads them at compile time instead of
// asking which track class it is.
//   PREF_KEY       the store key of the last bought level ("Stamina")
//   REWARDED_PREF  the store key of its rewarded flag ("is_upgrade_rewarded_stamina")
//   REWARD_TYPE    what its rewarded video is for, as analytics hears it
// Upgrader checks them with a static_assert each, when a track is made.
#include <concepts>
#include <string_view>

#include "game/services/RewardType.h"

template <typename T>
concept HasUpgradePrefKey = requires {
    { T::PREF_KEY } -> std::convertible_to<std::string_view>;
};

template <typename T>
concept HasRewardedPref = requires {
    { T::REWARDED_PREF } -> std::convertible_to<std::string_view>;
};

template <typename T>
concept HasUpgradeRewardType = requires {
    { T::REWARD_TYPE } -> std::convertible_to<RewardType>;
};

template <typename T>
concept UpgradeTrack = HasUpgradePrefKey<T> && HasRewardedPref<T> && HasUpgradeRewardType<T>;
