// The literal text of every key the game saves under. Players' saves hold these texts: a key whose
// text changes reads as missing, and the progress under it is lost. Each row names the constant in
// code and the text it must keep.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "game/coach_schedule/ShootSubZone.h"
#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/BraskGameManager.h"
#include "game/game_flow/EnvironmentChanger.h"
#include "game/league/Opponent.h"
#include "game/league/OpponentTeamManager.h"
#include "game/league/ScrollerController.h"
#include "game/league/TeamSelectionManager.h"
#include "game/players/UserTotalPointDataStore.h"
#include "game/presentation/SettingsType.h"
#include "game/progression/AccuracyUpgrader.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/IncomeUpgrader.h"
#include "game/progression/StaminaUpgrader.h"
#include "game/progression/SuccessCanvasController.h"
#include "game/progression/UpgradeButtonModeManager.h"
#include "game/progression/UpgradeCanvasController.h"
#include "game/services/AdUtility.h"

namespace {

// Holds a table that pairs each save key, as the game's code supplies it, with the literal text it
// must have, and runs two checks over it. One compares every key with its text, the other looks
// for two rows with the same key. The key is taken from the code while the text is typed out by
// hand; filling the text from the same constant would make the first check pass whatever the key
// became. The constant's name serves only to point at the row in a failure message.
struct SavedKey {
    const char* constant;
    std::string key;
    const char* text;
};

// This key is put together at run time from the opponent's id, so there is no constant to list.
// Setting the id on a default Opponent is enough to get it.
std::string DefeatedKeyOf(int id) {
    Opponent opponent;
    opponent.id = id;
    return opponent.DefeatedKey();
}

// A new key needs a row here, or neither test sees it. The opponents' key appears twice, as the
// bare prefix and as the full key for id 17, so a change to the prefix or to the way the id is
// joined to it both show up. A std::string_view does not turn into a std::string by itself, so a
// constant of that type needs the explicit std::string(...).
const SavedKey kSavedKeys[] = {
    {"BraskGameManager::LevelSaveString", BraskGameManager::LevelSaveString, "level"},
    {"ShootZoneManager::ZONE_INDEX_PREF", ShootZoneManager::ZONE_INDEX_PREF, "zone_index"},
    {"ShootZoneManager::ZONE_LOOP_INDEX_PREF", ShootZoneManager::ZONE_LOOP_INDEX_PREF, "zone_loop_index"},
    {"ShootZone::SHOOT_COUNT_PREF", ShootZone::SHOOT_COUNT_PREF, "shoot_count_pref"},
    {"ShootZone::SUB_ZONE_INDEX_PREF", ShootZone::SUB_ZONE_INDEX_PREF, "current_sub_zone"},
    {"ShootSubZone::SUB_ZONE_SHOOT_COUNT_PREF", ShootSubZone::SUB_ZONE_SHOOT_COUNT_PREF,
     "sub_zone_shoot_count"},
    {"EnvironmentChanger::CURRENT_ENV_PREF", EnvironmentChanger::CURRENT_ENV_PREF, "current_env_index"},
    {"EnvironmentChanger::MATCH_COUNT", EnvironmentChanger::MATCH_COUNT, "match_count"},
    {"OpponentTeamManager::DefeatedPrefKey", std::string(OpponentTeamManager::DefeatedPrefKey),
     "Defeated_OpponentId_"},
    {"Opponent::DefeatedKey() of id 17", DefeatedKeyOf(17), "Defeated_OpponentId_17"},
    {"UserTotalPointDataStore::TOTAL_PTS_PREF_KEY", UserTotalPointDataStore::TOTAL_PTS_PREF_KEY, "TotalPts"},
    {"CurrencyManager::_moneyAmountPref", CurrencyManager::_moneyAmountPref, "Money"},
    {"StaminaUpgrader::PREF_KEY", std::string(StaminaUpgrader::PREF_KEY), "Stamina"},
    {"IncomeUpgrader::PREF_KEY", std::string(IncomeUpgrader::PREF_KEY), "Income"},
    {"AccuracyUpgrader::PREF_KEY", std::string(AccuracyUpgrader::PREF_KEY), "Accuracy"},
    {"UpgradeButtonModeManager::STAMINA_PREF", UpgradeButtonModeManager::STAMINA_PREF,
     "is_upgrade_rewarded_stamina"},
    {"UpgradeButtonModeManager::INCOME_PREF", UpgradeButtonModeManager::INCOME_PREF,
     "is_upgrade_rewarded_income"},
    {"UpgradeButtonModeManager::ACCURACY_PREF", UpgradeButtonModeManager::ACCURACY_PREF,
     "is_upgrade_rewarded_accuracy"},
    {"UpgradeCanvasController::UPGRADE_COUNT_PREF", UpgradeCanvasController::UPGRADE_COUNT_PREF,
     "upgradeCount"},
    {"SettingsTypeKey(SettingsType::Sound)", std::string(SettingsTypeKey(SettingsType::Sound)), "Sound"},
    {"SettingsTypeKey(SettingsType::Music)", std::string(SettingsTypeKey(SettingsType::Music)), "Music"},
    {"SettingsTypeKey(SettingsType::Haptic)", std::string(SettingsTypeKey(SettingsType::Haptic)), "Haptic"},
    {"AdUtility::FREE_REWARDED_PREF", AdUtility::FREE_REWARDED_PREF, "FreeRewarded"},
    {"TeamSelectionManager::SelectedTeamPrefKey", std::string(TeamSelectionManager::SelectedTeamPrefKey),
     "selected_team"},
    {"TeamSelectionManager::TransferOfferCounterPrefKey",
     std::string(TeamSelectionManager::TransferOfferCounterPrefKey), "offer_counter"},
    {"ScrollerController::PlayerLastIndexPref", std::string(ScrollerController::PlayerLastIndexPref),
     "Player_Last_Index"},
    {"SuccessCanvasController::FIRST_WIN_PREF", SuccessCanvasController::FIRST_WIN_PREF, "first_win"},
};

TEST(SavedKeys, KeepTheirTextsForExistingSaves) {
    // A std::string compared with a const char* compares characters, not addresses, and case
    // counts: "Level" would not match "level". EXPECT lets the loop go on, so one run reports
    // every changed key.
    for (const SavedKey& k : kSavedKeys) EXPECT_EQ(k.key, k.text) << k.constant;
}

// Two features under one key would overwrite each other's progress.
TEST(SavedKeys, AreAllDifferent) {
    // The views point into the key strings of kSavedKeys, which outlive the set. Looping over
    // copies of the rows instead of references would leave them dangling.
    std::set<std::string_view> seen;
    // insert() reports false in second when the key is already there, so the later row of a pair
    // is the one named. Only whole keys are compared; a key that merely begins with another one
    // passes.
    for (const SavedKey& k : kSavedKeys)
        EXPECT_TRUE(seen.insert(k.key).second) << k.constant << ": " << k.key;
}

}  // namespace
