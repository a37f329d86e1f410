/*
 * Feeds the configured stamina list to the shared upgrade logic and derives the figures shown for
 * it: the label, a percentage and a ratio to the first level. The list is set before the base
 * class wakes, and the label is rewritten after each upgrade.
 */
#include "game/progression/StaminaUpgrader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/game_flow/GameManager.h"
#include "game/progression/PropHolder.h"
#include "game/progression/UpgradeConfigSo.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

void StaminaUpgrader::awake() {
    if (const ::UpgradeConfigSo* config =
            GameManager::Instance ? GameManager::Instance->UpgradeConfigSo : nullptr) {
        Products = config->GetStamina();
    } else {
        cv::log::error("StaminaUpgrader on '{}' finds no upgrade configuration on the game manager",
                       object().name());
    }
    Upgrader::awake();
}

void StaminaUpgrader::Upgrade(bool isRewarded) {
    Upgrader::Upgrade(isRewarded);
    SetProp();
}

void StaminaUpgrader::SetProp() {
    if (PropHolder) PropHolder->SetPropText(FormatYield(GetLastBoughtProduct().yield));
}

// 52.25 becomes 522.5, then 523, and shows as "52.3"; the format alone would give "52.2".
std::string StaminaUpgrader::FormatYield(const float& yield) const {
    // "#0.0": one decimal, a half rounded away from zero.
    return fmt::format("{:.1f}", std::round(static_cast<double>(yield) * 10.0) / 10.0);
}

int StaminaUpgrader::GetPercent(float yield) const {
    const double first = GetFirstProduct().yield;
    const double last = Products.empty() ? first : static_cast<double>(Products.back().yield);
    double t = 0.0;
    if (last != first) {
        // With yields from 50 to 300, a yield of 112.5 gives t = 1 - 187.5 / 250 = 0.25, then
        // 62.5, which rounds to 62.
        t = 1.0 - (last - yield) / (last - first);
    } else {
        t = yield >= last ? 1.0 : 0.0;  // a one-level list: there is no scale, only the ends
    }
    // NaN fails every ordered comparison, so a plain t < 0.0 would let it reach the int cast.
    if (!(t >= 0.0)) t = 0.0;  // NaN too
    t = std::min(t, 1.0);
    return static_cast<int>(std::nearbyint(50.0 + 50.0 * t));  // half to even
}

float StaminaUpgrader::GetRatedStamina() const {
    const float first = GetFirstProduct().yield;
    // A first yield of 0 cannot be a divisor and counts as no change.
    return first != 0.0f ? GetLastBoughtProduct().yield / first : 1.0f;
}

float StaminaUpgrader::GetCurrentT(float currentProductYield, float lastProductYield,
                                   float firstProductYield) {
    // Runs opposite to t in GetPercent: 1 at the first level, 0 at the last.
    return (lastProductYield - currentProductYield) / (lastProductYield - firstProductYield);
}

void StaminaUpgrader::Test() {
    Products.clear();
    for (int k = 0; k < 300; ++k)
        Products.push_back({100 + 60 * k, 50.0f + 250.0f * static_cast<float>(k) / 350.0f});
}
