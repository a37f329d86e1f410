// Keys and tokens are build settings: GameConstants hands them out, and nothing the services or
// the game write (events.jsonl, the log) ever holds one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics_fixture.h"
#include "game/services/OrvellEvents.h"
#include "platform/sdk/build_settings.h"

namespace analytics_test {
namespace {

// Recognisable values, none a part of another or of any name the game writes.
const std::vector<std::string> kSecrets = {
    "QXSECRETADSDKKEYqx",
    "qxsecretappt",
    "qxbanner0000001a",
    "qxinter00000001b",
    "qxreward0000001c",
    "qxms10",
    "qxms20",
    "qxms30",
    "qxms40",
    "qxms50",
    "qx9a11d",
    "qx9b22e",
};

// Every value here is also listed in kSecrets. A value added only here would be read by the
// services but never searched for in the output, so the two must be kept in step.
const char* kSettings = R"({
  "ad_sdk_key": "QXSECRETADSDKKEYqx",
  "ad_units": {"banner": ["qxbanner0000001a"], "interstitial": ["qxinter00000001b"], "rewarded": ["qxreward0000001c"]},
  "attribution_app_token": "qxsecretappt",
  "attribution_milestone_tokens": {"10": "qxms10", "20": "qxms20", "30": "qxms30", "40": "qxms40", "50": "qxms50"},
  "app_keys": {"android": "qx9a11d", "other": "qx9b22e"}
})";

class Secrets : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        auto settings = cv::sdk::parse_build_settings(kSettings);
        // Fatal, because value() on the next line may only be taken from a successful parse.
        ASSERT_TRUE(settings) << settings.error();
        cv::sdk::services().settings = std::move(settings).value();
    }
};

TEST_F(Secrets, GameConstantsReadThemFromTheSettings) {
    EXPECT_EQ(GameConstants::GetAdSdkKey(), "QXSECRETADSDKKEYqx");
    EXPECT_EQ(GameConstants::GetAttributionAppToken(), "qxsecretappt");
    EXPECT_EQ(GameConstants::GetAttributionMilestoneToken(30), "qxms30");
    // A level without a token gives empty text, not an error.
    EXPECT_EQ(GameConstants::GetAttributionMilestoneToken(35), "");
    EXPECT_EQ(GameConstants::BannerAdUnits(), (std::vector<std::string>{"qxbanner0000001a"}));
    // The settings text has no entry for this list, and a missing entry reads as an empty list.
    EXPECT_TRUE(GameConstants::RewardedRichMediaAdUnits().empty());

    // Android has its own key, while iOS and the editor both fall back to the one named "other".
    cv::application().platform = cv::Platform::Android;
    EXPECT_EQ(GameConstants::GetAppKey(), "qx9a11d");
    cv::application().platform = cv::Platform::IOS;
    EXPECT_EQ(GameConstants::GetAppKey(), "qx9b22e");
    cv::application().platform = cv::Platform::Editor;
    EXPECT_EQ(GameConstants::GetAppKey(), "qx9b22e");

    // The flag is a static of GameConstants, not a build switch, so it takes effect at the next
    // call. It removes the attribution token but leaves the ad key alone.
    GameConstants::IsChineseBuild = true;
    EXPECT_EQ(GameConstants::GetAttributionAppToken(), "") << "the regional build has none";
    EXPECT_EQ(GameConstants::GetAdSdkKey(), "QXSECRETADSDKKEYqx");
}

