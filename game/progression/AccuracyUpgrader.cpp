/*
 * Supplies the accuracy product list to the shared Upgrader logic and shows the yield of the last
 * bought product.
 */
#include "game/progression/AccuracyUpgrader.h"

#include <string>

#include "game/game_flow/GameManager.h"
#include "game/progression/PropHolder.h"
#include "game/progression/UpgradeConfigSo.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

void AccuracyUpgrader::awake() {
    if (const ::UpgradeConfigSo* config =
            GameManager::Instance ? GameManager::Instance->UpgradeConfigSo : nullptr) {
        Products = config->GetAccuracy();
    } else {
        cv::log::error("AccuracyUpgrader on '{}' finds no upgrade configuration on the game manager",
                       object().name());
    }
    // Called after Products is filled, so the base start-up already has the list; without a
    // configuration it still runs.
    Upgrader::awake();
}

void AccuracyUpgrader::Upgrade(bool isRewarded) {
    Upgrader::Upgrade(isRewarded);
    // Follows the base call, so the figure is read once the upgrade has been handled.
    SetProp();
}

void AccuracyUpgrader::SetProp() {
    if (PropHolder) PropHolder->SetPropText(GetLastBoughtProduct().yield);
}

void AccuracyUpgrader::ReadPriceList() const {
    std::string prices;
    for (const Product<int>& p : Products) {
        if (!prices.empty()) prices += ';';
        prices += std::to_string(p.price);
    }
    cv::log::info("{}", prices);
}

void AccuracyUpgrader::Test() {
    Products.clear();
    // The first value runs from 100 to 18775 and the second from 49 to 298.
    for (int k = 0; k < 250; ++k) Products.push_back({100 + 75 * k, 49 + k});
}
