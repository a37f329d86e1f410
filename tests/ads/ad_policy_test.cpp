// When each format may show: the interstitial timer, the level gates, the remote switches and the
// debug console's no-ads switch, on a started ad manager.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/ads/ads_fixture.h"

namespace {

using ads_test::AdsTest;
using ads_test::Json;

class AdPolicy : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        AddGameManager();
    }
    int Impressions() const { return Count("analytics", "int_ad_impression"); }
    // Shows an interstitial and runs until it has closed; returns the time it closed at.
    double ShowAndClose() {
        const int before = Impressions();
        AdManager::DisplayInterstitial();
        EXPECT_EQ(Impressions(), before + 1);
        Frames(3);  // displayed, hidden, loaded again
        EXPECT_FALSE(cv::sdk::ad_network().showing());
        return closedAt_;
    }
    void TrackClose() {
        sub_ =
            cv::sdk::ad_network().on_hidden.subscribe([this](const cv::sdk::AdInfo&) { closedAt_ = Now(); });
    }

    cv::Subscription sub_;
    double closedAt_ = -1;
};

TEST_F(AdPolicy, NothingShowsBeforeTheNetworkReportsItselfInitialised) {
    SetLevel(5);
    AdManager& ads = Place<AdManager>("AdManager");
    Wake(ads);
    EXPECT_FALSE(AdManager::IsInitialized());
    EXPECT_FALSE(AdManager::ShouldDisplayRewarded());
    EXPECT_FALSE(AdManager::ShouldDisplayInterstitial(true));
    Frame();
    EXPECT_TRUE(AdManager::IsInitialized());
    EXPECT_TRUE(AdManager::ShouldDisplayRewarded());
    EXPECT_FALSE(AdManager::IsRewardedReady()) << "the first load is a frame away";
    Frame();
    EXPECT_TRUE(AdManager::IsRewardedReady());
}

struct FrequencyCase {
    const char* frequency;  // remote text, nullptr for the default 30
    double after_close;
    bool shown;
};

TEST_F(AdPolicy, AnInterstitialWaitsTheFrequencyAfterTheLastOneClosed) {
    const std::vector<FrequencyCase> cases{
        {nullptr, 29.0, false}, {nullptr, 31.0, true}, {nullptr, 30.0, false},  // strictly later
        {"10", 9.0, false},     {"10", 11.0, true},    {"0", 0.5, true},
        {"ten", 29.0, false},   {"ten", 31.0, true},  // unreadable: the default applies
    };
    SetLevel(2);
    TrackClose();
    StartAds();
    for (const FrequencyCase& c : cases) {
        SCOPED_TRACE(std::string(c.frequency ? c.frequency : "default") + " after " +
                     std::to_string(c.after_close));
        if (c.frequency)
            Remote("interstitial_frequency_seconds", c.frequency);
        else
            cv::sdk::services().remote_config.remove("interstitial_frequency_seconds");
        // Start from a closed interstitial.
        ReachTime(Now() + 40.0);
        const double closed = ShowAndClose();
        ReachTime(closed + c.after_close);
        const int before = Impressions();
        AdManager::DisplayInterstitial();
        EXPECT_EQ(Impressions(), before + (c.shown ? 1 : 0));
        Frames(3);
    }
}

TEST_F(AdPolicy, TheFirstInterstitialWaitsTheFrequencyFromStartUp) {
    SetLevel(2);
    StartAds();
    AdManager::DisplayInterstitial();
    EXPECT_EQ(Impressions(), 0);
    ReachTime(29.0);
    AdManager::DisplayInterstitial();
    EXPECT_EQ(Impressions(), 0);
    ReachTime(31.0);
    AdManager::DisplayInterstitial();
    EXPECT_EQ(Impressions(), 1);
    const std::vector<Json> social = EventsOf("social");
    ASSERT_EQ(social.size(), 1u);
    EXPECT_EQ(social[0]["name"], "int_ad_impression");
    EXPECT_EQ(social[0]["parameters"], (Json{{"level", 2}}));
    EXPECT_EQ(social[0]["value"], 1.0);
    const Json impression = EventsOf("analytics").back();
    EXPECT_EQ(impression["level"], 2);
    EXPECT_EQ(impression["parameters"], Json::object());
}

TEST_F(AdPolicy, OpeningAndClosingAnInterstitialIsLoggedAndRestartsTheTimer) {
    SetLevel(2);
    TrackClose();
    StartAds();
    ReachTime(31.0);
    cv::log::Capture capture;
    AdManager::DisplayInterstitial();
    EXPECT_TRUE(capture.contains("[AD]: calling DisplayInterstitial method", cv::log::Level::Info));
    EXPECT_TRUE(capture.contains("Ad requirements: master:True, level:True, remote_enabled:True",
                                 cv::log::Level::Info));
    Frame();
    EXPECT_TRUE(capture.contains("interstitial displayed!", cv::log::Level::Info));
    EXPECT_FALSE(capture.contains("interstitial closed!", cv::log::Level::Info));
    Frame();
    EXPECT_TRUE(capture.contains("interstitial closed!", cv::log::Level::Info));
    EXPECT_FALSE(AdManager::ShouldDisplayInterstitial(false));
    ReachTime(closedAt_ + 31.0);
    EXPECT_TRUE(AdManager::ShouldDisplayInterstitial(false));
}

