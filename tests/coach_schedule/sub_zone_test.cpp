// Sub-zones: the half-second camera move and its completion event, the random choice, and the
// per-zone basket counter.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/game_flow/StateMachine.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/UserPlayer.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "zone_fixture.h"

namespace zone_test {
namespace {

// 1 for the same rotation, whatever the quaternions' signs.
float Alignment(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // and q and -q turn the same way, hence the absolute value. Rotations 90 degrees apart give
    // about 0.707.
    return std::abs(glm::dot(a, b));
}

// Starts the game with the third sub-zone of the third zone saved, and leaves the camera away from
// it with the arrival count at 0, so that a test sees just the moves it starts itself.
class SubZoneMoveTest : public ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        // After the test has begun, which drops what the game's static events still held.
        arrived_ = ShootZoneManager::ZoneTransformationCompleted.listen([this] { ++arrivals_; });
        // Both indices are nonzero, so a load that ignored the saved progress and took the first
        // sub-zone would end at the wrong place.
        Store("zone_index", 2);
        Store("current_sub_zone", 2);
        StartGame();
        target_ = AuthoredZones()[2]->m_subZones[2];
        // Entering the training intro already moves the camera to the saved sub-zone. Let that
        // move arrive, then start each test from the first environment's view, well away from it.
        Frames(static_cast<int>(ShootSubZone::CAMERA_MOVE_DURATION / kFrameDt) + 2);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on from a
        // camera that is still moving.
        ASSERT_EQ(arrivals_, 1) << "the training intro loads the saved sub-zone";
        ASSERT_NEAR(glm::distance(CameraTransform().local_position(), target_->m_camDataHolder.position),
                    0.0f, 1e-4f);
        // Forgets the intro's arrival; the tests below count from here.
        arrivals_ = 0;
        const CameraDataHolder& view =
            content_->environments.holder.UserAndCamTransformSets.front().cameraSection->cameraDataHolder;
        CameraTransform().set_local_position(view.position);
        CameraTransform().set_euler_angles(view.euler);
        start_ = CameraTransform().local_position();
    }

    // Declared before the subscription whose listener increments it, so the listener is gone
    // before the counter is.
    int arrivals_ = 0;
    cv::ScopedSubscription arrived_;
    // Points into the authored zones and does not own the sub-zone.
    const ShootSubZone* target_ = nullptr;
    glm::vec3 start_{0.0f};
};

// Frames 15, 29 and 31 of a move that lasts about 30. The exact frame is left out, since summed
// floating-point steps may reach half a second one frame early or late.
TEST_F(SubZoneMoveTest, TheCameraTakesHalfASecondAndThenSaysSo) {
    Zones().LoadLastZone(false);
    const glm::vec3 end = target_->m_camDataHolder.position;
    ASSERT_GT(glm::distance(start_, end), 1.0f) << "the test needs a real move";

    Frames(15);
    const glm::vec3 half = CameraTransform().local_position();
    // Being clear of both ends halfway shows a gradual move, which neither a jump at the start nor
    // one at the end would pass.
    EXPECT_GT(glm::distance(half, start_), 0.1f);
    EXPECT_GT(glm::distance(half, end), 0.1f);
    EXPECT_EQ(arrivals_, 0);

    Frames(14);
    EXPECT_EQ(arrivals_, 0) << "not before half a second";
    Frames(2);
    EXPECT_EQ(arrivals_, 1);
    EXPECT_NEAR(glm::distance(CameraTransform().local_position(), end), 0.0f, 1e-4f);
    EXPECT_NEAR(Alignment(CameraTransform().rotation(), cv::quat_from_euler(target_->m_camDataHolder.euler)),
                1.0f, 1e-5f);
    // Another half second with no second event: a finished move must not report again.
    Frames(30);
    EXPECT_EQ(arrivals_, 1);
}

// The first move would arrive near frame 30 and the second, begun at frame 10, near frame 40. At
// frame 35 there must be no arrival yet, and at frame 45 exactly one, so the second load replaced
// the first move instead of running beside it.
TEST_F(SubZoneMoveTest, ANewLoadStopsTheRunningMove) {
    Zones().LoadLastZone(false);
    Frames(10);
    Zones().LoadLastZone(false);
    Frames(25);
    EXPECT_EQ(arrivals_, 0) << "the first move never arrives";
    Frames(10);
    EXPECT_EQ(arrivals_, 1);
}

TEST_F(SubZoneMoveTest, NothingMovesWhileTheVersusScreenIsUp) {
    StateMachine& machine = *StateMachine::Instance;
    machine.SetState(machine.VersusState);
    // The versus state turns the camera to its own view; the sub-zone loads must not take it away.
    const CameraSection* versus = content_->cameras.Find("Versus");
    ASSERT_NE(versus, nullptr);
    // Both loaders are tried, the saved and the random one, because each could start a camera move
    // of its own.
    Zones().LoadLastZone(true);
    Zones().LoadZoneRandomly(true);
    // Waits for the versus camera's own move; the two extra frames make up for the truncated
    // division and for rounding in the summed time.
    Frames(static_cast<int>(versus->cameraDataHolder.duration / kFrameDt) + 2);
    EXPECT_NEAR(glm::distance(CameraTransform().local_position(), versus->cameraDataHolder.position), 0.0f,
                1e-4f);
    // Guards the check above: if the versus view lay next to the sub-zone's, reaching it would
    // prove nothing.
    EXPECT_GT(glm::distance(CameraTransform().local_position(), target_->m_camDataHolder.position), 1.0f);
    EXPECT_EQ(arrivals_, 0);
}

