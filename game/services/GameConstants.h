#pragma once
// The build's constants and the outside services' settings.
//
// Keys, tokens and ad unit ids are not written here: they come from the build settings
// (`--settings FILE`, cv::sdk::BuildSettings) at the moment they are asked for, and nothing in
// this class writes them to a log.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

class GameConstants {
public:
    enum class AdType : int {
        Banner = 0,
        Interstitial = 1,
        Rewarded = 2,
    };

    // The regional build: no attribution token, its own bundle identifier, no banner.
    inline static bool IsChineseBuild = false;
    static constexpr float ButtonAnimDuration = 0.5f;

    // One ad unit id per list, from the build settings.
    [[nodiscard]] static const std::vector<std::string>& BannerAdUnits();
    [[nodiscard]] static const std::vector<std::string>& InterstitialAdUnits();
    [[nodiscard]] static const std::vector<std::string>& RewardedVideoAdUnits();
    [[nodiscard]] static const std::vector<std::string>& RewardedRichMediaAdUnits();

    // The ad unit list of a format; a value outside the three formats is an out-of-range failure
    // naming "adType".
    [[nodiscard]] static cv::Result<std::vector<std::string>> GetCredential(AdType adType);
    [[nodiscard]] static const std::string& GetAdSdkKey();
    // Empty in the regional build.
    [[nodiscard]] static std::string GetAttributionAppToken();
    // The attribution event token of a milestone level (10, 20, ... 50); empty when the build
    // settings have none for it.
    [[nodiscard]] static std::string_view GetAttributionMilestoneToken(int level);

    [[nodiscard]] static bool IsIpad();
    [[nodiscard]] static std::string GetBundleIdentifier();
    [[nodiscard]] static std::string GetProductName();
    [[nodiscard]] static std::map<std::string, std::string> GetOrvellKeys();
    // The app key of the platform the game runs on.
    [[nodiscard]] static std::string GetAppKey();
};
