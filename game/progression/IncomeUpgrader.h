#pragma once
// The income track: its value is the money a training basket pays (doubled when perfect).
#include <string_view>

#include "game/progression/Upgrader.h"

class IncomeUpgrader : public Upgrader<int, IncomeUpgrader> {
public:
    static constexpr std::string_view PREF_KEY = "Income";

    [[nodiscard]] std::string_view UPGRADE_PREF_KEY() const override { return PREF_KEY; }

    void Upgrade(bool isRewarded) override;
    void SetYieldField(const Product<int>& /*product*/) override { SetProp(); }
    // The generated list: 200 levels, price 50 + 35 k, yield 10 + k.
    void Test();

protected:
    void SetProp() override;
    void awake() override;
};
