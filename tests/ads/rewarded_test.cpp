// Rewarded videos through AdUtility: the outcome reaching the caller, the events of each result,
// the free pass, the not-ready path and the interstitial timer after a watched video.
#include <string>
#include <vector>

#include "tests/ads/ads_fixture.h"

namespace {

using ads_test::AdsTest;
using ads_test::Json;

// Requests rewarded videos through AdUtility and notes in ran_ which of the caller's actions ran,
// and in what order. A request is followed by a few frames, because the network delivers its
// outcome on later frames. The tests then compare ran_ and the event lines with what the settings,
// the remote values or the stored free pass should lead to. Level 3 is set so that the events have
// a known level to report.
class Rewarded : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        AddGameManager();
        SetLevel(3);
    }
    // Asks for a rewarded video and records which of the caller's actions ran.
    void Request(AdUtility& utility, RewardType type = RewardType::DynamicBar) {
        // The actions go by position: start, not ready, failed, skipped, success. Swapping two
        // would still compile and would only mislabel the entries in ran_.
        utility.DisplayRewarded(
            type, [this] { ran_.push_back("start"); }, [this] { ran_.push_back("not_ready"); },
            [this] { ran_.push_back("failed"); }, [this] { ran_.push_back("skipped"); },
            [this] { ran_.push_back("success"); });
    }
    // Grows until a test clears it; calling SetUp() again does not empty it.
    std::vector<std::string> ran_;
};

// One network outcome and its traces: the actions that run, the event named after the ad's result,
// and the event named after the reward type.
struct OutcomeCase {
    const char* outcome;
    std::vector<std::string> ran;
    const char* result_event;
    const char* utility_event;
};

// Covers finish, skip and fail. With "finish" the analytics names are rw_ad_impression,
// rw_ad_finished, rw_ad_finished_DynamicBar and rw_DynamicBar_success, in that order.
TEST_F(Rewarded, TheNetworksOutcomeReachesTheCallerWithItsEvents) {
    const std::vector<OutcomeCase> cases{
        {"finish", {"start", "success"}, "rw_ad_finished", "rw_DynamicBar_success"},
        {"skip", {"start", "skipped"}, "rw_ad_skipped", "rw_DynamicBar_skipped"},
        {"fail", {"start", "failed"}, "rw_ad_failed", "rw_DynamicBar_failed"},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.outcome);
        // A fresh run per case: the network and the ad manager start over.
        TearDown();
        // The test framework has already run SetUp() once, so each pass closes the current run
        // before opening another, and the framework's own TearDown() closes the last.
        SetUp();
        ran_.clear();
        AdsSettings(Json{{"rewarded_outcome", c.outcome}});
        StartAds();
        AdUtility& utility = AddUtility();
        Frame();
        ASSERT_TRUE(AdManager::IsRewardedReady());
        Request(utility);
        // The start action runs inside the request itself; the outcome arrives only during the
        // frames below.
        EXPECT_EQ(ran_, (std::vector<std::string>{"start"}));
        EXPECT_EQ(AdManager::CurrentRequestRewardedType, RewardType::DynamicBar);
        ASSERT_TRUE(utility.EventParams().has_value());
        EXPECT_EQ(utility.EventParams()->custom_data(), "DynamicBar");
        Frames(3);
        EXPECT_EQ(ran_, c.ran);
        // The pending type is cleared once the outcome is in.
        EXPECT_EQ(AdManager::CurrentRequestRewardedType, RewardType::None);

        EXPECT_EQ(Names("analytics"),
                  (std::vector<std::string>{"rw_ad_impression", c.result_event,
                                            std::string(c.result_event) + "_DynamicBar", c.utility_event}));
        const std::vector<Json> analytics = EventsOf("analytics");
        for (const Json& e : analytics) EXPECT_EQ(e["level"], 3) << e.dump();
        // The reward type is a parameter only on the plain result event; the event after it
        // carries the type in its name instead.
        EXPECT_EQ(analytics[0]["parameters"], Json::object());
        EXPECT_EQ(analytics[1]["parameters"], (Json{{"rewarded_type", "DynamicBar"}}));
        EXPECT_EQ(analytics[2]["parameters"], Json::object());

        const std::vector<Json> social = EventsOf("social");
        // The social service gets the impression and the plain result, but neither of the two
        // events with the type in their name.
        ASSERT_EQ(social.size(), 2u);
        EXPECT_EQ(social[0]["name"], "rw_ad_impression");
        EXPECT_EQ(social[1]["name"], c.result_event);
        for (const Json& e : social) {
            EXPECT_EQ(e["parameters"], (Json{{"level", 3}, {"type", "DynamicBar"}}));
            EXPECT_EQ(e["value"], 1.0);
        }
    }
}

