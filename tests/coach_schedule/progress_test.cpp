// Moving through the authored schedule: baskets, zone changes as completed levels, the loop back
// to the first zone, the pinned schedule and what is kept in the store.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "zone_fixture.h"

namespace zone_test {
namespace {

using Lines = std::vector<std::string>;

// What happens around a zone change, in order, with what each listener saw.
class ChangeLog {
public:
    // Declared ahead of the three subscriptions, so it is destroyed after them and no listener can
    // append to a dead vector. The listeners capture this, so a log has to stay where it was
    // built. The tests create it after StartGame, which keeps start-up events out of the expected
    // lines.
    Lines lines;
    // Reads the manager while the event is being delivered, so the text shows what a listener can
    // rely on at that moment: the index has moved, the target belongs to the new zone and loop,
    // and the basket counter is back at 0.
    cv::ScopedSubscription zone = ShootZoneManager::ZoneChanged.listen([this] {
        const ShootZone* z = ShootZoneManager::Instance()->GetCurrentShootZone();
        lines.push_back("zone " + std::to_string(ShootZoneManager::Instance()->GetCurrentShootZoneIndex()) +
                        " target " + std::to_string(z->ShootCountToPassZone()) + " count " +
                        std::to_string(ShootZone::GetShootCountOfShootZone()));
    });
    // The level is read during the event and is already the new one: finishing level 1 logs
    // "complete level 2", followed by "start level 2".
    cv::ScopedSubscription complete = BraskGameManager::OnLevelComplete.listen(
        [this] { lines.push_back("complete level " + std::to_string(GameManager::Instance->GetLevel())); });
    cv::ScopedSubscription start = BraskGameManager::OnLevelStart.listen(
        [this] { lines.push_back("start level " + std::to_string(GameManager::Instance->GetLevel())); });
};

// Walks up to the edge of the first target and over it. Basket 29 leaves only a counter behind,
// and basket 30 changes zone, counter and level together.
TEST_F(ZoneTest, FreshInstallThirtiethBasketOpensZoneOneAsLevelTwo) {
    StartGame();
    EXPECT_EQ(Zones().GetCurrentShootZoneIndex(), 0);
    EXPECT_EQ(Zones().GetCurrentShootZone()->ShootCountToPassZone(), 30);
    EXPECT_EQ(Game().GetLevel(), 1);

    ChangeLog log;
    Baskets(29);
    EXPECT_TRUE(log.lines.empty()) << "29 baskets do not finish the zone";
    EXPECT_EQ(Stored(ShootZone::SHOOT_COUNT_PREF), 29);
    // The index is first written by a zone change, so until then a fresh install has no key at
    // all, which a plain read of 0 would not reveal.
    EXPECT_FALSE(store_->has_key(ShootZoneManager::ZONE_INDEX_PREF));

    Basket();
    // Comparing the whole list fixes the order as well as the content: the zone change comes
    // first, then completion, then the start of the next level.
    EXPECT_EQ(log.lines, (Lines{"zone 1 target 80 count 0", "complete level 2", "start level 2"}));
    EXPECT_EQ(Stored("zone_index"), 1);
    EXPECT_EQ(Stored("shoot_count_pref"), 0);
    // The store counts completed levels from 0 while GetLevel counts from 1, so a stored 1 is
    // shown as level 2.
    EXPECT_EQ(Stored("level"), 1);
    // -12345 is what the test helper returns for a key that is absent, so this distinguishes
    // "never written" from a stored loop 0.
    EXPECT_EQ(Stored("zone_loop_index"), -12345) << "the loop is not written before the schedule ends";
    EXPECT_EQ(Game().GetLevel(), 2);
    EXPECT_EQ(Zones().GetCurrentShootZone()->GetZoneName(), "Mid Range");

    Basket();
    EXPECT_EQ(Stored("shoot_count_pref"), 1) << "the counter starts again in the new zone";
}

// Starts one basket short of the last target, 4 of 5, so a single basket wraps the schedule. The
// stored level 6 becomes 7 with that basket, and GetLevel adds one, hence level 8 in the log.
TEST_F(ZoneTest, TheLastZoneStartsTheScheduleAgainWithLargerTargets) {
    Store("zone_index", 3);
    Store("shoot_count_pref", 4);
    Store("level", 6);
    StartGame();
    ASSERT_EQ(Targets(), (std::vector<int>{30, 80, 20, 5}));

    ChangeLog log;
    Basket();
    EXPECT_EQ(log.lines, (Lines{"zone 0 target 45 count 0", "complete level 8", "start level 8"}));
    EXPECT_EQ(Stored("zone_index"), 0);
    EXPECT_EQ(Stored("zone_loop_index"), 1);
    // Loop 1 multiplies by 1.5 and drops the fraction: 30 becomes 45, 80 becomes 120, 20 becomes
    // 30, and 5 gives 7.5 and so 7.
    EXPECT_EQ(Targets(), (std::vector<int>{45, 120, 30, 7}));
}

TEST_F(ZoneTest, AWholePassThroughTheScheduleIsFourLevels) {
    StartGame();
    ChangeLog log;
    // The sum of the four first-pass targets, 135 baskets, ends exactly on the wrap to zone 0. One
    // basket fewer would leave out the last three lines below.
    Baskets(30 + 80 + 20 + 5);
    EXPECT_EQ(log.lines, (Lines{"zone 1 target 80 count 0", "complete level 2", "start level 2",  //
                                "zone 2 target 20 count 0", "complete level 3", "start level 3",  //
                                "zone 3 target 5 count 0", "complete level 4", "start level 4",   //
                                "zone 0 target 45 count 0", "complete level 5", "start level 5"}));
    EXPECT_EQ(Zones().GetCurrentZoneLoopIndex(), 1);
    // The first zone now needs 45, so 44 baskets must leave the index at 0 and the next one must
    // move it.
    Baskets(44);
    EXPECT_EQ(Stored("zone_index"), 0) << "the second pass needs 45";
    Basket();
    EXPECT_EQ(Stored("zone_index"), 1);
}

// Uses a store on disk, because the progress has to outlive the objects that wrote it.
TEST_F(ZoneTest, ProgressSurvivesARestartOfTheGame) {
    TempFolder folder("zones-restart");
    const auto file = folder.path() / "prefs.sqlite3";
    // Swapped in before StartGame so that the game reads and writes this file from its first
    // access.
    store_ = cv::Store::open(file);
    cv::Store::set_current(store_.get());
    StartGame();
    // Thirty baskets finish the first zone and one more counts in the second, so the zone index,
    // the counter and the level all differ from a fresh install's after the restart.
    Baskets(31);
    // The engine goes first and the store last, so nothing of the running game outlives the store
    // it saves to.
    engine_.reset();
    content_.reset();
    store_.reset();

    store_ = cv::Store::open(file);
    cv::Store::set_current(store_.get());
    StartGame();
    EXPECT_EQ(Zones().GetCurrentShootZoneIndex(), 1);
    EXPECT_EQ(ShootZone::GetShootCountOfShootZone(), 1);
    EXPECT_EQ(Game().GetLevel(), 2);
    EXPECT_EQ(Zones().GetCurrentShootZone()->ShootCountToPassZone(), 80);
}

// ENABLE_ZONE_SYSTEM pins training to the second zone and its first sub-zone.
struct PinnedCase {
    const char* name;
    int storedZone;
    int storedSubZone;
    // GoogleTest finds this overload by argument-dependent lookup and prints the name in failures
    // instead of the raw bytes of the struct.
    friend void PrintTo(const PinnedCase& c, std::ostream* os) { *os << c.name; }
};

class PinnedTest : public ZoneTest, public ::testing::WithParamInterface<PinnedCase> {};

// Whatever zone is stored, index 1 must be in use, and both random loaders must end at the first
// sub-zone's camera position.
TEST_P(PinnedTest, TrainingKeepsToTheSecondZonesFirstSubZone) {
    const PinnedCase& c = GetParam();
    Remote("enable_zone_system", "true");
    Store("zone_index", c.storedZone);
    Store("current_sub_zone", c.storedSubZone);
    StartGame();
    EXPECT_EQ(Zones().GetCurrentShootZoneIndex(), 1);
    const ShootZone& second = *AuthoredZones()[1];
    // With a single sub-zone, every random choice would be the first one and the checks below
    // would prove nothing.
    ASSERT_GT(second.m_subZones.size(), 1u);
    const glm::vec3 first = second.m_subZones[0]->m_camDataHolder.position;

    // Repeated because one lucky draw would pass without pinning. With two equally likely
    // sub-zones, six first choices in a row happen once in 64 runs. The 40 frames let each camera
    // move finish before the position is read.
    for (int i = 0; i < 6; ++i) {
        Zones().LoadZoneRandomly(false);
        Frames(40);
        const glm::vec3 at = CameraTransform().local_position();
        EXPECT_NEAR(glm::distance(at, first), 0.0f, 1e-4f) << "random choice " << i;
    }
    Zones().LoadUnlockedRandomZone(true);
    Frames(40);
    EXPECT_NEAR(glm::distance(CameraTransform().local_position(), first), 0.0f, 1e-4f);
}

// The last argument turns each case's name into part of the test name, so the names must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Stored, PinnedTest,
                         ::testing::Values(PinnedCase{"FreshInstall", 0, 0},
                                           PinnedCase{"StoredLastZone", 3, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// While pinned, a finished zone still raises the zone, complete and start events, but the zone
// reported is again index 1 with its target of 80.
TEST_F(ZoneTest, PinnedBasketsStillCompleteLevels) {
    Remote("enable_zone_system", "true");
    StartGame();
    ChangeLog log;
    Baskets(79);
    EXPECT_TRUE(log.lines.empty());
    Basket();
    EXPECT_EQ(log.lines, (Lines{"zone 1 target 80 count 0", "complete level 2", "start level 2"}));
    EXPECT_EQ(Stored("zone_index"), 2) << "the pinned zone + 1, which changes nothing while pinned";
    EXPECT_EQ(Zones().GetCurrentShootZoneIndex(), 1);
}

TEST_F(ZoneTest, PinnedToTheLastZoneSetsTheLoopToThePinnedIndex) {
    Remote("enable_zone_system", "true");
    StartGame();
    // Changed after StartGame, so the start-up itself still ran with the default pin.
    Zones()._defaultZoneIndex = 3;
    ChangeLog log;
    Baskets(5);
    EXPECT_EQ(Stored("zone_index"), 0);
    EXPECT_EQ(Stored("zone_loop_index"), 3);
    EXPECT_EQ(log.lines, (Lines{"zone 3 target 16 count 0", "complete level 2", "start level 2"}))
        << "the targets of loop 3";
}

struct NextZoneCase {
    int stored;
    int expectedNext;
    friend void PrintTo(const NextZoneCase& c, std::ostream* os) { *os << "zone " << c.stored; }
};

class NextZoneTest : public ZoneTest, public ::testing::WithParamInterface<NextZoneCase> {};

TEST_P(NextZoneTest, TheNextZoneWrapsAfterTheLast) {
    Store("zone_index", GetParam().stored);
    StartGame();
    // Compares addresses: the manager must hand out the authored zone object itself, not an equal
    // copy.
    EXPECT_EQ(Zones().GetNextShootZone(),
              AuthoredZones()[static_cast<std::size_t>(GetParam().expectedNext)].get());
}

INSTANTIATE_TEST_SUITE_P(Zones, NextZoneTest,
                         ::testing::Values(NextZoneCase{0, 1}, NextZoneCase{2, 3}, NextZoneCase{3, 0}));

// Stored progress that the schedule does not hold: a clear line and the start of the schedule.
struct BadStoreCase {
    const char* name;
    const char* key;
    int value;
    const char* errorText;
    friend void PrintTo(const BadStoreCase& c, std::ostream* os) { *os << c.name; }
};

class BadStoreTest : public ZoneTest, public ::testing::WithParamInterface<BadStoreCase> {};

TEST_P(BadStoreTest, FallsBackToTheFirstWithOneErrorLine) {
    const BadStoreCase& c = GetParam();
    Store(c.key, c.value);
    // Opened before StartGame, because a bad stored zone is already reported while the game
    // starts.
    cv::log::Capture capture;
    StartGame();
    // Loads three times to show that the fallback holds on repeated use and keeps leading to the
    // first sub-zone of the first zone.
    for (int i = 0; i < 3; ++i) {
        Zones().LoadLastZone(false);
        Frames(40);
    }
    const ShootSubZone& first = *AuthoredZones()[0]->m_subZones[0];
    EXPECT_NEAR(glm::distance(CameraTransform().local_position(), first.m_camDataHolder.position), 0.0f,
                1e-4f);
    EXPECT_TRUE(capture.contains(c.errorText, cv::log::Level::Error));
    Basket();
    EXPECT_EQ(ShootZone::GetShootCountOfShootZone(), 1) << "baskets still count";
}

INSTANTIATE_TEST_SUITE_P(Values, BadStoreTest,
                         ::testing::Values(BadStoreCase{"ZoneBeyondTheSchedule", "zone_index", 99,
                                                        "Zone 99 is not one of the 4 zones"},
                                           BadStoreCase{"ZoneBelowZero", "zone_index", -2,
                                                        "Zone -2 is not one of the 4 zones"},
                                           BadStoreCase{"SubZoneBeyondTheZone", "current_sub_zone", 7,
                                                        "stored sub-zone 7 is not one"}),
                         [](const auto& p) { return std::string(p.param.name); });

// The report is tied to the bad value, not to the call: start-up and five reads of 99 give one
// error, and two reads of 42 add one more. Without this, a getter called often would flood the
// log.
TEST_F(ZoneTest, ABadStoredZoneIsReportedOncePerValue) {
    Store("zone_index", 99);
    cv::log::Capture capture;
    StartGame();  // the meter asks for the zone as it starts
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Zones().GetCurrentShootZone(), AuthoredZones()[0].get());
    EXPECT_EQ(capture.count(cv::log::Level::Error), 1u);
    Store("zone_index", 42);
    static_cast<void>(Zones().GetCurrentShootZone());
    static_cast<void>(Zones().GetCurrentShootZone());
    EXPECT_EQ(capture.count(cv::log::Level::Error), 2u) << "a new bad value is reported again, once";
}

// Zone 0 stands in for the bad index, so its 30 baskets finish it and the next index is 0 + 1 = 1.
// Counting on from the stored 99 would give 100, which wraps to 0 among four zones.
TEST_F(ZoneTest, AZoneFinishedFromABadStoredIndexMovesOn) {
    Store("zone_index", 99);
    StartGame();
    Baskets(30);
    EXPECT_EQ(Stored("zone_index"), 1) << "counted on from the zone in use";
}

}  // namespace
}  // namespace zone_test
