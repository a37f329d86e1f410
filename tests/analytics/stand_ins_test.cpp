// The attribution, crash and analytics, and social SDK stand-ins on their own: the exact lines
// they write and the rules of the real services they keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics_fixture.h"

namespace analytics_test {
namespace {

using StandIns = ServicesTest;

// Splits the file at its newlines. getline yields no extra empty entry after the last newline, so
// the size is the number of events written.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(read_bytes(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(StandIns, AttributionStartsOnceAndTracksOnlyAfterItStarted) {
    cv::sdk::AttributionService& attribution = cv::sdk::services().attribution;
    cv::log::Capture log;
    // Nothing is queued: this event is missing from the file even after the service has started.
    attribution.track_event("tok", "early");
    EXPECT_TRUE(log.contains("event early tracked before the service started", cv::log::Level::Warning));

    cv::sdk::AttributionConfig config;
    config.app_token = "tokentoken12";
    config.environment = cv::sdk::ATTRIBUTION_SANDBOX;
    config.set_log_level(3);
    attribution.start(config);
    // The same config object is changed and passed again, so the sandbox value checked below shows
    // that the service kept the settings of the first start.
    config.environment = cv::sdk::ATTRIBUTION_PRODUCTION;
    attribution.start(config);
    EXPECT_TRUE(log.contains("start called again", cv::log::Level::Warning));
    EXPECT_EQ(attribution.config().environment, cv::sdk::ATTRIBUTION_SANDBOX) << "the first start holds";

    attribution.track_event("tok", "milestone_20", 20);
    attribution.track_event("tok", "no_level");
    const auto lines = Lines(data_ / "events.jsonl");
    // The start, milestone_20 and no_level make three. The early event and the second start left
    // only log warnings.
    ASSERT_EQ(lines.size(), 3u);
    // Compared as whole text, so the order of the members counts. The token itself is not written,
    // only that one was set, and time is 0.0 because no frame has run.
    EXPECT_EQ(lines[0],
              R"({"service":"attribution","kind":"start","name":"start","level":null,"parameters":)"
              R"({"app_token_set":true,"environment":0,"log_level":3,"allow_suppress_log_level":false},)"
              R"("time":0.0})");
    EXPECT_EQ(lines[1], R"({"service":"attribution","kind":"event","name":"milestone_20","level":20,)"
                        R"("parameters":{},"time":0.0})");
    EXPECT_NE(lines[2].find(R"("name":"no_level","level":null)"), std::string::npos);
}

TEST_F(StandIns, TheSuppressLevelNeedsItsSwitch) {
    cv::sdk::AttributionConfig config;
    // Without allow_suppress_log_level the request is lowered to 6; with it, the 7 is kept.
    config.set_log_level(cv::sdk::AttributionService::SUPPRESS_LOG_LEVEL);
    cv::sdk::services().attribution.start(config);
    EXPECT_EQ(cv::sdk::services().attribution.config().log_level, 6) << "assert, the quietest allowed";

    // A start after the first is ignored, so the service must be reset before it will take the
    // changed config.
    cv::sdk::services().attribution.reset();
    config.allow_suppress_log_level = true;
    cv::sdk::services().attribution.start(config);
    EXPECT_EQ(cv::sdk::services().attribution.config().log_level, 7);
}

TEST_F(StandIns, DependencyChecksCompleteLaterWithAnEngineAndAtOnceWithout) {
    cv::sdk::CrashAnalyticsService& crash = cv::sdk::services().crash_analytics;
    std::vector<std::string> heard;
    // Captures heard by reference and may run in a later frame, so heard has to outlive every
    // check that is still waiting.
    const auto note = [&](cv::sdk::DependencyStatus s) {
        heard.emplace_back(cv::sdk::dependency_status_name(s));
    };
    crash.options.frames_to_check = 2;
    crash.check_and_fix_dependencies(note);
    // The check was asked for before frame 0 with 2 frames to wait. Frames 0 and 1 leave it
    // pending, and the third call runs frame 2, which completes it.
    Frame();
    Frame();
    EXPECT_TRUE(heard.empty()) << "asked before frame 0: done in frame 2";
    Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"available"}));

    // With 0 frames to wait the callback runs inside the call, so heard can be read on the next
    // line.
    crash.options.frames_to_check = 0;
    crash.options.dependency_status = cv::sdk::DependencyStatus::UnavailableUpdating;
    crash.check_and_fix_dependencies(note);
    EXPECT_EQ(heard.back(), "unavailable_updating");

    // The log's clock is removed before the engine is destroyed, so the log holds no clock from
    // then on.
    cv::sdk::services().event_log.set_clock(nullptr);
    engine_.reset();
    // Asks for 5 frames that can never come. The third entry shows that the wait is skipped when
    // there is no engine.
    crash.options.frames_to_check = 5;
    crash.check_and_fix_dependencies(note);
    EXPECT_EQ(heard.size(), 3u) << "no engine, no frames: at once";
}

