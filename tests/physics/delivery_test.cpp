// Collision enter and its delivery: tags, every component of both objects, and callbacks that
// destroy, deactivate or disable things while the step's contacts are still being handed out.
#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

using PhysicsDeliveryTest = PhysicsTest;

TEST_F(PhysicsDeliveryTest, ABallHittingTheFloorReportsOneCollisionEnterPerBounceWithTags) {
    cv::SceneObject& f = floor(0.0f);
    ContactLog& floor_log = f.add_component<ContactLog>();
    cv::SceneObject& b = ball("Ball", {0.0f, 1.0f, 0.0f}, 0.0f);  // no bounce: lands and rests
    ContactLog& ball_log = b.add_component<ContactLog>();
    steps(200);  // four seconds resting on the floor after the landing
    ASSERT_EQ(ball_log.count("collision"), 1u);
    ASSERT_EQ(floor_log.count("collision"), 1u);
    const Contact& seen_by_ball = ball_log.contacts.front();
    EXPECT_EQ(seen_by_ball.other, "Floor");
    EXPECT_EQ(seen_by_ball.tag, "Floor");
    EXPECT_EQ(floor_log.contacts.front().tag, "Ball");
    EXPECT_EQ(seen_by_ball.step, floor_log.contacts.front().step);
    // Seen from the ball: pushed up by the floor, hitting it at about 4.4 m/s from above.
    EXPECT_NEAR(seen_by_ball.collision.normal.y, 1.0f, 1e-3);
    EXPECT_LT(seen_by_ball.collision.relative_velocity.y, -3.5f);
    EXPECT_GT(seen_by_ball.collision.impulse, 0.0f);
    EXPECT_NEAR(seen_by_ball.collision.point.y, 0.0f, 0.05f);
    EXPECT_NEAR(floor_log.contacts.front().collision.normal.y, -1.0f, 1e-3);
    EXPECT_EQ(seen_by_ball.collision.rigidbody, nullptr);  // the floor is static
    EXPECT_EQ(floor_log.contacts.front().collision.rigidbody, &body(b));
}

TEST_F(PhysicsDeliveryTest, ABouncingBallReportsEachBounce) {
    floor(0.0f);
    cv::SceneObject& b = ball("Ball", {0.0f, 1.0f + kBallRadius, 0.0f}, 0.8f);
    ContactLog& log = b.add_component<ContactLog>();
    int bounces = 0;
    float previous_v = 0.0f;
    for (int i = 0; i < 150; ++i) {  // three seconds
        steps(1);
        const float v = body(b).velocity().y;
        if (previous_v < -0.5f && v > 0.2f) ++bounces;
        previous_v = v;
    }
    ASSERT_GE(bounces, 3);
    EXPECT_EQ(log.count("collision"), static_cast<std::size_t>(bounces));
}

TEST_F(PhysicsDeliveryTest, EveryActiveEnabledComponentOfBothObjectsHearsTheContact) {
    cv::SceneObject& f = floor(0.0f);
    ContactLog& floor_log = f.add_component<ContactLog>();
    cv::SceneObject& b = ball("Ball", {0.0f, 0.3f, 0.0f}, 0.0f);
    ContactLog& first = b.add_component<ContactLog>("first");
    ContactLog& second = b.add_component<ContactLog>("second");
    ContactLog& off = b.add_component<ContactLog>("off");
    off.set_enabled(false);
    steps(20);
    EXPECT_EQ(first.count("collision"), 1u);
    EXPECT_EQ(second.count("collision"), 1u);
    EXPECT_EQ(floor_log.count("collision"), 1u);
    EXPECT_TRUE(off.contacts.empty());
}

TEST_F(PhysicsDeliveryTest, DestroyingTheOtherObjectInsideACallbackStopsItsDeliveries) {
    cv::SceneObject& f = floor(0.0f);
    ContactLog& floor_log = f.add_component<ContactLog>();
    cv::SceneObject& b = ball("Ball", {0.0f, 0.3f, 0.0f}, 0.0f);
    // The floor has the lower collider id: its components hear it first, and destroy the ball.
    floor_log.on_contact = [&](ContactLog&, const Contact&) { scene().destroy(b); };
    // The ball's components are freed with it at the end of the frame: count from outside.
    int ball_heard = 0;
    b.add_component<ContactLog>().on_contact = [&](ContactLog&, const Contact&) { ++ball_heard; };
    ContactLog& floor_second = f.add_component<ContactLog>();
    steps(20);
    EXPECT_EQ(floor_log.count("collision"), 1u);
    EXPECT_TRUE(floor_second.contacts.empty());  // the ball was gone before its turn
    EXPECT_EQ(ball_heard, 0);
    EXPECT_EQ(world().body_count(), 1u);  // the floor
    steps(5);                             // and later steps run on without it
    EXPECT_EQ(floor_log.count("collision"), 1u);
}

