#pragma once
// The stamina track: its value is the user's stamina capacity (seconds of holding at full
// stamina); the label shows one decimal ("50.0").
#include <string_view>

#include "game/progression/Upgrader.h"

class StaminaUpgrader : public Upgrader<float, StaminaUpgrader> {
public:
    static constexpr std::string_view PREF_KEY = "Stamina";

    [[nodiscard]] std::string_view UPGRADE_PREF_KEY() const override { return PREF_KEY; }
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
    void awake() override;
};
