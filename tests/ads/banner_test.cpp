// The banner's lifecycle: loading on start-up or later, the backdrop and the containers following
// it, a failed load, and no secret reaching events.jsonl or the log on a full run of every format.
#include <string>
#include <vector>

#include "game/presentation/CanvasContainerResizer.h"
#include "game/presentation/CanvasContainerResizerManager.h"
#include "game/services/BannerController.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "tests/ads/ads_fixture.h"

namespace {

using ads_test::AdsTest;
using ads_test::Json;

// Builds the small scene the banner acts on: a container whose bottom edge can be lifted, the
// manager that lifts it, and an inactive backdrop that is activated once its fields are set. The
// tests then set the remote switches, start the ads and read the result from the transforms, the
// group's alpha and the lines in events.jsonl. Remote values and ad settings have to be in place
// before StartAds(), because the start-up load happens within its three frames.
class Banner : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        AddGameManager();
        SetLevel(2);
        manager_ = &engine_->scene().create_object("Resizers").add_component<CanvasContainerResizerManager>();
        cv::SceneObject& container = engine_->scene().create_object("Container");
        container.add_component<cv::ui::RectTransform>();
        resizer_ = &container.add_component<CanvasContainerResizer>();

        cv::SceneObject& backdrop = engine_->scene().create_object("BannerCanvas");
        // Kept inactive until BannerBackground is assigned, so the controller does not wake
        // without its background.
        backdrop.set_active(false);
        backdrop.add_component<cv::ui::Canvas>();
        group_ = &backdrop.add_component<cv::ui::CanvasGroup>();
        background_ = &backdrop.add_component<cv::ui::RectTransform>();
        background_->set_size_delta({1080, 150});
        banner_ = &backdrop.add_component<BannerController>();
        banner_->BannerBackground = background_;
        backdrop.set_active(true);
        Frame();  // the resizer registers on its start
    }

    // The container's bottom offset: 0 when it reaches the screen edge, OffsetBottom when it is
    // lifted for the banner.
    float Bottom() const { return resizer_->object().get_component<cv::ui::RectTransform>()->offset_min().y; }
    // Long enough for the backdrop's 0.3 s fade.
    void Settle() { Frames(30); }

    // Plain pointers to components that belong to the scene; SetUp points them at new ones.
    CanvasContainerResizerManager* manager_ = nullptr;
    CanvasContainerResizer* resizer_ = nullptr;
    cv::ui::CanvasGroup* group_ = nullptr;
    cv::ui::RectTransform* background_ = nullptr;
    BannerController* banner_ = nullptr;
};