// Brings up a banner, a rewarded video and an interstitial in that order, which is also the order
// expected in the lists at the end.
TEST_F(Rewarded, EveryPaidImpressionIsReportedTwiceWithSixParametersInOrder) {
    AdsSettings(Json{{"revenue", 0.125}, {"network_name", "TestNet"}});
    Remote("enable_banner", "true");
    StartAds();
    AdUtility& utility = AddUtility();
    Frames(2);
    Request(utility);
    Frames(3);
    ReachTime(31.0);
    AdManager::DisplayInterstitial();
    Frames(3);
    // Read as ordered JSON because the plain type sorts its keys, which would lose the written
    // parameter order.
    const std::vector<nlohmann::ordered_json> crash = OrderedEvents("crash");
    std::vector<std::string> formats;
    std::vector<std::string> units;
    // Walks the lines in pairs. Three impressions give six lines, with i at 0, 2 and 4, and the
    // assertion stops the test if a line has no partner.
    for (std::size_t i = 0; i < crash.size(); i += 2) {
        ASSERT_LT(i + 1, crash.size());
        EXPECT_EQ(crash[i]["name"], "ad_impression");
        EXPECT_EQ(crash[i + 1]["name"], "custom_ad_impression");
        EXPECT_EQ(crash[i]["parameters"], crash[i + 1]["parameters"]);
        const nlohmann::ordered_json& p = crash[i]["parameters"];
        std::vector<std::string> keys;
        for (auto it = p.begin(); it != p.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                                  "value", "currency"}));
        EXPECT_EQ(p["ad_platform"], AdManager::AD_PLATFORM);
        EXPECT_EQ(p["ad_source"], "TestNet");
        EXPECT_DOUBLE_EQ(p["value"].get<double>(), 0.125);
        EXPECT_EQ(p["currency"], "USD");
        formats.push_back(p["ad_format"].get<std::string>());
        units.push_back(p["ad_unit_name"].get<std::string>());
    }
    EXPECT_EQ(formats, (std::vector<std::string>{"Banner", "Rewarded Video", "Fullscreen"}));
    EXPECT_EQ(units, (std::vector<std::string>{ads_test::kBannerUnit, ads_test::kRewardedUnit,
                                               ads_test::kInterstitialUnit}))
        << "each impression names the ad unit it was paid for";
}

// With nothing loaded, the request ends in the not-ready action alone: the start action does not
// run and no analytics line is written.
TEST_F(Rewarded, NotReadyShowsNothingAndRunsTheNotReadyAction) {
    AdsSettings(Json{{"fill_rate", 0.0}});
    StartAds();
    AdUtility& utility = AddUtility();
    Frame();
    Request(utility);
    Frames(2);
    EXPECT_EQ(ran_, (std::vector<std::string>{"not_ready"}));
    EXPECT_EQ(Count("ads", "call show rewarded"), 0);
    EXPECT_TRUE(EventsOf("analytics").empty());
}

TEST_F(Rewarded, FreeRewardedPassesAtOnceWithOnlyTheUtilitysEvent) {
    store_->set_int(AdUtility::FREE_REWARDED_PREF, 1);
    AdsSettings(Json{{"fill_rate", 0.0}});  // no advertisement would be available anyway
    StartAds();
    AdUtility& utility = AddUtility();
    Frame();
    Request(utility, RewardType::IncomeUpgrade);
    // Checked before a frame has run: the free pass completes inside the request, without waiting
    // for the network.
    EXPECT_EQ(ran_, (std::vector<std::string>{"start", "success"}));
    Frames(2);
    EXPECT_EQ(Names("analytics"), (std::vector<std::string>{"rw_IncomeUpgrade_success"}));
    EXPECT_TRUE(EventsOf("social").empty());
    EXPECT_EQ(Count("ads", "call show rewarded"), 0);
}

// NoAdsActive keeps the banner away, but a rewarded video still loads, plays and pays out.
TEST_F(Rewarded, NoAdsStillLetsRewardedVideosThrough) {
    AdManager::NoAdsActive = true;
    StartAds();
    AdUtility& utility = AddUtility();
    Frame();
    Request(utility);
    Frames(3);
    EXPECT_EQ(ran_, (std::vector<std::string>{"start", "success"}));
}