// A running move belongs to its sub-zone. Destroying the sub-zone in mid-move must stop the camera
// where it is and raise no completion event.
TEST_F(SubZoneMoveTest, ASubZoneThatGoesAwayTakesItsMoveAlong) {
    glm::vec3 stoppedAt{0.0f};
    {
        HandMadeZones zones(1);
        ShootSubZone& sub = *zones.Zone(0).m_subZones[0];
        // Five units from the start, so that after 10 of about 30 frames the camera is still on
        // its way when the scope ends.
        sub.m_camDataHolder.position = start_ + glm::vec3(0.0f, 0.0f, -5.0f);
        sub.LoadSubZoneDatas(false);
        Frames(10);
        stoppedAt = CameraTransform().local_position();
    }
    Frames(40);
    // Exact equality is right here: once the move is gone, nothing may write the camera position,
    // not even by a rounding error.
    EXPECT_EQ(CameraTransform().local_position(), stoppedAt);
    EXPECT_EQ(arrivals_, 0);
}

// The user's player and its meter stand where the sub-zone says at once, the opponent too when
// asked; the camera takes its half second.
TEST_F(SubZoneMoveTest, PlayersAndTheMeterArePlacedAtOnce) {
    StateMachine& machine = *StateMachine::Instance;
    ASSERT_NE(machine.UserPlayer, nullptr) << "the training level spawns the user";
    ASSERT_NE(machine.OpponentPlayer, nullptr);
    ShootBarCanvasController* meter = machine.UserPlayer->ShootBarCanvasController();
    ASSERT_NE(meter, nullptr);
    cv::Transform& user = machine.UserPlayer->transform();
    cv::Transform& opponent = machine.OpponentPlayer->transform();
    const glm::vec3 opponentBefore = opponent.position();
    // Set to a different scale first, so the scale check below passes only if the load really
    // writes it.
    user.set_local_scale({2, 2, 2});

    Zones().LoadLastZone(false);
    const DataHolder& at = target_->m_playerDataHolder;
    EXPECT_NEAR(glm::distance(user.position(), at.position), 0.0f, 1e-5f);
    EXPECT_NEAR(Alignment(user.rotation(), cv::quat_from_euler(at.euler)), 1.0f, 1e-6f);
    EXPECT_EQ(user.local_scale(), at.scale);
    const DataHolder& bar = target_->m_shootBarDataHolder;
    // The meter hangs under the player, so its world position comes out right only if it is placed
    // with the player's new position and scale taken into account.
    EXPECT_NEAR(glm::distance(meter->transform().position(), bar.position), 0.0f, 1e-5f)
        << "in the world, under its player";
    // The flag passed to LoadLastZone decides about the opponent: false leaves it alone here, and
    // true places it below.
    EXPECT_EQ(opponent.position(), opponentBefore) << "training leaves the opponent";

    Zones().LoadLastZone(true);
    EXPECT_NEAR(glm::distance(opponent.position(), target_->m_opponentPlayerDataHolder.position), 0.0f,
                1e-5f);

    // The authoring aid reads back what was placed.
    ShootSubZone copy;
    // Players and meter are already in place, but the camera needs its half second; reading
    // earlier would record a point on the way.
    Frames(40);
    copy.ReadSubZoneDataHolders();
    EXPECT_NEAR(glm::distance(copy.m_playerDataHolder.position, at.position), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(copy.m_shootBarDataHolder.position, bar.position), 0.0f, 1e-4f);
    EXPECT_NEAR(
        glm::distance(copy.m_opponentPlayerDataHolder.position, target_->m_opponentPlayerDataHolder.position),
        0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(copy.m_camDataHolder.position, target_->m_camDataHolder.position), 0.0f, 1e-4f);
}

TEST_F(ZoneTest, WithoutAMainCameraALoadSaysSoAndGoesOn) {
    HandMadeZones zones(1);
    ShootZoneManager& manager = StartManager(zones.Schedule());
    // Opened after the manager is created, so what its start-up logs stays out of this capture.
    cv::log::Capture capture;
    manager.LoadLastZone(false);
    // Runs past the length of a move, so that anything the failed load had left running would get
    // its turn without a camera.
    Frames(40);
    EXPECT_TRUE(capture.contains("there is no main camera to move", cv::log::Level::Error));
}

