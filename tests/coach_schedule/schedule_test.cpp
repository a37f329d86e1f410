// Basket targets from the remote coach schedule: groups, loops, the multiplier and bad text.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "zone_fixture.h"

namespace zone_test {
namespace {

// One published configuration and the targets it must give. An absent optional publishes nothing
// for that key, which is a different case from publishing blank text.
struct ScheduleCase {
    const char* name;
    std::optional<std::string> schedule;    // none: nothing published, the default text applies
    std::optional<std::string> multiplier;  // none: the default 1.5
    int loop;                               // stored "zone_loop_index"
    int zoneCount;
    // Authored values from 1000 up lie far from the scheduled numbers, so a 1001 in a result shows
    // that the second zone kept its own target.
    std::vector<int> expected;        // hand-made zones are authored 1000, 1001, ...
    // Left null, it is a check of its own: the case then requires that no error was logged.
    const char* errorText = nullptr;  // part of the one error line expected, if any
    friend void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }
};

class ScheduleTest : public ZoneTest, public ::testing::WithParamInterface<ScheduleCase> {};

// The loop modulo the number of groups picks the group. While the loop is below that number the
// values are used as written; from then on they are multiplied by the multiplier raised to the
// loop, and the fraction is dropped. With "10,10;20,20", loop 1 gives 20, loop 2 gives 10 x 2.25 =
// 22.5, so 22, and loop 3 gives 20 x 3.375 = 67.5, so 67.
TEST_P(ScheduleTest, TargetsFollowTheScheduleInForce) {
    const ScheduleCase& c = GetParam();
    if (c.schedule) Remote("coach_schedule", *c.schedule);
    if (c.multiplier) Remote("zone_multiplier", *c.multiplier);
    // The remote values and the loop must be in place before the manager is created, since it
    // computes the targets at that point.
    Store(ShootZoneManager::ZONE_LOOP_INDEX_PREF, c.loop);
    HandMadeZones zones(c.zoneCount);

    // Opened before the manager exists, so that errors from the first computation are caught. It
    // also covers what runs up to the count below, but not the recomputation at the end.
    cv::log::Capture capture;
    ShootZoneManager& manager = StartManager(zones.Schedule());
    EXPECT_EQ(Targets(), c.expected) << "set when the manager is created";

    if (c.errorText) {
        EXPECT_EQ(capture.count(cv::log::Level::Error), 1u);
        EXPECT_TRUE(capture.contains(c.errorText, cv::log::Level::Error))
            << "expected an error line with: " << c.errorText;
    } else {
        EXPECT_EQ(capture.count(cv::log::Level::Error), 0u);
    }

    // Recomputing with nothing changed gives the same targets (the scaling starts from the text,
    // not from the targets of last time).
    manager.SetZoneShootCountFromRemote();
    // Scaling last time's result would show here: the second pass would turn 45 into 67 instead of
    // leaving it at 45.
    EXPECT_EQ(Targets(), c.expected);
}

// The ceiling for scaled targets: at loop 200 even 5 x 1.5 to the 200th is far beyond int, and the
// target stops here instead of overflowing.
const int kMax = INT_MAX;

// A bad value costs just its own zone: "30,abc,20,5" leaves 1001 in the second place and sets the
// other three. Text without numbers keeps all authored targets, unscaled even at loop 2. A
// trailing semicolon adds no group, so "10,10;" at loop 1 is past its single group and gives 15.
// An unusable multiplier falls back to 1.5, and a loop below zero counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Schedules, ScheduleTest,
    ::testing::Values(
        ScheduleCase{"DefaultFirstPass", std::nullopt, std::nullopt, 0, 4, {30, 80, 20, 5}},
        ScheduleCase{"DefaultSecondPass", std::nullopt, std::nullopt, 1, 4, {45, 120, 30, 7}},
        ScheduleCase{"DefaultThirdPass", std::nullopt, std::nullopt, 2, 4, {67, 180, 45, 11}},
        ScheduleCase{"DefaultFourthPass", std::nullopt, std::nullopt, 3, 4, {101, 270, 67, 16}},
        ScheduleCase{"TwoGroupsLoop0", "10,10;20,20", std::nullopt, 0, 2, {10, 10}},
        ScheduleCase{"TwoGroupsLoop1UsesTheSecondUnscaled", "10,10;20,20", std::nullopt, 1, 2, {20, 20}},
        ScheduleCase{"TwoGroupsLoop2ScalesTheFirst", "10,10;20,20", std::nullopt, 2, 2, {22, 22}},
        ScheduleCase{"TwoGroupsLoop3ScalesTheSecond", "10,10;20,20", std::nullopt, 3, 2, {67, 67}},
        ScheduleCase{"MultiplierTwoLoop2", "10,10;20,20", "2", 2, 2, {40, 40}},
        ScheduleCase{"MultiplierTwoDefaultSecondPass", std::nullopt, "2", 1, 4, {60, 160, 40, 10}},
        ScheduleCase{"EmptyTextKeepsTheAuthoredTargets", "", std::nullopt, 0, 4, {1000, 1001, 1002, 1003}},
        ScheduleCase{"BlankTextKeepsTheAuthoredTargets", " \t ", std::nullopt, 2, 2, {1000, 1001}},
        ScheduleCase{"FewerValuesThanZones", "5,6", std::nullopt, 0, 4, {5, 6, 1002, 1003}},
        ScheduleCase{
            "MoreValuesThanZones", "5,6,7", std::nullopt, 0, 2, {5, 6}, "the extra values are unused"},
        ScheduleCase{"AWordKeepsItsZone", "30,abc,20,5", std::nullopt, 0, 4, {30, 1001, 20, 5}, "'abc'"},
        ScheduleCase{"ZeroKeepsItsZone", "0,80", std::nullopt, 0, 2, {1000, 80}, "'0'"},
        ScheduleCase{"NegativeKeepsItsZone", "30,-4", std::nullopt, 0, 2, {30, 1001}, "'-4'"},
        ScheduleCase{"FractionKeepsItsZone", "30,7.5", std::nullopt, 0, 2, {30, 1001}, "'7.5'"},
        ScheduleCase{"SpacesAndPlusSigns", " 30 , +80 ,20,5 ", std::nullopt, 0, 4, {30, 80, 20, 5}},
        ScheduleCase{"StraySemicolonIsNoSchedule", "10,10;", std::nullopt, 1, 2, {15, 15}},
        ScheduleCase{"OnlySemicolons", ";;", std::nullopt, 0, 2, {1000, 1001}, "holds no numbers"},
        ScheduleCase{"NegativeStoredLoopSchedulesAsLoop0",
                     std::nullopt,
                     std::nullopt,
                     -3,
                     4,
                     {30, 80, 20, 5},
                     "below zero"},
        ScheduleCase{"FarLoopsStayWithinInt", std::nullopt, std::nullopt, 200, 4, {kMax, kMax, kMax, kMax}},
        ScheduleCase{
            "NegativeMultiplierFallsBack", std::nullopt, "-1", 1, 4, {45, 120, 30, 7}, "ZONE_MULTIPLIER"},
        ScheduleCase{"UnreadableMultiplierFallsBack",
                     std::nullopt,
                     "lots",
                     1,
                     4,
                     {45, 120, 30, 7},
                     "Parsing remote key zone_multiplier_v1.0 failed"}),
    [](const auto& p) { return std::string(p.param.name); });

