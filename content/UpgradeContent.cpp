/*
 * Computes the three upgrade lists from straight-line formulas, one entry per level counted from k
 * = 0.
 */
#include "content/UpgradeContent.h"

namespace {

constexpr int STAMINA_LEVELS = 300;
constexpr int INCOME_LEVELS = 200;
// Accuracy is a percentage: the last level reaches exactly 100.
constexpr int ACCURACY_LEVELS = 52;

}  // namespace

UpgradeConfigSo BuiltInUpgradeConfig() {
    UpgradeConfigSo config;
    // The float cast keeps the fraction: k = 1 gives about 50.71, k = 299 about 263.57.
    for (int k = 0; k < STAMINA_LEVELS; ++k)
        config.Stamina.push_back({100 + 60 * k, 50.0f + 250.0f * static_cast<float>(k) / 350.0f});
    for (int k = 0; k < INCOME_LEVELS; ++k) config.Income.push_back({50 + 35 * k, 10 + k});
    for (int k = 0; k < ACCURACY_LEVELS; ++k) config.Accuracy.push_back({100 + 75 * k, 49 + k});
    return config;
}
