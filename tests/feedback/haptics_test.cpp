// The haptics facade and the device plugin stand-in: the global switch, the platform, the event
// log, the double tap and the tuning pattern.
#include <gtest/gtest.h>

#include <vector>

#include "feedback_fixture.h"
#include "game/services/DeviceHaptics.h"
#include "game/services/TapticBrask.h"
#include "game/services/TestTapticBrask.h"

namespace feedback_test {
namespace {

// Sends haptic requests through the TapticBrask facade and compares what comes out at three
// points. DeviceHaptics counts what reached the plugin (Requested) and what the switch and the
// platform let through (Produced), while the "haptics" event log keeps the time of recorded
// impacts. The timing tests run a routine or a component over simulated frames and measure the
// gaps between those log times. Counts and switches are static state, so tests that loop over
// cases call DeviceHaptics::Reset before each one.
class HapticsTest : public FeedbackTest {
protected:
    // A component to host routines.
    cv::Component& Host() { return scene().create_object("Host").add_component<cv::Component>(); }

    // Times of the produced impacts of one kind, from the event log.
    std::vector<double> Times(const char* name) {
        // Log order is kept, so the difference of two neighbours is the gap between two impacts.
        std::vector<double> t;
        for (const auto& e : Events("haptics")) {
            if (e["name"] == name) t.push_back(e["time"].get<double>());
        }
        return t;
    }
};

TEST_F(HapticsTest, EachStrengthReachesThePluginAndIsRecorded) {
    TapticBrask::Light();
    TapticBrask::Medium();
    TapticBrask::Medium();
    TapticBrask::Heavy();
    DeviceHaptics::Success();
    // The two Medium calls give the 2. Both tallies match here because nothing silences the
    // device.
    const HapticCounts expected{1, 2, 1, 1};
    EXPECT_EQ(DeviceHaptics::Produced(), expected);
    EXPECT_EQ(DeviceHaptics::Requested(), expected);

    const auto events = Events("haptics");
    ASSERT_EQ(events.size(), 5u);
    const char* names[] = {"light", "medium", "medium", "heavy", "success"};
    const char* kinds[] = {"impact", "impact", "impact", "impact", "pattern"};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["name"], names[i]);
        EXPECT_EQ(events[i]["kind"], kinds[i]);
        EXPECT_TRUE(events[i]["level"].is_null());
    }
}

TEST_F(HapticsTest, WhatSilencesTheVibration) {
    struct Case {
        const char* name;
        bool tapticOn;
        bool facadeEnabled;
        cv::Platform platform;
        int requested;  // reaching the plugin
        int produced;
    };
    const Case cases[] = {
        {"on, phone", true, true, cv::Platform::Android, 1, 1},
        {"on, iOS", true, true, cv::Platform::IOS, 1, 1},
        {"vibration off in the settings", false, true, cv::Platform::Android, 1, 0},
        {"development editor", true, true, cv::Platform::Editor, 1, 0},
        {"facade switched off", true, false, cv::Platform::Android, 0, 0},
    };
    for (const Case& c : cases) {
        // Reset must come before SetTapticOn, because it also turns the vibration switch back on.
        DeviceHaptics::Reset();
        DeviceHaptics::SetTapticOn(c.tapticOn);
        TapticBrask::SetEnabled(c.facadeEnabled);
        cv::application().platform = c.platform;
        TapticBrask::Medium();
        EXPECT_EQ(DeviceHaptics::Requested().medium, c.requested) << c.name;
        EXPECT_EQ(DeviceHaptics::Produced().medium, c.produced) << c.name;
    }
    // The last case leaves the facade off, and that switch is static.
    TapticBrask::SetEnabled(true);
    // Two of the five cases expect a produced impact, the Android and the iOS one, so the log
    // holds two lines.
    EXPECT_EQ(Events("haptics").size(), 2u) << "only produced impacts are recorded";
}

// Most of a long run's log would be haptic lines: the device still plays every impact and the
// pattern, but the log records them only when the settings (or --record-haptics) ask.
TEST_F(HapticsTest, TheLogRecordsHapticsOnlyWhenAskedTo) {
    for (const bool record : {false, true}) {
        cv::sdk::services().settings.record_haptics = record;
        // The log keeps growing over both passes, so each pass counts its own lines: 0 are added
        // with recording off, then 3 with it on.
        const std::size_t before = Events("haptics").size();
        DeviceHaptics::Reset();
        TapticBrask::Light();
        TapticBrask::Heavy();
        DeviceHaptics::Success();
        EXPECT_EQ(DeviceHaptics::Produced().Total(), 3) << record;
        EXPECT_EQ(Events("haptics").size() - before, record ? 3u : 0u) << record;
    }
}

TEST_F(HapticsTest, ADoubleTapIsTwoTapsTheDelayApart) {
    cv::Component& host = Host();
    Frame();
    host.start_routine(TapticBrask::DoubleTap(0.1f, TapticBrask::TapType::Heavy));
    RunFor(0.3);
    const std::vector<double> heavy = Times("heavy");
    ASSERT_EQ(heavy.size(), 2u);
    // The tolerance of one and a half frames allows for a wait that ends on a frame instead of
    // exactly after 0.1 s.
    EXPECT_NEAR(heavy[1] - heavy[0], 0.1, 1.5 * kFrameDt);
    EXPECT_EQ(DeviceHaptics::Produced().Total(), 2);

    host.start_routine(TapticBrask::DoubleTap(0.1f, static_cast<TapticBrask::TapType>(7)));
    RunFor(0.3);
    // Still the 2 of the first double tap, as nothing resets the counts in between.
    EXPECT_EQ(DeviceHaptics::Produced().Total(), 2) << "an unknown strength does nothing";
}

TEST_F(HapticsTest, TheTuningPatternIsSixLightTaps) {
    // Adding the component is enough to start the pattern; the test calls nothing on it.
    scene().create_object("Tuning").add_component<TestTapticBrask>();
    // Six taps have five gaps of 0.3 s, 1.5 s in all, so 2 s covers the pattern and would also
    // show a seventh tap.
    RunFor(2.0);
    const std::vector<double> light = Times("light");
    ASSERT_EQ(light.size(), 6u);
    for (std::size_t i = 1; i < light.size(); ++i) EXPECT_NEAR(light[i] - light[i - 1], 0.3, 1.5 * kFrameDt);
}

}  // namespace
}  // namespace feedback_test
