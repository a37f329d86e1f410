// The shared event log and the analytics service on top of it: the exact line format, flushing,
// a log that cannot open, and each analytics call's line.
#include "platform/sdk/event_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/log.h"
#include "platform/sdk/analytics_service.h"
#include "platform/sdk/services.h"
#include "sdk_fixture.h"

namespace {

using cv::sdk::AnalyticsService;
using cv::sdk::EventLog;
using cv::sdk::ParameterBag;

// Checks the event log by appending events and comparing the JSON lines that reach events.jsonl,
// then does the same for the analytics service, which writes through that log. The fixture opens a
// log in a temporary folder and feeds its clock from now_, so a test sets the time before it
// appends. The analytics fixture builds on it and puts a service over the same log. Later tests
// need no file for parameter bags and subscriptions, and the last one uses the process-wide
// services, which it resets before and after use.
class EventLogTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(log_.open(folder_.path()));
        log_.set_clock([this] { return now_; });
    }
    // Reads the file afresh on each call, so it sees what is on disk and not what the log may hold
    // in memory.
    std::vector<std::string> lines() const { return sdk_test::read_lines(folder_ / "events.jsonl"); }

    // Declared before log_ and so destroyed after it: the log goes away while its folder object
    // still exists.
    sdk_test::TempFolder folder_;
    EventLog log_;
    double now_ = 0;
};

TEST_F(EventLogTest, WritesOneFlushedLinePerCallInMemberOrder) {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    // zeta goes in before alpha on purpose: ordered_json keeps the order of insertion, whereas
    // plain nlohmann::json would sort the names.
    parameters["zeta"] = 1;
    parameters["alpha"] = "x";
    now_ = 12.5;
    log_.append("analytics", "custom", "match_fail", 3, parameters);
    // Read while the log is still open: the line must already be on disk.
    ASSERT_EQ(lines(), (std::vector<std::string>{
                           R"({"service":"analytics","kind":"custom","name":"match_fail","level":3,)"
                           R"("parameters":{"zeta":1,"alpha":"x"},"time":12.5})"}));

    now_ = 13.25;
    // A missing level is written as null, and an empty array given as parameters still comes out
    // as {}, so readers always find an object there.
    log_.append("attribution", "event", "abc123", std::nullopt, nlohmann::ordered_json::array());
    const auto all = lines();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], R"({"service":"attribution","kind":"event","name":"abc123","level":null,)"
                      R"("parameters":{},"time":13.25})");
    EXPECT_EQ(log_.lines_written(), 2);
}

TEST_F(EventLogTest, WithoutAClockTimeIsZero) {
    log_.set_clock(nullptr);
    log_.append("crash", "event", "ad_impression", std::nullopt, nlohmann::ordered_json::object());
    ASSERT_EQ(lines().size(), 1u);
    // The closing brace in the pattern also pins time as the last member of the line.
    EXPECT_NE(lines()[0].find(R"("time":0.0})"), std::string::npos) << lines()[0];
}

TEST_F(EventLogTest, AppendsToAnEarlierRun) {
    log_.append("analytics", "level", "started", 1, nlohmann::ordered_json::object());
    log_.close();
    EventLog again;
    // Opening an existing file must add to it; truncating it would leave one line instead of two.
    ASSERT_TRUE(again.open(folder_.path()));
    again.append("analytics", "level", "started", 2, nlohmann::ordered_json::object());
    EXPECT_EQ(lines().size(), 2u);
}

TEST(EventLog, UnopenableFileWritesOneErrorAndDropsEvents) {
    sdk_test::TempFolder folder;
    // A plain file where the data folder should be.
    sdk_test::write_bytes(folder / "data", "not a folder");
    // Starts before open(), because the single error line comes from there; the three dropped
    // events must add no further ones.
    cv::log::Capture capture;
    EventLog log;
    EXPECT_FALSE(log.open(folder / "data"));
    for (int i = 0; i < 3; ++i) log.append("analytics", "custom", "x", i, nlohmann::ordered_json::object());
    EXPECT_FALSE(log.is_open());
    EXPECT_EQ(log.lines_written(), 0);
    EXPECT_EQ(capture.count(cv::log::Level::Error), 1u);
    EXPECT_TRUE(capture.contains("events are not recorded", cv::log::Level::Error));
}

TEST(EventLog, NeverOpenedDropsQuietly) {
    cv::log::Capture capture;
    EventLog log;
    log.append("analytics", "custom", "x", 1, nlohmann::ordered_json::object());
    // A log nobody tried to open stays silent, unlike one whose open() failed.
    EXPECT_EQ(capture.count(cv::log::Level::Error), 0u);
    EXPECT_EQ(log.lines_written(), 0);
}

class AnalyticsTest : public EventLogTest {
protected:
    // Keeps to the fixture's log_, which as a base class member is built before this service and
    // destroyed after it.
    AnalyticsService analytics_{log_};
};

TEST_F(AnalyticsTest, CustomEventKeepsParameterOrderAndTypes) {
    ParameterBag bag;
    bag.set_int("user_fg", 55);
    bag.set_int("user_pts", 30);
    bag.set_text("team-id", "falcons");
    bag.set_double("user_stamina", 0.75);
    // Setting a key again changes the value but not its place, so user_fg is written first, as 56.
    bag.set_int("user_fg", 56);  // replaced where it stands
    analytics_.custom_event("match_fail", 4, bag);
    analytics_.custom_event("shoot_on_exhausted", 4);
    const auto all = lines();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], R"({"service":"analytics","kind":"custom","name":"match_fail","level":4,)"
                      R"("parameters":{"user_fg":56,"user_pts":30,"team-id":"falcons","user_stamina":0.75},)"
                      R"("time":0.0})");
    EXPECT_EQ(all[1], R"({"service":"analytics","kind":"custom","name":"shoot_on_exhausted","level":4,)"
                      R"("parameters":{},"time":0.0})");
}

