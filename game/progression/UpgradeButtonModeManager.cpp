#include "game/progression/UpgradeButtonModeManager.h"

#include "game/progression/AccuracyUpgrader.h"
#include "game/progression/IncomeUpgrader.h"
#include "game/progression/StaminaUpgrader.h"
#include "platform/store/store.h"

namespace {

bool IsArmed(const char* key) {
    return cv::Store::current().get_int(key, 0) == 1;
}
void Store(const char* key, bool state) {
    cv::Store::current().set_int(key, state ? 1 : 0);
}

}  // namespace

bool UpgradeButtonModeManager::IsUpgradeRewardedStamina() {
    return IsArmed(STAMINA_PREF);
}
bool UpgradeButtonModeManager::IsUpgradeRewardedAccuracy() {
    return IsArmed(ACCURACY_PREF);
}
bool UpgradeButtonModeManager::IsUpgradeRewardedIncome() {
    return IsArmed(INCOME_PREF);
}
void UpgradeButtonModeManager::UpdateRewardedModeAccuracy(bool state) {
    Store(ACCURACY_PREF, state);
}
void UpgradeButtonModeManager::UpdateRewardedModeIncome(bool state) {
    Store(INCOME_PREF, state);
}
void UpgradeButtonModeManager::UpdateRewardedModeStamina(bool state) {
    Store(STAMINA_PREF, state);
}

bool UpgradeButtonModeManager::IsUpgradeRewarded(const std::type_info& type) {
    if (type == typeid(AccuracyUpgrader)) return IsUpgradeRewardedAccuracy();
    if (type == typeid(StaminaUpgrader)) return IsUpgradeRewardedStamina();
    if (type == typeid(IncomeUpgrader)) return IsUpgradeRewardedIncome();
    return false;
}

void UpgradeButtonModeManager::UpdateRewardedMode(bool state, const std::type_info& type) {
    if (type == typeid(AccuracyUpgrader)) {
        UpdateRewardedModeAccuracy(state);
    } else if (type == typeid(StaminaUpgrader)) {
        UpdateRewardedModeStamina(state);
    } else if (type == typeid(IncomeUpgrader)) {
        UpdateRewardedModeIncome(state);
    }
}
