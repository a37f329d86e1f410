// The simulated ad network on its own: settings, fill, delays, delivery in later frames and the
// callbacks of each format.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/ads/ads_fixture.h"

namespace {

using ads_test::AdsTest;
using ads_test::Json;
using cv::sdk::AdFormat;
using cv::sdk::RewardedAdResult;

cv::sdk::AdNetwork& Net() {
    return cv::sdk::ad_network();
}

class AdNetworkTest : public AdsTest {
protected:
    void Init() {
        const auto& s = cv::sdk::services().settings;
        Net().initialise(s.ad_sdk_key, s.ad_units.rewarded, s.ad_units.banner, s.ad_units.interstitial,
                         false);
    }
    // Records every callback as one text, in the order raised.
    void Record() {
        subs_.push_back(Net().on_initialised.subscribe([this] { seen_.push_back("initialised"); }));
        subs_.push_back(
            Net().on_loaded.subscribe([this](const cv::sdk::AdInfo& a) { Add("loaded", a.format); }));
        subs_.push_back(Net().on_load_failed.subscribe(
            [this](AdFormat f, const cv::sdk::AdError&) { Add("load_failed", f); }));
        subs_.push_back(
            Net().on_displayed.subscribe([this](const cv::sdk::AdInfo& a) { Add("displayed", a.format); }));
        subs_.push_back(Net().on_display_failed.subscribe(
            [this](const cv::sdk::AdInfo& a, const cv::sdk::AdError&) { Add("display_failed", a.format); }));
        subs_.push_back(
            Net().on_clicked.subscribe([this](const cv::sdk::AdInfo& a) { Add("clicked", a.format); }));
        subs_.push_back(
            Net().on_hidden.subscribe([this](const cv::sdk::AdInfo& a) { Add("hidden", a.format); }));
        subs_.push_back(Net().on_revenue_paid.subscribe([this](const cv::sdk::AdInfo& a) {
            Add("revenue", a.format);
            revenue_ = a.revenue;
            unit_ = a.ad_unit_id;
        }));
        subs_.push_back(
            Net().on_rewarded.subscribe([this](const cv::sdk::AdInfo&, const cv::sdk::AdReward& r) {
                seen_.push_back("rewarded " + r.label);
            }));
        subs_.push_back(Net().on_rewarded_result.subscribe([this](RewardedAdResult r) {
            seen_.push_back("result " + std::string(cv::sdk::rewarded_ad_result_name(r)));
        }));
    }
    void Add(const std::string& what, AdFormat f) {
        seen_.push_back(what + " " + std::string(cv::sdk::ad_format_label(f)));
    }

    std::vector<cv::Subscription> subs_;
    std::vector<std::string> seen_;
    double revenue_ = -1;
    std::string unit_;
};

TEST_F(AdNetworkTest, CallbacksComeInLaterFramesNeverDuringTheCall) {
    Record();
    Init();
    EXPECT_TRUE(seen_.empty());
    EXPECT_FALSE(Net().is_initialised());
    Frame();
    EXPECT_EQ(seen_, (std::vector<std::string>{"initialised"}));
    EXPECT_FALSE(Net().is_interstitial_ready()) << "loads begin once initialised";
    Frame();
    EXPECT_EQ(seen_, (std::vector<std::string>{"initialised", "loaded interstitial", "loaded rewarded"}));
    EXPECT_TRUE(Net().is_interstitial_ready());
    EXPECT_TRUE(Net().is_rewarded_ready());

    seen_.clear();
    Net().show_interstitial();
    EXPECT_TRUE(seen_.empty());
    EXPECT_FALSE(Net().is_interstitial_ready()) << "a shown ad is used up";
    Frame();
    EXPECT_EQ(seen_, (std::vector<std::string>{"displayed interstitial", "revenue interstitial"}));
    EXPECT_EQ(unit_, ads_test::kInterstitialUnit);
    EXPECT_DOUBLE_EQ(revenue_, cv::sdk::AdNetworkOptions{}.revenue);
    Frame();
    EXPECT_EQ(seen_.back(), "hidden interstitial");
    Frame();
    EXPECT_EQ(seen_.back(), "loaded interstitial") << "the unit loads again on its own";
}

struct OutcomeCase {
    const char* outcome;
    std::vector<std::string> after_display;
};

TEST_F(AdNetworkTest, TheRewardedOutcomeOfTheSettingsDecidesTheCallbacks) {
    const std::vector<OutcomeCase> cases{
        {"finish", {"rewarded reward", "result Finished", "hidden rewarded"}},
        {"skip", {"result Skipped", "hidden rewarded"}},
        {"fail", {"display_failed rewarded", "result Failed", "hidden rewarded"}},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.outcome);
        Net().reset();
        seen_.clear();
        subs_.clear();
        AdsSettings(Json{{"rewarded_outcome", c.outcome}, {"display_seconds", 1.0}});
        Record();
        Init();
        Frames(2);
        ASSERT_TRUE(Net().is_rewarded_ready());
        seen_.clear();
        Net().show_rewarded();
        Frame();
        EXPECT_EQ(seen_, (std::vector<std::string>{"displayed rewarded", "revenue rewarded"}));
        EXPECT_TRUE(Net().showing());
        seen_.clear();
        Frames(30);  // half the display time
        EXPECT_TRUE(seen_.empty());
        Frames(40);
        ASSERT_GE(seen_.size(), c.after_display.size());
        EXPECT_EQ(std::vector<std::string>(seen_.begin(), seen_.begin() + c.after_display.size()),
                  c.after_display);
        EXPECT_FALSE(Net().showing());
    }
}

