#pragma once
// The income track: its value is the money a training basket pays (doubled when perfect).
#include <string_view>

#include "game/progression/UpgradeButtonModeManager.h"
#include "game/progression/Upgrader.h"
#include "game/services/RewardType.h"

class IncomeUpgrader : public Upgrader<int, IncomeUpgrader> {
public:
    // The track's traits (UpgradeTrack.h).
    static constexpr std::string_view PREF_KEY = "Income";
    static constexpr std::string_view REWARDED_PREF = UpgradeButtonModeManager::INCOME_PREF;
    static constexpr RewardType REWARD_TYPE = RewardType::IncomeUpgrade;

    void Upgrade(bool isRewarded) override;
    void SetYieldField(const Product<int>& /*product*/) override { SetProp(); }
    // The generated list: 200 levels, price 50 + 35 k, yield 10 + k.
    void Test();

protected:
    void SetProp() override;
    void awake() override;
};
