/*
 * Feeds the income price list from the game manager's configuration into the shared upgrade logic
 * and keeps the figure on screen in step with the last level bought.
 */
#include "game/progression/IncomeUpgrader.h"

#include "game/game_flow/GameManager.h"
#include "game/progression/PropHolder.h"
#include "game/progression/UpgradeConfigSo.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

void IncomeUpgrader::awake() {
    if (const ::UpgradeConfigSo* config =
            GameManager::Instance ? GameManager::Instance->UpgradeConfigSo : nullptr) {
        // Must come before the base awake(), which would otherwise start without the configured
        // levels.
        Products = config->GetIncome();
    } else {
        cv::log::error("IncomeUpgrader on '{}' finds no upgrade configuration on the game manager",
                       object().name());
    }
    Upgrader::awake();
}

void IncomeUpgrader::Upgrade(bool isRewarded) {
    Upgrader::Upgrade(isRewarded);
    // The last bought level has changed, so the figure is written again.
    SetProp();
}

void IncomeUpgrader::SetProp() {
    if (PropHolder) PropHolder->SetPropText(GetLastBoughtProduct().yield);
}

void IncomeUpgrader::Test() {
    Products.clear();
    // Runs from price 50 with yield 10 to price 7015 with yield 209 at k = 199.
    for (int k = 0; k < 200; ++k) Products.push_back({50 + 35 * k, 10 + k});
}
