/*
 * Keeps one integer per track in the store, written by StoreFlag and tested by IsArmed. The named
 * methods and the header's templates both go through these two, so equal keys share one flag.
 */
#include "game/progression/UpgradeButtonModeManager.h"

#include "platform/store/store.h"

bool UpgradeButtonModeManager::IsArmed(std::string_view key) {
    return cv::Store::current().get_int(key, 0) == 1;
}

void UpgradeButtonModeManager::StoreFlag(std::string_view key, bool state) {
    // Disarming writes 0 and leaves the key in place; IsArmed reads that like a missing key.
    cv::Store::current().set_int(key, state ? 1 : 0);
}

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
    StoreFlag(ACCURACY_PREF, state);
}
void UpgradeButtonModeManager::UpdateRewardedModeIncome(bool state) {
    StoreFlag(INCOME_PREF, state);
}
void UpgradeButtonModeManager::UpdateRewardedModeStamina(bool state) {
    StoreFlag(STAMINA_PREF, state);
}