TEST_F(AnalyticsTest, CustomDataFollowsTheParameters) {
    ParameterBag bag;
    bag.set_text("a", "b");
    bag.set_custom_data("extra");
    // The custom data becomes a member of its own beside the parameters, not an entry inside them.
    analytics_.custom_event("x", 1, bag);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0], R"({"service":"analytics","kind":"custom","name":"x","level":1,)"
                          R"("parameters":{"a":"b"},"custom_data":"extra","time":0.0})");
}

TEST_F(AnalyticsTest, LevelEventsAndTransactions) {
    now_ = 1.5;
    analytics_.level_started(9);
    analytics_.level_failed(9);
    analytics_.level_completed(10);
    // 2 to the power of 40 is 1099511627776, far beyond 32 bits, so an amount squeezed into an int
    // on the way would show in the line.
    const std::int64_t big = std::int64_t{1} << 40;
    analytics_.transaction("Money", 10, big, big + 250, "Training");
    EXPECT_EQ(
        lines(),
        (std::vector<std::string>{
            R"({"service":"analytics","kind":"level","name":"started","level":9,"parameters":{},"time":1.5})",
            R"({"service":"analytics","kind":"level","name":"failed","level":9,"parameters":{},"time":1.5})",
            R"({"service":"analytics","kind":"level","name":"completed","level":10,"parameters":{},"time":1.5})",
            R"({"service":"analytics","kind":"transaction","name":"Money","level":10,)"
            R"("parameters":{"amount":1099511627776,"final_amount":1099511628026,"source":"Training"},)"
            R"("time":1.5})"}));
}

TEST(ParameterBag, FindsValuesByKey) {
    ParameterBag bag;
    EXPECT_TRUE(bag.empty());
    bag.set_double("d", 2.5);
    bag.set_text("t", "x");
    ASSERT_NE(bag.find("d"), nullptr);
    // std::get throws if the value is held as another type, so these lines check the stored type
    // as well as the value.
    EXPECT_EQ(std::get<double>(*bag.find("d")), 2.5);
    EXPECT_EQ(std::get<std::string>(*bag.find("t")), "x");
    EXPECT_EQ(bag.find("none"), nullptr);
    bag.set_int("d", 3);  // a key may change its type
    EXPECT_EQ(std::get<std::int32_t>(*bag.find("d")), 3);
    // Still two entries, because the int took the place of the double under "d".
    EXPECT_EQ(bag.entries().size(), 2u);
}

TEST(AnalyticsNotifications, SubscribersRunInOrderWithTheConsentFlag) {
    EventLog log;
    AnalyticsService analytics(log);
    std::vector<std::string> calls;
    // subscribe() returns the handle that unsubscribe() needs later. The log is never opened here,
    // since raising notifications does not depend on it.
    auto first = analytics.on_open_result.subscribe(
        [&](bool consent) { calls.push_back(consent ? "1:yes" : "1:no"); });
    auto second = analytics.on_open_result.subscribe(
        [&](bool consent) { calls.push_back(consent ? "2:yes" : "2:no"); });
    auto loaded = analytics.on_remote_config_loaded.subscribe([&] { calls.push_back("loaded"); });
    auto ready = analytics.on_initialised.subscribe([&] { calls.push_back("initialised"); });

    analytics.on_initialised.raise();
    analytics.on_open_result.raise(true);
    // From here only the second subscriber is left, which is why "2:no" appears in the expected
    // calls without a "1:no".
    analytics.on_open_result.unsubscribe(first);
    analytics.on_open_result.raise(false);
    analytics.on_remote_config_loaded.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"initialised", "1:yes", "2:yes", "2:no", "loaded"}));
    analytics.on_open_result.unsubscribe(second);
    analytics.on_remote_config_loaded.unsubscribe(loaded);
    analytics.on_initialised.unsubscribe(ready);
}

TEST(Services, AnalyticsWritesToTheSharedLogAndResetPutsThingsBack) {
    sdk_test::TempFolder folder;
    auto& services = cv::sdk::services();
    // The services are shared by the whole process, so anything an earlier test left behind is
    // cleared first.
    services.reset();
    ASSERT_TRUE(services.event_log.open(folder.path()));
    services.event_log.set_clock([] { return 2.0; });
    services.remote_config.set("enable_ads", "false");
    // Subscribed only so that the reset below has a subscriber to remove.
    [[maybe_unused]] const auto sub = services.analytics.on_initialised.subscribe([] {});

    services.analytics.level_started(1);
    EXPECT_EQ(
        sdk_test::read_lines(folder / "events.jsonl"),
        (std::vector<std::string>{
            R"({"service":"analytics","kind":"level","name":"started","level":1,"parameters":{},"time":2.0})"}));

    // One reset has to close the log, empty the remote config and drop the subscribers. The file
    // itself stays on disk with its one line.
    services.reset();
    EXPECT_FALSE(services.event_log.is_open());
    EXPECT_TRUE(services.remote_config.keys().empty());
    EXPECT_TRUE(services.analytics.on_initialised.empty());
    services.analytics.level_started(2);  // dropped: the log is closed
    EXPECT_EQ(sdk_test::read_lines(folder / "events.jsonl").size(), 1u);
}

}  // namespace