// The person closes the ad early (the window's close button): what the game hears then, and nothing
// more when the ad's own time would have run out.
TEST_F(AdNetworkTest, ClosingAFullScreenAdEndsItAtOnce) {
    struct CloseCase {
        const char* name;
        bool rewarded;
        std::vector<std::string> after_close;
    };
    const std::vector<CloseCase> cases{
        {"interstitial", false, {"hidden interstitial"}},
        {"rewarded, set to finish", true, {"result Skipped", "hidden rewarded"}},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Net().reset();
        seen_.clear();
        subs_.clear();
        AdsSettings(Json{{"rewarded_outcome", "finish"}, {"display_seconds", 5.0}});
        Record();
        Init();
        Frames(2);
        if (c.rewarded)
            Net().show_rewarded();
        else
            Net().show_interstitial();
        Frames(60);
        ASSERT_TRUE(Net().showing());
        seen_.clear();
        Net().close_full_screen();
        EXPECT_TRUE(seen_.empty()) << "never during the call";
        Frame();
        ASSERT_GE(seen_.size(), c.after_close.size());
        EXPECT_EQ(std::vector<std::string>(seen_.begin(), seen_.begin() + c.after_close.size()),
                  c.after_close);
        EXPECT_FALSE(Net().showing());
        seen_.clear();
        Frames(300);  // past the ad's own five seconds
        EXPECT_EQ(
            std::count(seen_.begin(), seen_.end(), c.rewarded ? "hidden rewarded" : "hidden interstitial"),
            0);
        Net().close_full_screen();  // nothing is up: nothing happens
        Frame();
        EXPECT_TRUE(std::none_of(seen_.begin(), seen_.end(),
                                 [](const std::string& e) { return e.starts_with("hidden"); }));
    }
}

TEST_F(AdNetworkTest, ATapOnTheVisibleBannerIsAClick) {
    Record();
    Init();
    Frames(2);
    Net().click_banner();
    Frame();
    EXPECT_EQ(std::count(seen_.begin(), seen_.end(), "clicked banner"), 0) << "no banner shows yet";
    Net().load_banner();
    Frame();
    Net().show_banner();
    Frame();
    seen_.clear();
    Net().click_banner();
    Frame();
    EXPECT_EQ(seen_, (std::vector<std::string>{"clicked banner"}));
}

TEST_F(AdNetworkTest, ShowingWithNothingLoadedFailsTheDisplay) {
    AdsSettings(Json{{"fill_rate", 0.0}});
    Record();
    Init();
    Frames(2);
    EXPECT_EQ(seen_,
              (std::vector<std::string>{"initialised", "load_failed interstitial", "load_failed rewarded"}));
    seen_.clear();
    Net().show_rewarded();
    Net().show_interstitial();
    Frame();
    EXPECT_EQ(seen_, (std::vector<std::string>{"display_failed rewarded", "result Failed",
                                               "display_failed interstitial"}));
}

TEST_F(AdNetworkTest, ALoadDelayHoldsTheLoadAndAFailedLoadRetriesLater) {
    AdsSettings(Json{{"load_delay_seconds", 2.0}, {"fill_rate", 1.0}});
    Init();
    Frame();
    ASSERT_TRUE(Net().is_initialised());
    Frames(110);  // about 1.83 s
    EXPECT_FALSE(Net().is_interstitial_ready());
    Frames(15);
    EXPECT_TRUE(Net().is_interstitial_ready());

    Net().reset();
    AdsSettings(Json{{"fill_rate", 0.0}, {"retry_seconds", 1.0}});
    Record();
    Init();
    Frames(2);
    EXPECT_EQ(std::count(seen_.begin(), seen_.end(), "load_failed interstitial"), 1);
    Frames(70);
    EXPECT_EQ(std::count(seen_.begin(), seen_.end(), "load_failed interstitial"), 2);
}

