#pragma once
// The rewarded-upgrade flag of each track in the store: 1 = armed (a free level may be offered
// for a rewarded video), anything else or missing = not armed.
#include <string_view>

#include "game/progression/UpgradeTrack.h"

class UpgradeButtonModeManager {
public:
    static constexpr const char* ACCURACY_PREF = "is_upgrade_rewarded_accuracy";
    static constexpr const char* INCOME_PREF = "is_upgrade_rewarded_income";
    static constexpr const char* STAMINA_PREF = "is_upgrade_rewarded_stamina";

    [[nodiscard]] static bool IsUpgradeRewardedStamina();
    [[nodiscard]] static bool IsUpgradeRewardedAccuracy();
    [[nodiscard]] static bool IsUpgradeRewardedIncome();
    static void UpdateRewardedModeAccuracy(bool state);
    static void UpdateRewardedModeIncome(bool state);
    static void UpdateRewardedModeStamina(bool state);

    // By track class, under the track's REWARDED_PREF: IsUpgradeRewarded<StaminaUpgrader>().
    template <typename Track>
    [[nodiscard]] static bool IsUpgradeRewarded() {
        static_assert(HasRewardedPref<Track>, "a rewarded flag belongs to an upgrade track: REWARDED_PREF");
        return IsArmed(Track::REWARDED_PREF);
    }
    template <typename Track>
    static void UpdateRewardedMode(bool state) {
        static_assert(HasRewardedPref<Track>, "a rewarded flag belongs to an upgrade track: REWARDED_PREF");
        StoreFlag(Track::REWARDED_PREF, state);
    }

private:
    [[nodiscard]] static bool IsArmed(std::string_view key);
    static void StoreFlag(std::string_view key, bool state);
};
