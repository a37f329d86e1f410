// The world steps by the engine's fixed step, once per physics step, and a dropped ball bounces
// on the floor as its restitution says.
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

using PhysicsStepTest = PhysicsTest;

TEST_F(PhysicsStepTest, OneSecondOfFramesIsFiftyStepsOfFreeFall) {
    cv::SceneObject& b = ball("Ball", {0.0f, 10.0f, 0.0f});
    for (int i = 0; i < 60; ++i) engine_.frame(kFrameDt);
    ASSERT_EQ(world().step_count(), 50u);
    // Semi-implicit Euler with dt = 0.02: v_n = -g n dt, y_n = y0 - g dt^2 n (n + 1) / 2.
    const double dt = 0.02;
    const double expected = 10.0 - 9.81 * dt * dt * 50.0 * 51.0 / 2.0;
    EXPECT_NEAR(y(b), expected, 1e-3);
    EXPECT_NEAR(body(b).velocity().y, -9.81 * dt * 50.0, 1e-3);
}

TEST_F(PhysicsStepTest, CatchUpFramesRunSeveralStepsEach) {
    ball("Ball", {0.0f, 10.0f, 0.0f});
    engine_.frame(0.1);  // five steps at once
    EXPECT_EQ(world().step_count(), 5u);
}

TEST_F(PhysicsStepTest, GravityCanBeChangedAndSwitchedOffPerBody) {
    cv::SceneObject& falling = ball("Falling", {0.0f, 10.0f, 0.0f});
    cv::SceneObject& floating = ball("Floating", {2.0f, 10.0f, 0.0f});
    body(floating).set_use_gravity(false);
    world().set_gravity({0.0f, -2.0f, 0.0f});
    steps(10);
    EXPECT_NEAR(body(falling).velocity().y, -2.0f * 0.2f, 1e-4);
    EXPECT_FLOAT_EQ(y(floating), 10.0f);
    body(floating).set_use_gravity(true);
    steps(1);
    EXPECT_NEAR(body(floating).velocity().y, -2.0f * 0.02f, 1e-5);
}

struct BounceCase {
    float restitution;
    float expected_ratio;  // e^2: the height of the first bounce over the drop height
    float tolerance;
};

class PhysicsBounceTest : public PhysicsTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(PhysicsBounceTest, FirstBounceReachesRestitutionSquaredOfTheDrop) {
    const BounceCase& c = GetParam();
    floor(0.0f);  // restitution 0: the ball's own decides
    const float drop = 2.0f;
    cv::SceneObject& b = ball("Ball", {0.0f, drop + kBallRadius, 0.0f}, c.restitution);
    bool bounced = false;
    float apex = 0.0f;
    for (int i = 0; i < 150; ++i) {
        const float before = body(b).velocity().y;
        steps(1);
        const float after = body(b).velocity().y;
        if (!bounced && before < 0.0f && after > before + 1.0f) bounced = true;
        if (bounced) {
            apex = std::max(apex, y(b) - kBallRadius);
            if (after < 0.0f && before >= 0.0f) break;  // past the apex
        }
    }
    ASSERT_TRUE(bounced);
    EXPECT_NEAR(apex / drop, c.expected_ratio, c.tolerance) << "restitution " << c.restitution;
}

INSTANTIATE_TEST_SUITE_P(Restitutions, PhysicsBounceTest,
                         ::testing::Values(BounceCase{0.8f, 0.64f, 0.03f}, BounceCase{0.5f, 0.25f, 0.03f},
                                           BounceCase{0.0f, 0.0f, 0.01f}));

TEST_F(PhysicsStepTest, TheBouncierSurfaceDecides) {
    // A dead ball on a lively floor bounces like the floor.
    floor(0.0f, {.restitution = 0.8f});
    cv::SceneObject& b = ball("Ball", {0.0f, 1.0f + kBallRadius, 0.0f}, 0.0f);
    float lowest_velocity = 0.0f;
    float highest_after = -1.0f;
    for (int i = 0; i < 60; ++i) {
        steps(1);
        const float v = body(b).velocity().y;
        lowest_velocity = std::min(lowest_velocity, v);
        if (lowest_velocity < -1.0f && v > 0.0f) highest_after = std::max(highest_after, v);
    }
    EXPECT_GT(highest_after, 0.6f * -lowest_velocity);
}

TEST_F(PhysicsStepTest, ARestingBallStaysOnTheFloor) {
    floor(0.0f);
    cv::SceneObject& b = ball("Ball", {0.0f, 0.5f, 0.0f}, 0.8f);
    steps(400);  // eight seconds: bounced out and come to rest
    EXPECT_NEAR(y(b), kBallRadius, 0.01f);
    EXPECT_LT(std::abs(body(b).velocity().y), 0.05f);
    EXPECT_FALSE(body(b).is_sleeping());  // balls never sleep
}

}  // namespace
}  // namespace physics_test
