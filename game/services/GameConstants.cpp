/*
 * Answers questions about the build, mostly by reading the settings held by the services object
 * anew on each call. The ad unit lists come back by reference, while GetCredential picks one by
 * format and hands out a copy. The regional flag is also consulted per call, so it has to be set
 * before the attribution token or bundle identifier is asked for.
 */
#include "game/services/GameConstants.h"

#include "game/presentation/ScreenMatchUpdater.h"
#include "platform/core/application.h"
#include "platform/sdk/services.h"

namespace {

constexpr std::string_view BUNDLE_IDENTIFIER = "com.courtvale.basketball";
constexpr std::string_view PRODUCT_NAME = "Courtvale";

}  // namespace

const std::vector<std::string>& GameConstants::BannerAdUnits() {
    return cv::sdk::services().settings.ad_units.banner;
}

const std::vector<std::string>& GameConstants::InterstitialAdUnits() {
    return cv::sdk::services().settings.ad_units.interstitial;
}

const std::vector<std::string>& GameConstants::RewardedVideoAdUnits() {
    return cv::sdk::services().settings.ad_units.rewarded;
}

const std::vector<std::string>& GameConstants::RewardedRichMediaAdUnits() {
    // The function returns a reference, so the empty list is static to outlive the call.
    static const std::vector<std::string> none;
    return none;
}

cv::Result<std::vector<std::string>> GameConstants::GetCredential(AdType adType) {
    switch (adType) {
        case AdType::Banner:
            return BannerAdUnits();
        case AdType::Interstitial:
            return InterstitialAdUnits();
        case AdType::Rewarded:
            return RewardedVideoAdUnits();
    }
    // Reached only by a value cast from outside the enum: 3 gives "adType: 3 is out of range" and
    // the rest of the text.
    return cv::Error{"adType: " + std::to_string(static_cast<int>(adType)) +
                     " is out of range (Banner 0, Interstitial 1, Rewarded 2)"};
}

const std::string& GameConstants::GetAdSdkKey() {
    return cv::sdk::services().settings.ad_sdk_key;
}

std::string GameConstants::GetAttributionAppToken() {
    if (IsChineseBuild) return {};
    return cv::sdk::services().settings.attribution_app_token;
}

std::string_view GameConstants::GetAttributionMilestoneToken(int level) {
    return cv::sdk::services().settings.milestone_token(level);
}

bool GameConstants::IsIpad() {
    return ScreenMatchUpdater::IsIpad();
}

std::string GameConstants::GetBundleIdentifier() {
    std::string identifier(BUNDLE_IDENTIFIER);
    // The suffix is joined directly, with no dot before it.
    if (IsChineseBuild) identifier += "china";
    return identifier;
}

std::string GameConstants::GetProductName() {
    return std::string(PRODUCT_NAME);
}

std::map<std::string, std::string> GameConstants::GetOrvellKeys() {
    return {{"gameId", ""}, {"gameSecret", ""}};
}

std::string GameConstants::GetAppKey() {
    return std::string(cv::sdk::services().settings.app_key(cv::application().platform));
}