TEST_F(PhysicsDeliveryTest, DestroyingOwnObjectOrDisablingOwnColliderInsideACallbackIsSafe) {
    floor(0.0f);
    cv::SceneObject& one = ball("One", {0.0f, 0.3f, 0.0f}, 0.0f);
    cv::SceneObject& two = ball("Two", {1.0f, 0.3f, 0.0f}, 0.0f);
    // One's components are freed with it at the end of the frame: count from outside.
    int one_heard = 0;
    int one_after_heard = 0;
    one.add_component<ContactLog>().on_contact = [&](ContactLog& self, const Contact&) {
        ++one_heard;
        scene().destroy(self.object());
    };
    one.add_component<ContactLog>().on_contact = [&](ContactLog&, const Contact&) { ++one_after_heard; };
    ContactLog& two_log = two.add_component<ContactLog>();
    two_log.on_contact = [&](ContactLog& self, const Contact&) {
        self.object().get_component<cv::SphereCollider>()->set_enabled(false);
    };
    steps(20);
    EXPECT_EQ(one_heard, 1);
    EXPECT_EQ(one_after_heard, 0);
    EXPECT_EQ(two_log.count("collision"), 1u);
    // Two lost its collider: its body left the world, and it no longer rests on the floor.
    EXPECT_FALSE(body(two).in_world());
}

TEST_F(PhysicsDeliveryTest, AColliderReenabledInsideACallbackGetsOnlyFreshEvents) {
    ContactLog& band_log = [&]() -> ContactLog& {
        cv::SceneObject& o = object("Band", {0.0f, 1.0f, 0.0f});
        o.add_component<cv::BoxCollider>(cv::BoxColliderDef{.size = {1.0f, 1.0f, 1.0f}, .is_trigger = true});
        return o.add_component<ContactLog>();
    }();
    cv::SceneObject& b = ball("Ball", {0.0f, 1.0f, 0.0f}, 0.0f, true);
    ContactLog& ball_log = b.add_component<ContactLog>();
    int flips = 0;
    band_log.on_contact = [&](ContactLog&, const Contact& c) {
        if (c.kind != "enter" || flips++ > 0) return;
        auto* collider = b.get_component<cv::SphereCollider>();
        collider->set_enabled(false);
        collider->set_enabled(true);
    };
    steps(1);
    // The ball's own side of that first enter was dropped: its collider had left and come back.
    EXPECT_TRUE(ball_log.contacts.empty());
    steps(1);
    // Back in the world it overlaps anew: a fresh enter for both, not a stay.
    ASSERT_EQ(ball_log.contacts.size(), 1u);
    EXPECT_EQ(ball_log.contacts.front().kind, "enter");
    EXPECT_EQ(band_log.count("enter"), 2u);
    EXPECT_EQ(band_log.count("exit"), 0u);
}

TEST_F(PhysicsDeliveryTest, ContactsOfAChildColliderGoToTheChildObject) {
    floor(0.0f);
    cv::SceneObject& parent = object("Parent", {0.0f, 0.3f, 0.0f});
    ContactLog& parent_log = parent.add_component<ContactLog>();
    cv::SceneObject& child = object("Child", {0.0f, 0.3f, 0.0f}, &parent);
    child.add_component<cv::SphereCollider>(cv::SphereColliderDef{.radius = 0.1f});
    child.add_component<cv::Rigidbody>();
    ContactLog& child_log = child.add_component<ContactLog>();
    steps(20);
    EXPECT_EQ(child_log.count("collision"), 1u);
    EXPECT_TRUE(parent_log.contacts.empty());
    // A dynamic child under a parent writes its world pose back through the parent.
    EXPECT_NEAR(child.transform().position().y, 0.1f, 0.01f);
}

}  // namespace
}  // namespace physics_test
