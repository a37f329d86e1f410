#pragma once
// The accuracy track: its value is the user's shot accuracy in percent.
#include <string_view>

#include "game/progression/UpgradeButtonModeManager.h"
#include "game/progression/Upgrader.h"
#include "game/services/RewardType.h"

class AccuracyUpgrader : public Upgrader<int, AccuracyUpgrader> {
public:
    // The track's traits (UpgradeTrack.h).
    static constexpr std::string_view PREF_KEY = "Accuracy";
    static constexpr std::string_view REWARDED_PREF = UpgradeButtonModeManager::ACCURACY_PREF;
    static constexpr RewardType REWARD_TYPE = RewardType::AccuracyUpgrade;

    // The current yield as it is.
    [[nodiscard]] int GetPercent() const { return GetLastBoughtProduct().yield; }
    // Every price joined by ';', to the log.
    void ReadPriceList() const;

    void Upgrade(bool isRewarded) override;
    void SetYieldField(const Product<int>& /*product*/) override { SetProp(); }
    // The generated list: 250 levels, price 100 + 75 k, yield 49 + k.
    void Test();

protected:
    void SetProp() override;
    void awake() override;
};