// The fixture sets the platform to Android, which turns the authored height of 150 into 155 and
// leaves the width of 1080 alone.
TEST_F(Banner, TheBackdropStartsInvisibleAndAndroidAddsToItsHeight) {
    EXPECT_EQ(BannerController::Instance, banner_);
    EXPECT_FLOAT_EQ(group_->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(background_->size_delta().y, 155.0f);
    EXPECT_FLOAT_EQ(background_->size_delta().x, 1080.0f);
}

TEST_F(Banner, ALoadedBannerShowsWithItsBackdropAndLiftsTheContainers) {
    Remote("enable_banner", "true");
    StartAds();
    Settle();
    EXPECT_TRUE(AdManager::BannerLoaded);
    EXPECT_TRUE(cv::sdk::ad_network().banner_visible());
    EXPECT_TRUE(manager_->BannerEnabled());
    EXPECT_FLOAT_EQ(Bottom(), resizer_->OffsetBottom);
    EXPECT_FLOAT_EQ(group_->alpha(), 1.0f);
    EXPECT_EQ(Count("ads", "call load banner"), 1);

    // Hiding keeps the loaded banner, which is why the load count below is still 1 when it is
    // displayed again.
    AdManager::HideBanner();
    Settle();
    EXPECT_FALSE(cv::sdk::ad_network().banner_visible());
    EXPECT_FLOAT_EQ(Bottom(), 0.0f);
    EXPECT_FLOAT_EQ(group_->alpha(), 0.0f);

    // Shown again without a new load.
    AdManager::DisplayBanner();
    Settle();
    EXPECT_TRUE(cv::sdk::ad_network().banner_visible());
    EXPECT_EQ(Count("ads", "call load banner"), 1);
    AdManager::ShowBanner();
    // Read with no frame after ShowBanner(), so the lift must not depend on a later update.
    EXPECT_FLOAT_EQ(Bottom(), resizer_->OffsetBottom);
}

TEST_F(Banner, AFailedLoadHidesTheBackdropAndTheNextDisplayLoadsAgain) {
    Remote("enable_banner", "true");
    // A fill rate of 0 makes the load fail, and it has to be set before StartAds() makes the first
    // request.
    AdsSettings(Json{{"fill_rate", 0.0}});
    StartAds();
    Settle();
    EXPECT_FALSE(AdManager::BannerLoaded);
    EXPECT_FLOAT_EQ(Bottom(), 0.0f);
    EXPECT_FLOAT_EQ(group_->alpha(), 0.0f);
    EXPECT_FALSE(manager_->BannerEnabled());
    EXPECT_EQ(Count("ads", "call load banner"), 1);
    // With BannerLoaded false, displaying requests a new load, so the count goes from 1 to 2.
    AdManager::DisplayBanner();
    Frame();
    EXPECT_EQ(Count("ads", "call load banner"), 2);
}

// One combination of the switches that decide on a banner. Each row turns a single switch against
// it, except the first, which leaves the banner's own switch off.
struct OffCase {
    const char* name;
    bool enable_banner;
    bool noAds;
    bool chinese;
    const char* master;
};

TEST_F(Banner, WhenThePolicySaysNoTheBannerIsHiddenAndNeverLoaded) {
    const std::vector<OffCase> cases{
        {"banner off by default", false, false, false, "true"},
        {"no ads", true, true, false, "true"},
        {"regional build", true, false, true, "true"},
        {"master off", true, false, false, "false"},
    };
    // The ads start once for all four rows, so the load count covers the whole run: a load in one
    // row would also fail the rows after it.
    StartAds();
    for (const OffCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All four switches are written in each pass, so a row takes nothing over from the one
        // before.
        Remote("enable_banner", c.enable_banner ? "true" : "false");
        Remote("enable_ads", c.master);
        AdManager::NoAdsActive = c.noAds;
        GameConstants::IsChineseBuild = c.chinese;
        // Lifts the containers first, so that a bottom offset of 0 afterwards shows that
        // DisplayBanner() lowered them.
        manager_->UpdateCanvasScales(true);
        cv::log::Capture capture;
        AdManager::DisplayBanner();
        Settle();
        EXPECT_TRUE(capture.contains("[AD]: calling DisplayBanner method", cv::log::Level::Info));
        EXPECT_EQ(Count("ads", "call load banner"), 0);
        EXPECT_FLOAT_EQ(Bottom(), 0.0f);
        EXPECT_FALSE(AdManager::BannerLoaded);
    }
}

TEST_F(Banner, LoadOnOpenWaitsFiveSecondsOfGameTime) {
    Remote("enable_banner", "true");
    // The "1.0" in both keys is the application version set by the fixture. Loading on
    // initialisation is turned off so that it cannot hide the delayed load.
    Remote("banner_load_on_init_v1.0", "false");
    Remote("banner_load_on_open_v1.0", "true");
    StartAds();
    // With the three frames of StartAds() this makes 243 frames, about 4.05 s. The 65 frames that
    // follow bring it to 308, about 5.13 s, just past the wait.
    Frames(4 * 60);
    EXPECT_EQ(Count("ads", "call load banner"), 0);
    Frames(60 + 5);
    EXPECT_EQ(Count("ads", "call load banner"), 1);
    EXPECT_TRUE(AdManager::BannerLoaded);
}

TEST_F(Banner, HidingAndShowingDoNothingBeforeInitialisation) {
    // StartAds() is never called here. The containers are first put in the opposite state to the
    // one each call would produce, so a call that did act would show.
    manager_->UpdateCanvasScales(true);
    AdManager::HideBanner();
    EXPECT_FLOAT_EQ(Bottom(), resizer_->OffsetBottom);
    manager_->UpdateCanvasScales(false);
    AdManager::ShowBanner();
    EXPECT_FLOAT_EQ(Bottom(), 0.0f);
    EXPECT_EQ(Count("ads", "call show banner"), 0);
}

TEST_F(Banner, NoKeyReachesEventsOrTheLogAndAdUnitIdsOnlyTheImpressionReports) {
    // Opened before StartAds() so that the lines logged while the network starts are searched too.
    cv::log::Capture capture;
    Remote("enable_banner", "true");
    StartAds();
    AdUtility& utility = AddUtility();
    Frame();
    utility.DisplayRewarded(RewardType::DynamicBar, {}, {}, {}, {}, {});
    Frames(3);
    // Moves the clock on far enough for the interstitial to be allowed after the rewarded video.
    ReachTime(40.0);
    AdManager::DisplayInterstitial();
    Frames(3);
    AdManager::HideBanner();
    Frame();
    // Every format went through.
    EXPECT_EQ(Count("crash", "ad_impression"), 3);
    // An impression report names its ad unit (analytics needs it); nothing else in events.jsonl
    // does, and the log names none. The SDK key is a secret and appears nowhere.
    std::string events;
    int named = 0;
    // Each line is a copy, so erasing the unit name changes only the text searched below, not the
    // file.
    for (Json line : Events()) {
        const bool impression = line["service"] == "crash" &&
                                (line["name"] == "ad_impression" || line["name"] == "custom_ad_impression");
        if (impression && line["parameters"].contains("ad_unit_name")) {
            ++named;
            line["parameters"].erase("ad_unit_name");
        }
        events += line.dump() + "\n";
    }
    // Three formats, each reported under two names, give 3 x 2 = 6.
    EXPECT_EQ(named, 6);
    for (const std::string& secret :
         {ads_test::kSdkKey, ads_test::kBannerUnit, ads_test::kInterstitialUnit, ads_test::kRewardedUnit}) {
        EXPECT_EQ(events.find(secret), std::string::npos) << secret;
        for (const cv::log::Line& line : capture.lines()) {
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    }
    // Searches the file as written, including the unit names erased above.
    EXPECT_EQ(EventsText().find(ads_test::kSdkKey), std::string::npos);
    // Without a captured line the search of the log would pass without having checked anything.
    EXPECT_FALSE(capture.lines().empty());
}

}  // namespace
