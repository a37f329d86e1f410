#pragma once
// The stamina track: its value is the user's stamina capacity (seconds of holding at full
// stamina); the label shows one decimal ("50.0").
#include <string>
#include <string_view>

#include "game/progression/UpgradeButtonModeManager.h"
#include "game/progression/Upgrader.h"
#include "game/services/RewardType.h"

class StaminaUpgrader : public Upgrader<float, StaminaUpgrader> {
public:
    // The track's traits (UpgradeTrack.h).
    static constexpr std::string_view PREF_KEY = "Stamina";
    static constexpr std::string_view REWARDED_PREF = UpgradeButtonModeManager::STAMINA_PREF;
    static constexpr RewardType REWARD_TYPE = RewardType::StaminaUpgrade;

    // 50 at the first level's yield up to 100 at the last level's, clamped, rounded half to even.
    [[nodiscard]] int GetPercent(float yield) const;
    [[nodiscard]] int GetPercentOfStamina() const { return GetPercent(GetLastBoughtProduct().yield); }
    // The current yield over the first level's.
    [[nodiscard]] float GetRatedStamina() const;
    // (last - current) / (last - first).
    [[nodiscard]] static float GetCurrentT(float currentProductYield, float lastProductYield,
                                           float firstProductYield);

    void Upgrade(bool isRewarded) override;
    void SetYieldField(const Product<float>& /*product*/) override { SetProp(); }
    // The generated list: 300 levels, price 100 + 60 k, yield 50 + 250 k / 350.
    void Test();

protected:
    void SetProp() override;
    [[nodiscard]] std::string FormatYield(const float& yield) const override;
    void awake() override;
};
