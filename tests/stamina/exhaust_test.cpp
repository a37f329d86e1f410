// Wear, rest, the shot cost and the spent state of one player (no stamina track in the scene).
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "game/game_flow/GameManager.h"
#include "tests/stamina/stamina_rig.h"

namespace stamina_test {
namespace {

// Moves one player's exhaustion by fixed engine frames of 1/60 s and checks the seconds, the
// fraction left and the events that come out. Tests call Build first, because the rig's accessors
// read the object it spawns; the late-setter test instantiates its own instead. Hold and Rest run
// the wear and rest steps through the rig's driver, while Wait leaves the driver idle so that only
// the shot cost's tween moves. Where a test counts events after a setup hold, it attaches its
// listeners after that hold. The last tests change the stats and follow the capacity.
constexpr float kEps = 1e-3f;

// ---- Wear and rest by the clock ---------------------------------------------------------------

struct WearCase {
    // Becomes the test's name suffix through RowName, so it must be unique within the table and
    // hold only characters GoogleTest accepts in names.
    const char* name;
    RigSetup setup;
    double hold;  // seconds held from fresh
    double rest;  // seconds of rest after it
    float exhaustion;
    float left;  // GetClampedStamina
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in failures
    // instead of its raw bytes.
    friend void PrintTo(const WearCase& row, std::ostream* os) { *os << row.name; }
};

class WearTest : public StaminaRig, public ::testing::WithParamInterface<WearCase> {};

TEST_P(WearTest, HoldingWearsAndRestRecoversByFrameTime) {
    const WearCase& c = GetParam();
    Build(c.setup);
    Hold(c.hold);
    Rest(c.rest);
    EXPECT_NEAR(Exhaustion(), c.exhaustion, kEps);
    EXPECT_NEAR(Exhaust().GetClampedStamina(), c.left, kEps);
}

// The fraction left is 1 - exhaustion / capacity. RestSpeed2 wears 4 s, then rests 2 per second
// for 1 s, leaving 2 of 10 and so 0.8. Capacity50 wears the same 4 s as Hold4Of10 but reads 1 -
// 4/50 = 0.92, because wear is counted in seconds and does not scale with the capacity.
INSTANTIATE_TEST_SUITE_P(
    Stamina, WearTest,
    ::testing::Values(WearCase{"Hold4Of10", {}, 4.0, 0.0, 4.0f, 0.6f},
                      // 4 - 5 per second: the rest floors at fresh.
                      WearCase{"Hold4ThenRest1", {}, 4.0, 1.0, 0.0f, 1.0f},
                      WearCase{"Hold4ThenRestHalf", {}, 4.0, 0.5, 1.5f, 0.85f},
                      WearCase{"HoldPastTheCapacityStopsAtIt", {}, 12.0, 0.0, 10.0f, 0.0f},
                      WearCase{"TireSpeed2", {.tire = 2.0f}, 2.0, 0.0, 4.0f, 0.6f},
                      WearCase{"RestSpeed2", {.rest = 2.0f}, 4.0, 1.0, 2.0f, 0.8f},
                      WearCase{"Capacity50", {.capacity = 50.0f}, 4.0, 0.0, 4.0f, 0.92f}),
    RowName<WearCase>);

class ExhaustTest : public StaminaRig {};

TEST_F(ExhaustTest, EveryWearFrameBelowTheCapacityAndEveryRestFrameRaisesOneUpdate) {
    Build();
    int updates = 0;
    auto heard = Exhaust().ExhaustionUpdate.listen([&] { ++updates; });
    Hold(1.0);
    EXPECT_EQ(updates, FramesIn(1.0));
    updates = 0;
    Rest(1.0);  // fresh after 0.2 s; the rest frames still report
    EXPECT_EQ(Exhaustion(), 0.0f);
    EXPECT_EQ(updates, FramesIn(1.0));
}

// ---- Spent --------------------------------------------------------------------------------------

TEST_F(ExhaustTest, HoldingAtTheCapacityRaisesExhaustedOnceUntilARestStep) {
    Build();
    int exhausted = 0;
    int updates = 0;
    auto onExhausted = Exhaust().PlayerExhausted.listen([&] { ++exhausted; });
    auto onUpdate = Exhaust().ExhaustionUpdate.listen([&] { ++updates; });

    // Half a second more than the capacity needs, so rounding over some 600 float additions cannot
    // decide whether the player is spent.
    Hold(10.5);
    EXPECT_EQ(exhausted, 1);
    EXPECT_TRUE(Exhaust().IsExhaustedCompletely());
    const int updatesWhenSpent = updates;
    Hold(2.0);
    EXPECT_EQ(exhausted, 1) << "still spent: no second PlayerExhausted";
    EXPECT_EQ(Exhaustion(), 10.0f) << "wear stops at the capacity";
    EXPECT_EQ(updates, updatesWhenSpent) << "no ExhaustionUpdate while spent";

    // A single rest frame takes off 5/60, about 0.083 s, which is enough to leave the spent state.
    // Wear regains that in about five frames, so the one-second hold below reaches the capacity
    // again and must raise a second event.
    Rest(1.0 / 60.0);
    EXPECT_FALSE(Exhaust().IsExhaustedCompletely());
    EXPECT_EQ(updates, updatesWhenSpent + 1);
    Hold(1.0);
    EXPECT_EQ(exhausted, 2) << "spent again after a rest step";
}

TEST_F(ExhaustTest, AShotPastTheCapacityRaisesExhaustedOnceAndStopsItsCostThere) {
    // One shot costs 0.1 x 10 = 1 s of exhaustion.
    Build({.perShot = 0.1f});
    // Leaves 0.5 s of room for a cost of 1 s, so the capacity is crossed partway through the
    // tween. On OutQuad over 18 frames, frame 5 reaches about 9.98 and frame 6 about 10.06.
    Hold(9.5);
    int exhausted = 0;
    // Starts below zero so that a run without any update fails the check for a positive last
    // value.
    float lastReported = -1.0f;
    int updates = 0;
    auto onExhausted = Exhaust().PlayerExhausted.listen([&] { ++exhausted; });
    auto onUpdate = Exhaust().ExhaustionUpdate.listen([&] {
        ++updates;
        lastReported = Exhaust().GetClampedStamina();
    });

    Exhaust().IncreaseExhaustionOnShoot();
    Wait(0.5);
    EXPECT_EQ(exhausted, 1);
    EXPECT_FALSE(Exhaust().InstantExhaustTween().is_active()) << "the cost is killed at the capacity";
    // At most one tween step past the capacity (the OutQuad cost moves < 0.12 s of exhaustion a
    // frame there), far from the full 10.5.
    EXPECT_GT(Exhaustion(), 10.0f);
    EXPECT_LT(Exhaustion(), 10.12f);
    EXPECT_LT(Exhaust().GetClampedStamina(), 0.0f) << "the fraction reads slightly below 0";
    // The listeners keep the last value below the capacity.
    EXPECT_GT(lastReported, 0.0f);
    EXPECT_LT(lastReported, 0.05f);
    const int updatesWhenSpent = updates;
    Wait(0.5);
    EXPECT_EQ(updates, updatesWhenSpent);

    // The next wear step limits it again, still without a second event.
    Hold(1.0 / 60.0);
    // Exact equality holds because a wear step sets the overshoot back to the capacity itself,
    // where the tween had left a value slightly above it.
    EXPECT_EQ(Exhaustion(), 10.0f);
    EXPECT_EQ(exhausted, 1);
}

// ---- The shot cost ------------------------------------------------------------------------------

TEST_F(ExhaustTest, AShotCostsItsAmountOverThreeTenthsOfASecond) {
    Build();  // 0.03 x 10 = 0.3 s a shot
    Hold(2.0);
    Exhaust().IncreaseExhaustionOnShoot();
    // Half the time on OutQuad gives three quarters of the cost: 2 + 0.75 x 0.3 is about 2.225,
    // well inside both bounds.
    Wait(0.15);
    EXPECT_GT(Exhaustion(), 2.0f);
    EXPECT_LT(Exhaustion(), 2.3f - kEps) << "still under way after half its time";
    Wait(0.2);
    EXPECT_NEAR(Exhaustion(), 2.3f, kEps);
    EXPECT_FALSE(Exhaust().InstantExhaustTween().is_active());
}

TEST_F(ExhaustTest, RestDuringTheShotCostIsOverwrittenByIt) {
    Build({.perShot = 0.1f});  // 1 s a shot
    Hold(4.0);
    Exhaust().IncreaseExhaustionOnShoot();
    // The mode is set directly because Rest() runs a fixed time and then idles the driver. Here
    // the rest has to go on for as long as the tween lives and for one frame after it.
    Drive().mode = Driver::Mode::Rest;
    while (Exhaust().InstantExhaustTween().is_active()) Frame();
    // Were the cost added on top of the rest steps, about 0.3 s of rest at 5 per second would pull
    // the result well below 5.
    EXPECT_NEAR(Exhaustion(), 5.0f, kEps) << "the cost lands in full";
    Frame();
    EXPECT_NEAR(Exhaustion(), 5.0f - 5.0f / 60.0f, kEps) << "rest counts again once the cost is in";
}

TEST_F(ExhaustTest, StoppingTheShotCostKeepsWhatItHadAdded) {
    Build({.perShot = 0.1f});
    Hold(4.0);
    Exhaust().IncreaseExhaustionOnShoot();
    Wait(0.1);
    Exhaust().StopInstantExhaustion();
    const float stopped = Exhaustion();
    Wait(0.5);
    // Exact comparison is right here: with the tween stopped and the driver idle, nothing writes
    // the exhaustion any more.
    EXPECT_EQ(Exhaustion(), stopped);
    EXPECT_GT(stopped, 4.0f);
    EXPECT_LT(stopped, 5.0f);
}

TEST_F(ExhaustTest, ASecondShotReplacesTheFirstCostFromWhereItStood) {
    Build({.perShot = 0.1f});
    Hold(4.0);
    Exhaust().IncreaseExhaustionOnShoot();
    Wait(0.1);
    const float reached = Exhaustion();
    Exhaust().IncreaseExhaustionOnShoot();
    Wait(0.5);
    // After 0.1 s the first cost has added about 0.56 of its 1 s, so the second runs from about
    // 4.56 to 5.56. Two full costs would end at 6, which the next check rules out.
    EXPECT_NEAR(Exhaustion(), reached + 1.0f, kEps);
    EXPECT_LT(Exhaustion(), 6.0f) << "the first cost's rest is dropped";
}

TEST_F(ExhaustTest, WithoutAStaminaTrackTheShotCostCountsTheCapacityAndRestIsUnrated) {
    Build({.capacity = 50.0f});
    EXPECT_NEAR(Exhaust().ExhaustData().ExhaustAmountPerShoot(), 1.5f, 1e-5f);
    EXPECT_EQ(Exhaust().ExhaustData().RestSpeed(), 5.0f);
}

TEST_F(ExhaustTest, ResetGoesBackToFreshWithoutAnEvent) {
    Build();
    // 9 of 10 s is past both the sweat threshold of 0.5 and the redness threshold of 0.7, so the
    // reset has particles and skin colour to undo.
    Hold(9.0);
    ASSERT_TRUE(Sweating().IsStartSweating());
    int updates = 0;
    int sweatEnds = 0;
    auto onUpdate = Exhaust().ExhaustionUpdate.listen([&] { ++updates; });
    auto onEnd = Sweating().SweatingEnd.listen([&] { ++sweatEnds; });
    Exhaust().ResetExhaust();
    EXPECT_EQ(Exhaustion(), 0.0f);
    EXPECT_EQ(Exhaust().GetClampedStamina(), 1.0f);
    // Only ExhaustionUpdate stays silent on a reset. SweatingEnd still fires once, so its
    // listeners learn that the sweat is over.
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(Sweating().IsStartSweating());
    EXPECT_EQ(sweatEnds, 1);
    EXPECT_FALSE(Particle().is_playing());
    EXPECT_EQ(Redness().CopySkinMaterial()->get_color(PlayerRednessController::BaseColor), kSkinTone);
}

// ---- Capacity -----------------------------------------------------------------------------------

TEST_F(ExhaustTest, CapacityFollowsTheStatsOnEveryUpgradeWhileEnabledAndKeepsTheExhaustion) {
    Build();
    Hold(4.0);
    Stats().Stamina = 20.0f;
    GameManager::Upgraded();
    EXPECT_EQ(Exhaust().ExhaustData().MaxExhaustionTime, 20.0f);
    EXPECT_NEAR(Exhaustion(), 4.0f, kEps);
    // The seconds stay and the fraction moves: 4 s worn reads 0.6 of 10 but 1 - 4/20 = 0.8 of 20.
    EXPECT_NEAR(Exhaust().GetClampedStamina(), 0.8f, kEps);

    Exhaust().set_enabled(false);
    Stats().Stamina = 30.0f;
    GameManager::Upgraded();
    EXPECT_EQ(Exhaust().ExhaustData().MaxExhaustionTime, 20.0f) << "a disabled controller does not listen";
}

TEST_F(ExhaustTest, CapacityIsReadAgainBeforeTheFirstFrame) {
    // A stat setter that fills the stats in its own creation step, after the exhaust controller's.
    engine_->scene().instantiate(cv::Template{"Late", [](cv::SceneObject& root) {
                                                  // The order of these calls matters: the controller
                                                  // is added before the setter, so at its own creation
                                                  // step it can see only 10. Reading 50 after the
                                                  // first frame proves a later read.
                                                  root.add_component<PlayerStats>().Stamina = 10.0f;
                                                  root.add_component<PlayerExhaustController>();
                                                  struct LateSetter : cv::Component {
                                                      void awake() override {
                                                          get_component<PlayerStats>()->Stamina = 50.0f;
                                                      }
                                                  };
                                                  root.add_component<LateSetter>();
                                              }});
    Frame();
    const auto* exhaust = engine_->scene().find_first<PlayerExhaustController>();
    ASSERT_NE(exhaust, nullptr);
    EXPECT_EQ(exhaust->ExhaustData().MaxExhaustionTime, 50.0f);
}

struct BadCapacity {
    const char* name;
    float stamina;
    friend void PrintTo(const BadCapacity& row, std::ostream* os) { *os << row.name; }
};

class BadCapacityTest : public StaminaRig, public ::testing::WithParamInterface<BadCapacity> {};

TEST_P(BadCapacityTest, IsRefusedWithAnErrorAndTheCapacityStays) {
    Build();
    Hold(4.0);
    cv::log::Capture capture;
    Stats().Stamina = GetParam().stamina;
    Exhaust().UpdateMaxExhaustionTime();
    EXPECT_TRUE(capture.contains("not a positive number of seconds", cv::log::Level::Error));
    EXPECT_EQ(Exhaust().ExhaustData().MaxExhaustionTime, 10.0f);
    EXPECT_NEAR(Exhaust().GetClampedStamina(), 0.6f, kEps);
}

// NaN compares false with everything and infinity is greater than zero, so a check for values at
// or below zero would let both through. These rows pin down that they are refused too.
INSTANTIATE_TEST_SUITE_P(Stamina, BadCapacityTest,
                         ::testing::Values(BadCapacity{"Zero", 0.0f}, BadCapacity{"Negative", -5.0f},
                                           BadCapacity{"NaN", std::numeric_limits<float>::quiet_NaN()},
                                           BadCapacity{"Infinite", std::numeric_limits<float>::infinity()}),
                         RowName<BadCapacity>);

}  // namespace
}  // namespace stamina_test
