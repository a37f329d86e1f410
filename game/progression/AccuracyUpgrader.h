#pragma once
// The accuracy track: its value is the user's shot accuracy in percent.
#include <string_view>

#include "game/progression/Upgrader.h"

class AccuracyUpgrader : public Upgrader<int, AccuracyUpgrader> {
public:
    static constexpr std::string_view PREF_KEY = "Accuracy";

    [[nodiscard]] std::string_view UPGRADE_PREF_KEY() const override { return PREF_KEY; }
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