TEST_F(AdNetworkTest, AFillRateBetweenTheEndsIsDecidedBySeededRandom) {
    // The first banner load of a network seeded 1..n: filled or not.
    const auto first_fills = [&](double rate, int n) {
        std::vector<bool> out;
        for (int seed = 1; seed <= n; ++seed) {
            Net().reset();
            AdsSettings(Json{{"fill_rate", rate}, {"seed", seed}});
            Init();
            Frame();
            Net().load_banner();
            Frame();
            out.push_back(Net().is_ready_banner());
        }
        return out;
    };
    const std::vector<bool> half = first_fills(0.5, 200);
    EXPECT_EQ(first_fills(0.5, 200), half) << "the same seed gives the same fill";
    const auto filled = std::count(half.begin(), half.end(), true);
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
    const std::vector<bool> all = first_fills(1.0, 5);
    const std::vector<bool> none = first_fills(0.0, 5);
    EXPECT_EQ(std::count(all.begin(), all.end(), true), 5);
    EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
}

struct OptionCase {
    Json block;
    bool error;
    double fill_rate;
    cv::sdk::RewardedOutcome outcome;
};

TEST_F(AdNetworkTest, BadSettingsKeepTheDefaultWithAnErrorNamingTheMember) {
    using O = cv::sdk::RewardedOutcome;
    const std::vector<OptionCase> cases{
        {Json::object(), false, 1.0, O::Finish},
        {Json{{"fill_rate", 0.25}, {"rewarded_outcome", "skip"}}, false, 0.25, O::Skip},
        {Json{{"rewarded_outcome", "fail"}}, false, 1.0, O::Fail},
        {Json{{"fill_rate", 1.5}}, true, 1.0, O::Finish},
        {Json{{"fill_rate", "half"}}, true, 1.0, O::Finish},
        {Json{{"rewarded_outcome", "Finish"}}, true, 1.0, O::Finish},
        {Json{{"rewarded_outcome", 2}}, true, 1.0, O::Finish},
        {Json{{"load_delay_seconds", -1}}, true, 1.0, O::Finish},
        {Json{{"seed", -3}}, true, 1.0, O::Finish},
        {Json::array(), true, 1.0, O::Finish},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.block.dump());
        cv::log::Capture capture;
        const cv::sdk::AdNetworkOptions o = cv::sdk::read_ad_network_options(c.block);
        EXPECT_EQ(capture.count(cv::log::Level::Error), c.error ? 1u : 0u);
        if (c.error && c.block.is_object()) {
            EXPECT_TRUE(capture.contains(c.block.begin().key(), cv::log::Level::Error));
        }
        EXPECT_DOUBLE_EQ(o.fill_rate, c.fill_rate);
        EXPECT_EQ(o.rewarded_outcome, c.outcome);
    }
}

TEST_F(AdNetworkTest, ASecondInitialiseAndAMissingKeyAreRefused) {
    cv::log::Capture capture;
    Net().initialise("", {}, {}, {}, false);
    Frames(2);
    EXPECT_FALSE(Net().is_initialised());
    EXPECT_TRUE(capture.contains("no ad SDK key", cv::log::Level::Warning));
    Init();
    EXPECT_TRUE(capture.contains("initialise called again", cv::log::Level::Warning));
    EXPECT_EQ(Count("ads", "call initialise"), 1);
}

TEST_F(AdNetworkTest, EveryCallAndCallbackIsALineNamingTheFormatNotTheUnit) {
    Init();
    Frames(2);
    Net().load_banner();
    Frame();
    Net().show_banner();
    Net().show_interstitial();
    Frames(3);
    Net().hide_banner();
    const std::vector<std::string> names = Names("ads");
    const std::vector<std::string> expected{
        "call initialise",
        "callback initialised",
        "callback loaded interstitial",
        "callback loaded rewarded",
        "call load banner",
        "callback loaded banner",
        "call show banner",
        "call show interstitial",
        "callback displayed banner",
        "callback revenue_paid banner",
        "callback displayed interstitial",
        "callback revenue_paid interstitial",
        "callback hidden interstitial",
        "callback loaded interstitial",
        "call hide banner",
    };
    EXPECT_EQ(names, expected);
    const std::string text = EventsText();
    EXPECT_EQ(text.find(ads_test::kSdkKey), std::string::npos);
    EXPECT_EQ(text.find(ads_test::kBannerUnit), std::string::npos);
    EXPECT_EQ(text.find(ads_test::kInterstitialUnit), std::string::npos);
    EXPECT_EQ(text.find(ads_test::kRewardedUnit), std::string::npos);
    EXPECT_EQ(EventsOf("ads").front()["parameters"]["sdk_key_set"], true);
}

}  // namespace