struct LevelCase {
    const char* format;
    const char* key;
    int threshold;
    int level_number;
    bool allowed;
};

TEST_F(AdPolicy, LevelGatesCountTheLevelNumberAndOnlyInterstitialsSubtractOne) {
    const std::vector<LevelCase> cases{
        {"interstitial", "first_interstitial_level", 1, 1, false},
        {"interstitial", "first_interstitial_level", 1, 2, true},
        {"interstitial", "first_interstitial_level", 0, 1, true},
        {"interstitial", "first_interstitial_level", 3, 3, false},
        {"interstitial (before level up)", "first_interstitial_level", 1, 1, true},
        {"rewarded", "first_rewarded_level", 1, 1, true},
        {"rewarded", "first_rewarded_level", 2, 1, false},
        {"rewarded", "first_rewarded_level", 2, 2, true},
        {"banner", "first_banner_level", 1, 1, true},
        {"banner", "first_banner_level", 2, 1, false},
        {"banner", "first_banner_level", 2, 3, true},
    };
    Remote("enable_banner", "true");
    StartAds();
    ReachTime(31.0);
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " level " + std::to_string(c.level_number) + " from " +
                     std::to_string(c.threshold));
        Remote(c.key, std::to_string(c.threshold));
        SetLevel(c.level_number);
        const std::string format = c.format;
        bool allowed = false;
        if (format == "interstitial")
            allowed = AdManager::ShouldDisplayInterstitial(false);
        else if (format == "rewarded")
            allowed = AdManager::ShouldDisplayRewarded();
        else if (format == "banner")
            allowed = AdManager::ShouldDisplayBanner();
        else
            allowed = AdManager::ShouldDisplayInterstitial(true);
        EXPECT_EQ(allowed, c.allowed);
        cv::sdk::services().remote_config.remove(c.key);
    }
}

struct SwitchCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> remote;
    bool noAds;
    bool chinese;
    bool interstitial, rewarded, banner;
};

TEST_F(AdPolicy, SwitchesTurnFormatsOffAndTheMasterSwitchTurnsOffAll) {
    const std::vector<SwitchCase> cases{
        {"all on", {}, false, false, true, true, true},
        {"enable_ads false", {{"enable_ads", "false"}}, false, false, false, false, false},
        {"enable_ads FALSE", {{"enable_ads", "FALSE"}}, false, false, false, false, false},
        {"enable_ads false beats the others",
         {{"enable_ads", "false"}, {"enable_interstitials", "true"}, {"enable_rewarded", "true"}},
         false,
         false,
         false,
         false,
         false},
        {"enable_ads unreadable: default on", {{"enable_ads", "maybe"}}, false, false, true, true, true},
        {"enable_interstitials false", {{"enable_interstitials", "false"}}, false, false, false, true, true},
        {"enable_rewarded false", {{"enable_rewarded", "false"}}, false, false, true, false, true},
        {"enable_banner default off", {{"enable_banner", "false"}}, false, false, true, true, false},
        {"no ads", {}, true, false, false, true, false},
        {"regional build", {}, false, true, true, true, false},
    };
    SetLevel(3);
    StartAds();
    ReachTime(31.0);
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        cv::sdk::services().remote_config.clear();
        Remote("enable_banner", "true");
        for (const auto& [key, value] : c.remote) Remote(key, value);
        AdManager::NoAdsActive = c.noAds;
        GameConstants::IsChineseBuild = c.chinese;
        EXPECT_EQ(AdManager::IsInterstitialReady(), c.interstitial);
        EXPECT_EQ(AdManager::IsRewardedReady(), c.rewarded);
        EXPECT_EQ(AdManager::IsBannerReady(), c.banner);
    }
}

TEST_F(AdPolicy, AnUnreadableRemoteValueFallsBackWithAnErrorLine) {
    SetLevel(1);
    StartAds();
    Remote("first_rewarded_level", "two");
    cv::log::Capture capture;
    EXPECT_TRUE(AdManager::ShouldDisplayRewarded()) << "default 0";
    EXPECT_TRUE(capture.contains("first_rewarded_level", cv::log::Level::Error));
    EXPECT_TRUE(capture.contains("[AD]: ", cv::log::Level::Error));
}

TEST_F(AdPolicy, TheBannerPolicyClearsTheTestBannersSwitch) {
    StartAds();
    GameManager::Instance->TestBanners = true;
    EXPECT_FALSE(AdManager::ShouldDisplayBanner());
    EXPECT_FALSE(GameManager::Instance->TestBanners);
}

TEST_F(AdPolicy, AnInterstitialThatIsNotLoadedIsSkippedQuietly) {
    AdsSettings(Json{{"fill_rate", 0.0}});
    SetLevel(4);
    StartAds();
    ReachTime(31.0);
    EXPECT_TRUE(AdManager::ShouldDisplayInterstitial(false));
    const auto errors = cv::log::error_count();
    AdManager::DisplayInterstitial();
    Frame();
    EXPECT_EQ(Impressions(), 0);
    EXPECT_EQ(Count("ads", "call show interstitial"), 0);
    EXPECT_EQ(cv::log::error_count(), errors);
}

}  // namespace