// 3000 draws over three sub-zones give 1000 each on average with a standard deviation of about 26,
// so the limits of 850 and 1150 lie nearly six deviations out and a fair choice practically never
// fails.
TEST_F(ZoneTest, RandomSubZonesAreUniformUnlessPinned) {
    HandMadeZones zones(1, 3);
    MakeEngine();
    const ShootZone& zone = zones.Zone(0);
    std::array<int, 3> counts{};
    for (int i = 0; i < 3000; ++i) {
        const ShootSubZone* sub = zone.GetRandomSubZone(3, false);
        for (std::size_t s = 0; s < 3; ++s) counts[s] += sub == zone.m_subZones[s] ? 1 : 0;
    }
    for (std::size_t s = 0; s < 3; ++s) {
        EXPECT_GT(counts[s], 850) << "sub-zone " << s;
        EXPECT_LT(counts[s], 1150) << "sub-zone " << s;
    }
    // Pinned, the same call must give the first sub-zone all 50 times, which chance could not do.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(zone.GetRandomSubZone(3, true), zone.m_subZones[0]);
}

// An empty zone is answered with null by both getters, so callers have to check the result before
// using it.
TEST_F(ZoneTest, AZoneWithoutSubZonesGivesNoneAndSaysSo) {
    MakeEngine();
    ShootZone empty;
    empty.m_zoneName = "Empty";
    cv::log::Capture capture;
    EXPECT_EQ(empty.GetCurrentSubZone(), nullptr);
    EXPECT_EQ(empty.GetRandomSubZone(0, false), nullptr);
    EXPECT_TRUE(capture.contains("Zone 'Empty' has no sub-zones", cv::log::Level::Error));
}

// The counter is static and stored under one key, while each zone compares it with its own target.
// With targets 3 and 5, the count 3 finishes the first zone, which stays finished at 4, and 5
// finishes both.
TEST_F(ZoneTest, TheBasketCounterIsOneForAllZones) {
    HandMadeZones zones(2);
    zones.Zone(0).SetShootCount(3);
    zones.Zone(1).SetShootCount(5);
    const std::vector<std::pair<int, std::array<bool, 2>>> steps = {
        {1, {false, false}}, {2, {false, false}}, {3, {true, false}}, {4, {true, false}}, {5, {true, true}}};
    for (const auto& [count, finished] : steps) {
        ShootZone::IncreaseShootCount();
        EXPECT_EQ(ShootZone::GetShootCountOfShootZone(), count);
        EXPECT_EQ(Stored("shoot_count_pref"), count);
        EXPECT_EQ(zones.Zone(0).IsZoneCompletelyFinish(), finished[0]) << "after " << count;
        EXPECT_EQ(zones.Zone(1).IsZoneCompletelyFinish(), finished[1]) << "after " << count;
    }
    // Finished is worked out from the counter and not remembered, so the reset makes the first
    // zone unfinished again.
    ShootZone::ResetShootCount();
    EXPECT_EQ(Stored("shoot_count_pref"), 0);
    EXPECT_FALSE(zones.Zone(0).IsZoneCompletelyFinish());
}

struct SubZoneTargetCase {
    std::vector<int> targets;
    std::optional<int> loop;  // none: nothing stored
    int expected;
    friend void PrintTo(const SubZoneTargetCase& c, std::ostream* os) {
        *os << "loop " << c.loop.value_or(0);
    }
};

class SubZoneTargetTest : public ZoneTest, public ::testing::WithParamInterface<SubZoneTargetCase> {};

// The loop indexes the list and is held within it: with 10, 15, 20, loop 9 gives 20 and loop -1
// gives 10. An empty list gives 0.
TEST_P(SubZoneTargetTest, ByLoopKeepingTheLastBeyondThem) {
    const SubZoneTargetCase& c = GetParam();
    if (c.loop) Store("zone_loop_index", *c.loop);
    ShootSubZone sub;
    sub.m_shootCountsToPass = c.targets;
    EXPECT_EQ(sub.GetShootCountToPassNextSubZone(), c.expected);
    // One below the target is unfinished and the target itself is finished. For the empty list
    // this means a stored -1 and then 0, so such a sub-zone is finished from the start.
    Store("sub_zone_shoot_count", c.expected - 1);
    EXPECT_FALSE(sub.IsSubZoneFinish());
    Store("sub_zone_shoot_count", c.expected);
    EXPECT_TRUE(sub.IsSubZoneFinish());
    EXPECT_EQ(ShootSubZone::GetCurrentSubZoneShootCount(), c.expected);
}

// The first case stores no loop and must behave like loop 0.
INSTANTIATE_TEST_SUITE_P(Loops, SubZoneTargetTest,
                         ::testing::Values(SubZoneTargetCase{{10, 15, 20}, std::nullopt, 10},
                                           SubZoneTargetCase{{10, 15, 20}, 1, 15},
                                           SubZoneTargetCase{{10, 15, 20}, 2, 20},
                                           SubZoneTargetCase{{10, 15, 20}, 9, 20},
                                           SubZoneTargetCase{{10, 15, 20}, -1, 10},
                                           SubZoneTargetCase{{}, 1, 0}));

}  // namespace
}  // namespace zone_test
