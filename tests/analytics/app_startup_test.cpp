// The start-up component bringing up the social SDK, the crash and analytics service and the
// attribution service, and listening to the analytics notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics_fixture.h"

namespace analytics_test {
namespace {

using Lines = std::vector<std::string>;
using StartUp = ServicesTest;

// Follows the start-up one frame at a time. Activating the app writes the social lines and asks
// for the dependency check at once, the first frame starts the attribution service, and the second
// brings the check's result, which is what switches crash collection on. Code that needs the crash
// service therefore has to wait for IsCrashAnalyticsReady.
TEST_F(StartUp, BringsUpEachServiceInHookOrder) {
    AddApp();
    EXPECT_EQ(Calls(Events()),
              (Lines{"social init initialise", "social app activate", "crash dependencies check"}))
        << "when created";
    Frame();
    EXPECT_EQ(Calls(Events()).back(), "attribution start start") << "when first activated";
    EXPECT_FALSE(App::IsCrashAnalyticsReady) << "the dependency check has not come back yet";

    Frame();
    const auto events = Events();
    EXPECT_EQ(Calls(events),
              (Lines{"social init initialise", "social app activate", "crash dependencies check",
                     "attribution start start", "crash dependencies result", "crash collection enabled",
                     "crash app default"}));
    // Index 4 is the result of the check and index 2 the request for it.
    EXPECT_EQ(events[4]["parameters"], (Json{{"status", "available"}}));
    EXPECT_GT(events[4]["time"].get<double>(), events[2]["time"].get<double>())
        << "completed on a later frame";
    EXPECT_TRUE(App::IsCrashAnalyticsReady);
    EXPECT_TRUE(cv::sdk::services().crash_analytics.analytics_collection_enabled());
    EXPECT_TRUE(cv::sdk::services().social.is_initialised());

    Frames(10);
    EXPECT_EQ(Events().size(), events.size()) << "start-up happens once";
}

// The number of frames has to be set before the app asks for the check. With 3 the result comes on
// the fourth frame, where the default run has it on the second.
TEST_F(StartUp, ASlowDependencyCheckCompletesWhenItIsDone) {
    cv::sdk::services().crash_analytics.options.frames_to_check = 3;
    AddApp();
    Frames(3);
    EXPECT_FALSE(App::IsCrashAnalyticsReady);
    Frame();
    EXPECT_TRUE(App::IsCrashAnalyticsReady);
}

// The app is destroyed before a frame has run, yet the check still completes and sets the flag.
// The flag is static, so the completion must not rely on the app object.
TEST_F(StartUp, ADependencyCheckOutlivesTheAppThatAskedForIt) {
    App& app = AddApp();
    engine_->scene().destroy(app.object());
    Frames(2);
    EXPECT_TRUE(App::IsCrashAnalyticsReady) << "the service's own task, not the app's routine";
}

// A failed check ends the crash sequence after its result: collection is not enabled and no
// default app line follows. The attribution service does not depend on it and starts all the same.
TEST_F(StartUp, UnavailableDependenciesLeaveTheServiceOffWithAnErrorLine) {
    cv::sdk::services().crash_analytics.options.dependency_status =
        cv::sdk::DependencyStatus::UnavailableMissing;
    cv::log::Capture log;
    AddApp();
    Frames(2);
    EXPECT_FALSE(App::IsCrashAnalyticsReady);
    EXPECT_FALSE(cv::sdk::services().crash_analytics.analytics_collection_enabled());
    EXPECT_EQ(log.count(cv::log::Level::Error), 1u);
    EXPECT_TRUE(log.contains("unavailable_missing", cv::log::Level::Error));
    const Lines crash = Calls(EventsOf("crash"));
    EXPECT_EQ(crash, (Lines{"crash dependencies check", "crash dependencies result"}));
    EXPECT_EQ(OnlyEvent("attribution", "start")["name"], "start") << "the rest starts as usual";
}

// A failed initialisation is logged as information, not as an error, and the activation line is
// left out.
TEST_F(StartUp, ASocialSdkThatFailsToInitialiseIsOnlyNoted) {
    cv::sdk::services().social.options.initialises = false;
    cv::log::Capture log;
    AddApp();
    Frame();
    EXPECT_EQ(Calls(EventsOf("social")), (Lines{"social init initialise"}));
    EXPECT_EQ(OnlyEvent("social", "init")["parameters"], (Json{{"initialised", false}}));
    EXPECT_TRUE(log.contains("social SDK: failed to initialise", cv::log::Level::Info));
    EXPECT_EQ(log.count(cv::log::Level::Error), 0u);
}

// The app has to look at the SDK's state first, since initialising it again would add a second
// init line.
TEST_F(StartUp, AnInitialisedSocialSdkIsOnlyActivated) {
    cv::sdk::services().social.initialise(nullptr, nullptr);
    AddApp();
    EXPECT_EQ(Calls(EventsOf("social")), (Lines{"social init initialise", "social app activate"}))
        << "one initialisation (the earlier one), then the app's activation";
}

// One app per case: the remote text it finds, and the environment or log level it starts with.
struct NameCase {
    const char* text;  // null: the key is absent
    // The number expected in the attribution start line: the environment in one test, the log
    // level in the other.
    int value;
};

// An absent key gives 1, as does "production" in either case. Other texts give 0, including the
// empty one, so a key that is present but empty differs from a missing one. "productions" shows
// that the whole word has to match.
TEST_F(StartUp, TheEnvironmentIsMatchedWithoutRegardToCase) {
    const NameCase cases[] = {
        {nullptr, 1},   {"production", 1}, {"PRODUCTION", 1}, {"Sandbox", 0},     {"SANDBOX", 0},
        {"staging", 0}, {"", 0},           {" sandbox", 0},   {"productions", 0},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(absent)");
        TearDown();
        SetUp();
        if (c.text) cv::sdk::services().remote_config.set("ADJUST_ENVIRONMENT", c.text);
        // The key, unlike its value, is case-sensitive: if this one were read, the absent case
        // would give 0 instead of 1.
        cv::sdk::services().remote_config.set("adjust_environment", "sandbox");  // not the key read
        AddApp();
        Frame();
        EXPECT_EQ(OnlyEvent("attribution", "start")["parameters"]["environment"], c.value);
    }
}

// An absent key gives 5, the same as "error", while an unknown word gives 0. "warning" is such a
// word, since only "warn" is accepted.
TEST_F(StartUp, TheLogLevelIsMatchedWithoutRegardToCase) {
    const NameCase cases[] = {
        {nullptr, 5},   {"verbose", 1}, {"DEBUG", 2},  {"Info", 3},     {"warn", 4},
        {"warning", 0}, {"error", 5},   {"ASSERT", 6}, {"suppress", 7}, {"loud", 0},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(absent)");
        TearDown();
        SetUp();
        if (c.text) cv::sdk::services().remote_config.set("ADJUST_LOG_LEVEL", c.text);
        AddApp();
        Frame();
        const Json start = OnlyEvent("attribution", "start");
        EXPECT_EQ(start["parameters"]["log_level"], c.value);
        // The permission to suppress does not follow the level: it is true in all ten cases.
        EXPECT_EQ(start["parameters"]["allow_suppress_log_level"], true);
    }
}

TEST_F(StartUp, TheAttributionTokenComesFromTheSettingsExceptInTheRegionalBuild) {
    cv::sdk::services().settings.attribution_app_token = "abcdefabcdef";
    AddApp();
    Frame();
    // The event line says only whether a token is set, so the token itself is read from the
    // service's configuration.
    EXPECT_EQ(OnlyEvent("attribution", "start")["parameters"]["app_token_set"], true);
    EXPECT_EQ(cv::sdk::services().attribution.config().app_token, "abcdefabcdef");

    TearDown();
    SetUp();
    // The token is set again for the second run, so that a false below can only come from the
    // regional build.
    cv::sdk::services().settings.attribution_app_token = "abcdefabcdef";
    GameConstants::IsChineseBuild = true;
    AddApp();
    Frame();
    EXPECT_EQ(OnlyEvent("attribution", "start")["parameters"]["app_token_set"], false);
}

// The two kinds of subscription end at different times: the analytics handlers stay through a
// disable and go when the app is destroyed, while the level handlers go as soon as it is disabled.
TEST_F(StartUp, AnalyticsNotificationsAreHeardOnceAndStayHeardWhileDisabled) {
    App& app = AddApp();
    cv::sdk::AnalyticsService& analytics = cv::sdk::services().analytics;
    app.set_enabled(false);
    app.set_enabled(true);
    EXPECT_EQ(analytics.on_initialised.subscriber_count(), 1u) << "a second enable adds no second handler";

    // Opened after the app has started, so the count below covers only the three notifications
    // raised here.
    cv::log::Capture log;
    app.set_enabled(false);
    analytics.on_initialised.raise();
    analytics.on_open_result.raise(true);
    analytics.on_remote_config_loaded.raise();
    EXPECT_EQ(log.count(cv::log::Level::Info), 3u);
    EXPECT_TRUE(log.contains("analytics: initialised", cv::log::Level::Info));
    EXPECT_TRUE(log.contains("privacy consent dialog required: true", cv::log::Level::Info));
    EXPECT_TRUE(log.contains("remote configuration loaded", cv::log::Level::Info));
    EXPECT_TRUE(BraskGameManager::OnLevelStart.empty()) << "the level events do stop";

    // The service outlives the app, so handlers left behind would be called for an object that no
    // longer exists.
    engine_->scene().destroy(app.object());
    EXPECT_TRUE(analytics.on_initialised.empty());
    EXPECT_TRUE(analytics.on_open_result.empty());
    EXPECT_TRUE(analytics.on_remote_config_loaded.empty());
}

// Checks that the authored scene contains the start-up component. With no remote text the
// environment is the default 1, and two frames are enough for the dependency check to return.
TEST_F(StartUp, TheGameSceneStartsTheServices) {
    AddGameScene();
    Frames(2);
    EXPECT_EQ(OnlyEvent("attribution", "start")["parameters"]["environment"], 1);
    EXPECT_TRUE(App::IsCrashAnalyticsReady);
    EXPECT_TRUE(cv::sdk::services().social.is_initialised());
}

}  // namespace
}  // namespace analytics_test
