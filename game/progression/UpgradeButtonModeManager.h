#pragma once
// The rewarded-upgrade flag of each track in the store: 1 = armed (a free level may be offered
// for a rewarded video), anything else or missing = not armed.
#include <typeinfo>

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

    // By track class (typeid(StaminaUpgrader) ...); false / nothing stored for any other class.
    [[nodiscard]] static bool IsUpgradeRewarded(const std::type_info& type);
    static void UpdateRewardedMode(bool state, const std::type_info& type);
};
