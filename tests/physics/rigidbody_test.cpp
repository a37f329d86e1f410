// Rigid bodies: kinematic and dynamic at run time, moves, forces, drag, sleeping, and the pose that
// the game writes through the transform.
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

using PhysicsRigidbodyTest = PhysicsTest;

TEST_F(PhysicsRigidbodyTest, KinematicBodiesIgnoreGravityAndFollowTheirTransform) {
    cv::SceneObject& b = ball("Ball", {0.0f, 5.0f, 0.0f}, 0.8f, /*kinematic=*/true);
    // Ten steps would drop a dynamic ball by 9.81 * 0.02^2 * 55, about 0.22 m, so an unchanged y
    // shows that gravity was skipped.
    steps(10);
    EXPECT_FLOAT_EQ(y(b), 5.0f);
    b.transform().set_position({1.0f, 4.0f, 0.0f});
    steps(1);
    EXPECT_EQ(body(b).position(), glm::vec3(1.0f, 4.0f, 0.0f));
    // A transform write is a teleport: the body carries no velocity from it.
    EXPECT_EQ(body(b).velocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsRigidbodyTest, MovePositionGivesAKinematicBodyTheVelocityOfTheMove) {
    cv::SceneObject& b = ball("Ball", {0.0f, 5.0f, 0.0f}, 0.8f, true);
    // The target is reached during the next step, not at this call, so the position and velocity
    // are read after steps(1). Covering 0.1 m in one step of 0.02 s gives 5 m/s.
    body(b).move_position({0.1f, 5.0f, 0.0f});
    steps(1);
    EXPECT_NEAR(b.transform().position().x, 0.1f, 1e-6);  // the transform follows after the step
    EXPECT_NEAR(body(b).velocity().x, 0.1f / 0.02f, 1e-3);
}

TEST_F(PhysicsRigidbodyTest, KinematicToDynamicKeepsThePositionAndStartsFromRest) {
    cv::SceneObject& b = ball("Ball", {0.0f, 5.0f, 0.0f}, 0.8f, true);
    // Moving sideways at 5 m/s, as a scripted flight does.
    for (int i = 1; i <= 5; ++i) {
        // Targets are absolute positions, each 0.1 m beyond the last. The velocity comes from the
        // distance between them, so it holds at 5 m/s.
        body(b).move_position({0.1f * static_cast<float>(i), 5.0f, 0.0f});
        steps(1);
    }
    // Without this speed the zero velocity expected after the switch would prove nothing, so the
    // test stops here if it is missing.
    ASSERT_NEAR(body(b).velocity().x, 5.0f, 1e-3);
    const glm::vec3 at = b.transform().position();

    body(b).set_kinematic(false);
    EXPECT_FALSE(body(b).is_kinematic());
    // Both values are read before another step runs: the switch itself must keep the place and
    // clear the velocity. A leftover 5 m/s would show as 0.1 m of x in the step that follows.
    EXPECT_EQ(body(b).position(), at);
    EXPECT_EQ(body(b).velocity(), glm::vec3(0.0f));
    steps(1);
    // Only gravity acted: no sideways motion carried over.
    EXPECT_NEAR(b.transform().position().x, at.x, 1e-6);
    EXPECT_NEAR(body(b).velocity().y, -9.81f * 0.02f, 1e-4);
    EXPECT_NEAR(body(b).velocity().x, 0.0f, 1e-6);
}

TEST_F(PhysicsRigidbodyTest, DynamicToKinematicStopsTheFall) {
    cv::SceneObject& b = ball("Ball", {0.0f, 5.0f, 0.0f});
    // By now the ball falls at about 1.96 m/s, so the switch has a real velocity to stop.
    steps(10);
    body(b).set_kinematic(true);
    const float held = y(b);
    steps(10);
    EXPECT_FLOAT_EQ(y(b), held);
    EXPECT_EQ(body(b).velocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsRigidbodyTest, AKinematicMovePushesADynamicBodyButNotAStaticOne) {
    floor(0.0f);
    cv::SceneObject& pusher = object("Pusher", {-1.0f, 0.5f, 0.0f});
    // The box is 1 m tall and centred at 0.5, so its underside slides exactly along the floor's
    // top face.
    pusher.add_component<cv::BoxCollider>(cv::BoxColliderDef{.size = {0.5f, 1.0f, 1.0f}});
    pusher.add_component<cv::Rigidbody>(cv::RigidbodyDef{.is_kinematic = true});
    cv::SceneObject& b = ball("Ball", {0.0f, kBallRadius, 0.0f});
    steps(5);
    // Read after five settling steps, so that only the push counts as movement.
    const float start_x = b.transform().position().x;
    for (int i = 1; i <= 40; ++i) {
        // The front face starts at -0.75 and the ball's near side at -0.12. At 0.02 m a step the
        // box crosses that gap in about 32 steps and pushes for the rest of its 0.8 m.
        body(pusher).move_position({-1.0f + 0.02f * static_cast<float>(i), 0.5f, 0.0f});
        steps(1);
    }
    // The ball ends ahead of the box's front face, pushed along by it.
    EXPECT_GT(b.transform().position().x, start_x + 0.1f);
    // Half the box's width plus the radius is where the ball's centre sits when the two touch. The
    // 0.02 allows an overlap of one step's travel, so the ball must be beyond x = 0.15.
    EXPECT_GT(b.transform().position().x, pusher.transform().position().x + 0.25f + kBallRadius - 0.02f);
    // The kinematic box passed over the static floor without being stopped by it.
    EXPECT_NEAR(pusher.transform().position().x, -0.2f, 1e-5);
}

TEST_F(PhysicsRigidbodyTest, SettingTheTransformOfADynamicBodyTeleportsItAndKeepsItsVelocity) {
    cv::SceneObject& b = ball("Ball", {0.0f, 10.0f, 0.0f});
    body(b).set_velocity({2.0f, 0.0f, 0.0f});
    steps(5);
    const glm::vec3 v = body(b).velocity();
    b.transform().set_position({5.0f, 20.0f, 5.0f});
    steps(1);
    EXPECT_NEAR(b.transform().position().x, 5.0f + v.x * 0.02f, 1e-4);
    // Gravity changes the velocity first and the new velocity then moves the body. After five
    // steps v.y is -0.981, so this step uses -1.1772 and ends near 19.9765.
    EXPECT_NEAR(b.transform().position().y, 20.0f + (v.y - 9.81f * 0.02f) * 0.02f, 1e-4);
    EXPECT_NEAR(body(b).velocity().x, 2.0f, 1e-5);
}

TEST_F(PhysicsRigidbodyTest, ImpulseForceAndDragChangeTheVelocityAsStated) {
    cv::SceneObject& b = ball("Ball", {0.0f, 10.0f, 0.0f});
    body(b).set_use_gravity(false);
    body(b).add_impulse({0.6f, 0.0f, 0.0f});  // 1 m/s for 0.6 kg
    EXPECT_NEAR(body(b).velocity().x, 1.0f, 1e-6);
    body(b).add_force({0.0f, 30.0f, 0.0f});  // 50 m/s^2 for one step only
    // Two steps tell a force that is cleared from one that stays: 1 m/s against 2 m/s.
    steps(2);
    EXPECT_NEAR(body(b).velocity().y, 50.0f * 0.02f, 1e-4);

    body(b).set_velocity({1.0f, 0.0f, 0.0f});
    body(b).set_drag(2.0f);
    // The tolerance separates exponential decay, 0.1353, from a factor of (1 - 2 * 0.02) per step,
    // which would leave about 0.1299.
    steps(50);
    EXPECT_NEAR(body(b).velocity().x, std::exp(-2.0f), 1e-3);  // one second of drag 2
}

TEST_F(PhysicsRigidbodyTest, VelocitySetBeforeTheBodyEntersTheWorldWaitsForIt) {
    cv::SceneObject& o = object("Late", {0.0f, 10.0f, 0.0f});
    cv::Rigidbody& rb = o.add_component<cv::Rigidbody>(cv::RigidbodyDef{.use_gravity = false});
    EXPECT_FALSE(rb.in_world());  // no collider yet
    // The body has no place in the world yet, so the value has to be held until the collider below
    // brings it in.
    rb.set_velocity({0.0f, 0.0f, 3.0f});
    o.add_component<cv::SphereCollider>(cv::SphereColliderDef{.radius = 0.1f});
    EXPECT_TRUE(rb.in_world());
    steps(1);
    EXPECT_NEAR(o.transform().position().z, 3.0f * 0.02f, 1e-6);
}

TEST_F(PhysicsRigidbodyTest, BodiesThatMaySleepFallAsleepAtRestAndBallsDoNot) {
    floor(0.0f);
    cv::SceneObject& crate = object("Crate", {0.0f, 0.25f, 0.0f});
    crate.add_component<cv::BoxCollider>(cv::BoxColliderDef{.size = glm::vec3(0.5f)});
    crate.add_component<cv::Rigidbody>();
    cv::SceneObject& b = ball("Ball", {2.0f, kBallRadius, 0.0f});
    steps(200);
    EXPECT_TRUE(body(crate).is_sleeping());
    EXPECT_FALSE(body(b).is_sleeping());
    // The impulse must wake the crate at once, as the next check runs before any step.
    body(crate).add_impulse({0.0f, 5.0f, 0.0f});
    EXPECT_FALSE(body(crate).is_sleeping());
    steps(1);
    EXPECT_GT(y(crate), 0.25f);
}

TEST_F(PhysicsRigidbodyTest, BadValuesAreRefusedWithAnErrorAndTheOldOnesKept) {
    // Must exist before the first refused call, since the count of three below covers the mass,
    // the velocity and the radius.
    cv::log::Capture capture;
    cv::SceneObject& b = ball("Ball", {0.0f, 10.0f, 0.0f});
    body(b).set_mass(-1.0f);
    EXPECT_FLOAT_EQ(body(b).mass(), kBallMass);
    body(b).set_velocity({NAN, 0.0f, 0.0f});
    EXPECT_EQ(body(b).velocity(), glm::vec3(0.0f));
    b.get_component<cv::SphereCollider>()->set_radius(-0.5f);
    EXPECT_FLOAT_EQ(b.get_component<cv::SphereCollider>()->radius(), kBallRadius);
    EXPECT_EQ(capture.count(cv::log::Level::Error), 3u);
    cv::SceneObject& o = object("Odd", {0.0f, 0.0f, 0.0f});
    // A new body has no older mass to keep, so zero is replaced by 1 kg. This comes after the
    // count because it logs an error of its own.
    EXPECT_FLOAT_EQ(o.add_component<cv::Rigidbody>(cv::RigidbodyDef{.mass = 0.0f}).mass(), 1.0f);
    EXPECT_TRUE(capture.contains("mass 0 kg is not usable: using 1 kg", cv::log::Level::Error));
}

TEST_F(PhysicsRigidbodyTest, MassChangesHowMuchAnImpulseMoves) {
    cv::SceneObject& b = ball("Ball", {0.0f, 10.0f, 0.0f});
    body(b).set_use_gravity(false);
    // The new mass must replace the one the ball was built with: 1 / 2 gives 0.5 m/s, while 0.6 kg
    // would give about 1.67.
    body(b).set_mass(2.0f);
    body(b).add_impulse({1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(body(b).velocity().x, 0.5f, 1e-6);
}

}  // namespace
}  // namespace physics_test