TEST_F(Secrets, CredentialsByAdTypeAndAnOutOfRangeType) {
    using AdType = GameConstants::AdType;
    const std::pair<AdType, const char*> cases[] = {
        {AdType::Banner, "qxbanner0000001a"},
        {AdType::Interstitial, "qxinter00000001b"},
        {AdType::Rewarded, "qxreward0000001c"},
    };
    for (const auto& [type, unit] : cases) {
        const auto units = GameConstants::GetCredential(type);
        ASSERT_TRUE(units) << static_cast<int>(type);
        EXPECT_EQ(units.value(), (std::vector<std::string>{unit}));
    }
    // 3 is the first number past the three ad types, -1 lies below them and 42 far above, so both
    // ends of the range check are covered.
    for (const int bad : {3, -1, 42}) {
        const auto units = GameConstants::GetCredential(static_cast<AdType>(bad));
        ASSERT_FALSE(units) << bad;
        // rfind with position 0 can only match at the start, so this asks whether the message
        // begins with "adType".
        EXPECT_EQ(units.error().rfind("adType", 0), 0u) << units.error();
        EXPECT_NE(units.error().find("out of range"), std::string::npos) << units.error();
    }
}

TEST_F(Secrets, NeverReachTheEventLogOrTheLog) {
    // Capturing starts before the app is added, so the lines logged during startup are searched
    // too.
    cv::log::Capture log;
    AddApp();
    GameManager& manager = AddGameManager();
    AddLeague();
    // The frames let the attribution service start; without them the milestones below would be
    // dropped and there would be no token use to examine.
    Frames(3);
    // Through every milestone, then the gameplay events and a bad ad type.
    for (int i = 0; i < 50; ++i) manager.LevelCompleted();
    OrvellEvents::UpgradeButtonPressed("stamina", "2");
    OrvellEvents::MatchButtonPressed();
    OrvellEvents::MatchSuccess(50, 30, 20, 40);
    (void)GameConstants::GetCredential(static_cast<GameConstants::AdType>(9));
    // A settings file that is wrong in a secret member names the member only.
    const auto bad = cv::sdk::parse_build_settings(R"({"ad_sdk_key": ["QXSECRETADSDKKEYqx"]})");
    ASSERT_FALSE(bad);
    // The parse error goes through the log so that the search below covers its text as well.
    cv::log::error("{}", bad.error());

    // Guards against an empty success: one start and five milestones make 6 lines, which proves
    // that the tokens were in use when the output was written. The check that the log has lines
    // does the same for the log.
    ASSERT_EQ(EventsOf("attribution").size(), 6u) << "the start and five milestones were written";
    const std::string events = read_bytes(data_ / "events.jsonl");
    ASSERT_FALSE(log.lines().empty());
    for (const std::string& secret : kSecrets) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(events.find(secret), std::string::npos);
        for (const cv::log::Line& line : log.lines())
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
}

TEST(GameConstantsFacts, TheBuildsOwnConstants) {
    // Set explicitly because the flag outlives each test and an earlier one may have turned it on.
    // It is put back to false below for the same reason.
    GameConstants::IsChineseBuild = false;
    EXPECT_EQ(GameConstants::GetProductName(), "Courtvale");
    EXPECT_FLOAT_EQ(GameConstants::ButtonAnimDuration, 0.5f);
    const std::string bundle = GameConstants::GetBundleIdentifier();
    EXPECT_EQ(bundle.find("china"), std::string::npos);
    // Two dots mean three parts, as in a.b.c. The regional identifier adds its suffix straight to
    // the last part, without a further dot.
    EXPECT_EQ(std::count(bundle.begin(), bundle.end(), '.'), 2) << "reverse-domain: " << bundle;
    GameConstants::IsChineseBuild = true;
    EXPECT_EQ(GameConstants::GetBundleIdentifier(), bundle + "china");
    GameConstants::IsChineseBuild = false;

    EXPECT_EQ(GameConstants::GetOrvellKeys(),
              (std::map<std::string, std::string>{{"gameId", ""}, {"gameSecret", ""}}));
    // The application info is shared by the whole process, so it is copied first and restored at
    // the end. The check between is an EXPECT, which does not return early and skip the restore.
    const cv::ApplicationInfo saved = cv::application();
    cv::application().platform = cv::Platform::Android;
    EXPECT_FALSE(GameConstants::IsIpad());
    cv::application() = saved;
}

}  // namespace
}  // namespace analytics_test