// Tells apart the three moments that matter: changing the inputs does nothing, a zone change
// applies them, and a disabled manager misses the event.
TEST_F(ZoneTest, TargetsAreRecomputedOnEveryZoneChangeWhileEnabled) {
    HandMadeZones zones(2);
    ShootZoneManager& manager = StartManager(zones.Schedule());
    ASSERT_EQ(Targets(), (std::vector<int>{30, 80}));

    // Between changes the remote text is not read again...
    Remote("coach_schedule", "7,8");
    Store(ShootZoneManager::ZONE_LOOP_INDEX_PREF, 1);
    EXPECT_EQ(Targets(), (std::vector<int>{30, 80}));

    // ...a zone change reads it, for the loop stored then.
    ShootZoneManager::OnZoneChanged();
    // Loop 1 is past the single group, so 7 x 1.5 = 10.5 is cut to 10 and 8 x 1.5 is 12.
    EXPECT_EQ(Targets(), (std::vector<int>{10, 12}));

    manager.set_enabled(false);
    Remote("coach_schedule", "1,2");
    ShootZoneManager::OnZoneChanged();
    EXPECT_EQ(Targets(), (std::vector<int>{10, 12})) << "a disabled manager does not listen";
    manager.set_enabled(true);
    // Enabling must bring the subscription back. Loop 1 is still stored, so "1,2" becomes 1.5, cut
    // to 1, and 3.
    ShootZoneManager::OnZoneChanged();
    EXPECT_EQ(Targets(), (std::vector<int>{1, 3}));
}

// In the message the loop counts from 0 and the schedule from 1, so loop 1 of a one-group text
// reads "schedule 1 of 1".
TEST_F(ZoneTest, EachRecomputationSaysWhatItSet) {
    Store(ShootZoneManager::ZONE_LOOP_INDEX_PREF, 1);
    HandMadeZones zones(4);
    cv::log::Capture capture;
    StartManager(zones.Schedule());
    EXPECT_TRUE(capture.contains("[COACH_SCHEDULE] Loop 1: schedule 1 of 1 at x1.5: targets 45, 120, 30, 7.",
                                 cv::log::Level::Info));
}

}  // namespace
}  // namespace zone_test