// The short form takes an extra first action that must not run, hence "ignored". The exact
// comparisons of ran_ would show it if it did.
TEST_F(Rewarded, TheShortFormUsesTheFailedActionForNotReadyAndSkipped) {
    AdsSettings(Json{{"rewarded_outcome", "skip"}});
    StartAds();
    AdUtility& utility = AddUtility();
    Frame();
    const auto ask = [&] {
        utility.DisplayRewardedShort(
            RewardType::StaminaUpgrade, [this] { ran_.push_back("ignored"); },
            [this] { ran_.push_back("start"); }, [this] { ran_.push_back("failed"); },
            [this] { ran_.push_back("success"); });
    };
    ask();
    Frames(3);
    EXPECT_EQ(ran_, (std::vector<std::string>{"start", "failed"}));
    ran_.clear();
    Remote("enable_rewarded", "false");
    ask();
    // Switched off remotely, the request counts as not ready, so the failed action runs at once
    // and there is no "start" before it.
    EXPECT_EQ(ran_, (std::vector<std::string>{"failed"}));
}

// The utility keeps its actions after a video ends. A request made straight to AdManager therefore
// runs the old success action again, without "start", while the events carry the new type,
// ExtraLife. Whatever an action captures must stay alive beyond its own request.
TEST_F(Rewarded, ADirectRequestRunsTheCallbacksOfTheEarlierOne) {
    StartAds();
    AdUtility& utility = AddUtility();
    Frame();
    Request(utility, RewardType::AccuracyUpgrade);
    Frames(3);
    ASSERT_EQ(ran_, (std::vector<std::string>{"start", "success"}));
    ran_.clear();
    AdManager::DisplayRewarded(RewardType::ExtraLife);  // as the debug console does
    Frames(3);
    EXPECT_EQ(ran_, (std::vector<std::string>{"success"}));
    EXPECT_EQ(Count("analytics", "rw_ExtraLife_success"), 1);
    EXPECT_EQ(Count("analytics", "rw_ad_finished_ExtraLife"), 1);
}

// A text for the remote switch and whether an interstitial is ready straight after the video.
struct CounterCase {
    const char* reset_text;  // nullptr: the default "false"
    bool interstitial_right_after;
};

TEST_F(Rewarded, AFinishedVideoRestartsTheInterstitialTimerUnlessRemoteSaysOtherwise) {
    // The match is exact: "false", also the default, restarts the timer, while "true" and "False"
    // both leave it running.
    const std::vector<CounterCase> cases{{nullptr, false}, {"false", false}, {"true", true}, {"False", true}};
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.reset_text ? c.reset_text : "default");
        TearDown();
        SetUp();
        if (c.reset_text) Remote("reset_rewarded_interstitial_counter", c.reset_text);
        StartAds();
        AdUtility& utility = AddUtility();
        ReachTime(40.0);
        ASSERT_TRUE(AdManager::IsInterstitialReady());
        Request(utility);
        Frames(3);
        // Only the last entry is checked because ran_ keeps the entries of the earlier cases.
        ASSERT_EQ(ran_.back(), "success");
        EXPECT_EQ(AdManager::IsInterstitialReady(), c.interstitial_right_after);
        // The video ended at about 40.05 s, so some 30.9 s have passed, enough for a restarted
        // timer to run out.
        ReachTime(71.0);
        EXPECT_TRUE(AdManager::IsInterstitialReady());
    }
}

// Only a finished video restarts the timer, so the interstitial that was ready at 40 s still is.
TEST_F(Rewarded, ASkippedVideoLeavesTheInterstitialTimerAlone) {
    AdsSettings(Json{{"rewarded_outcome", "skip"}});
    StartAds();
    AdUtility& utility = AddUtility();
    ReachTime(40.0);
    Request(utility);
    Frames(3);
    EXPECT_TRUE(AdManager::IsInterstitialReady());
}

// The first utility stays the Instance. The newcomer names its own object in the warning and is
// gone after a frame.
TEST_F(Rewarded, ASecondUtilityWarnsAndDestroysItself) {
    AdUtility& first = AddUtility("AdUtility");
    cv::log::Capture capture;
    AddUtility("AdUtility (1)");
    Frame();
    EXPECT_EQ(AdUtility::Instance, &first);
    EXPECT_TRUE(capture.contains("AdUtility (1) is already in the scene and previous one has destroyed.",
                                 cv::log::Level::Warning));
    EXPECT_EQ(engine_->scene().find_first<AdUtility>(), &first);
}

}  // namespace