TEST_F(StandIns, AResetDropsAWaitingCheck) {
    cv::sdk::CrashAnalyticsService& crash = cv::sdk::services().crash_analytics;
    int calls = 0;
    crash.check_and_fix_dependencies([&](cv::sdk::DependencyStatus) { ++calls; });
    // The reset discards the stored callback as well as the wait, so the frames that follow have
    // nothing to call.
    crash.reset();
    Frames(3);
    EXPECT_EQ(calls, 0);
}

TEST_F(StandIns, CrashEventsKeepTheirParametersInOrder) {
    cv::sdk::CrashAnalyticsService& crash = cv::sdk::services().crash_analytics;
    // 3000000000 is above 2147483647, the largest signed 32-bit value, so it only comes out right
    // if the count stays 64-bit all the way to the file.
    crash.log_event("ad_impression", {{"ad_platform", std::string("sim")},
                                      {"value", 0.0125},
                                      {"count", std::int64_t{3000000000}},
                                      {"currency", std::string("USD")}});
    // The first request for the default app writes a line and the second does not, which with the
    // event makes two.
    EXPECT_EQ(crash.default_app().name, "[DEFAULT]");
    (void)crash.default_app();
    const auto lines = Lines(data_ / "events.jsonl");
    ASSERT_EQ(lines.size(), 2u) << "the default app is obtained once";
    EXPECT_EQ(lines[0],
              R"({"service":"crash","kind":"event","name":"ad_impression","level":null,"parameters":)"
              R"({"ad_platform":"sim","value":0.0125,"count":3000000000,"currency":"USD"},"time":0.0})");
}

TEST_F(StandIns, SocialAppEventsCarryTheirValueAfterTheParameters) {
    cv::sdk::SocialSdk& social = cv::sdk::services().social;
    cv::sdk::ParameterBag parameters;
    // Set as text, so the level appears in quotes as "4" among the parameters, while the event's
    // own level member stays null.
    parameters.set_text("level", "4");
    parameters.set_text("type", "revive");
    social.log_app_event("rw_ad_finished", 1.0f, parameters);
    // An absent value is written as null, which keeps it distinct from a real value of 0.
    social.log_app_event("plain", std::nullopt, cv::sdk::ParameterBag{});
    const auto lines = Lines(data_ / "events.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"service":"social","kind":"app_event","name":"rw_ad_finished","level":null,)"
                        R"("parameters":{"level":"4","type":"revive"},"value":1.0,"time":0.0})");
    EXPECT_NE(lines[1].find(R"("parameters":{},"value":null)"), std::string::npos) << lines[1];
}

TEST_F(StandIns, SocialInitialisationReportsBeforeItReturns) {
    cv::sdk::SocialSdk& social = cv::sdk::services().social;
    bool initialisedInCallback = false;
    // No frame runs here, so the flag can only be true if the callback ran before initialise
    // returned, with the SDK already marked as initialised.
    social.initialise([&] { initialisedInCallback = social.is_initialised(); }, nullptr);
    EXPECT_TRUE(initialisedInCallback);
    cv::sdk::services().reset();
    EXPECT_FALSE(cv::sdk::services().social.is_initialised());
}

TEST(DependencyStatusNames, ReadBackAsTheyAreWritten) {
    using cv::sdk::DependencyStatus;
    for (const DependencyStatus s :
         {DependencyStatus::Available, DependencyStatus::UnavailableDisabled,
          DependencyStatus::UnavailableInvalid, DependencyStatus::UnavailableMissing,
          DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdateRequired,
          DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableOther}) {
        // A name that failed to parse would give no value, which is not equal to any status, so a
        // missing entry in either direction fails here.
        EXPECT_EQ(cv::sdk::parse_dependency_status(cv::sdk::dependency_status_name(s)), s);
    }
    // The written form is lower case, "available", and parsing is case-sensitive.
    EXPECT_FALSE(cv::sdk::parse_dependency_status("Available"));
}

}  // namespace
}  // namespace analytics_test
