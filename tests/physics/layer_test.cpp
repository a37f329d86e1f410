// The 32 x 32 layer matrix: blocked layer pairs neither push nor report, and changes take effect at
// the next step.
#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

constexpr int kBallLayer = 3;

class PhysicsLayerTest : public PhysicsTest {
protected:
    // The layer is set after ball() has already built the collider and body, so the tests using
    // this also rely on set_layer reaching a ball that exists. Zero bounce makes it settle instead
    // of hopping.
    cv::SceneObject& ball_on_layer(const std::string& name, float height) {
        cv::SceneObject& b = ball(name, {0.0f, height, 0.0f}, 0.0f);
        b.set_layer(kBallLayer);
        return b;
    }
};

TEST_F(PhysicsLayerTest, EveryLayerPairCollidesByDefaultAndTheMatrixIsSymmetric) {
    for (int a = 0; a < cv::PhysicsWorld::LAYER_COUNT; ++a) {
        for (int b = 0; b < cv::PhysicsWorld::LAYER_COUNT; ++b) ASSERT_TRUE(world().layers_collide(a, b));
    }
    // Written as (3, 7) and read back in both orders. The neighbouring pairs (3, 6) and (7, 7)
    // must stay open, so blocking one pair may not clear a whole row.
    world().set_layer_collision(kBallLayer, 7, false);
    EXPECT_FALSE(world().layers_collide(7, kBallLayer));
    EXPECT_FALSE(world().layers_collide(kBallLayer, 7));
    EXPECT_TRUE(world().layers_collide(kBallLayer, 6));
    EXPECT_TRUE(world().layers_collide(7, 7));
}

TEST_F(PhysicsLayerTest, ABlockedPairPassesThroughWithoutContacts) {
    world().set_layer_collision(kBallLayer, cv::kDefaultLayer, false);
    ContactLog& floor_log = floor(0.0f).add_component<ContactLog>();
    // The trigger keeps the default layer too, so one blocked pair covers both. It spans -1.5 to
    // -0.5, on the ball's way down; 50 steps of free fall take the ball from 0.5 to about -4.5.
    cv::SceneObject& trigger = object("Trigger", {0.0f, -1.0f, 0.0f});
    trigger.add_component<cv::BoxCollider>(cv::BoxColliderDef{.size = glm::vec3(1.0f), .is_trigger = true});
    ContactLog& trigger_log = trigger.add_component<ContactLog>();
    cv::SceneObject& b = ball_on_layer("Ball", 0.5f);
    steps(50);
    EXPECT_LT(y(b), -3.0f);
    EXPECT_TRUE(floor_log.contacts.empty());
    EXPECT_TRUE(trigger_log.contacts.empty());
}

TEST_F(PhysicsLayerTest, BlockingAPairWhileTheyTouchDropsTheContactAtTheNextStep) {
    floor(0.0f);
    cv::SceneObject& b = ball_on_layer("Ball", kBallRadius);
    steps(20);
    ASSERT_NEAR(y(b), kBallRadius, 0.01f);
    world().set_layer_collision(kBallLayer, cv::kDefaultLayer, false);
    // A contact kept from the previous step would hold the velocity near zero instead of letting
    // it reach -0.196.
    steps(1);
    // Free from the floor: only gravity acted in that step.
    EXPECT_NEAR(body(b).velocity().y, -9.81f * 0.02f, 0.02f);
    steps(20);
    EXPECT_LT(y(b), -0.3f);
}

TEST_F(PhysicsLayerTest, MovingAnObjectToABlockedLayerTakesEffectAtTheNextStep) {
    world().set_layer_collision(kBallLayer, cv::kDefaultLayer, false);
    floor(0.0f);
    cv::SceneObject& b = ball("Ball", {0.0f, kBallRadius, 0.0f}, 0.0f);  // on the default layer
    steps(20);
    ASSERT_NEAR(y(b), kBallRadius, 0.01f);
    b.set_layer(kBallLayer);
    steps(20);
    EXPECT_LT(y(b), -0.3f);
}

TEST_F(PhysicsLayerTest, LayersOutsideTheMatrixAreRefused) {
    cv::log::Capture capture;
    // Wrapping 32 or clamping -1 would both land on pair (0, 0), which is why that pair is checked
    // afterwards.
    world().set_layer_collision(32, 0, false);
    world().set_layer_collision(-1, 0, false);
    EXPECT_EQ(capture.count(cv::log::Level::Error), 2u);
    EXPECT_TRUE(world().layers_collide(0, 0));
    EXPECT_TRUE(capture.contains("layer pair (32, 0) is outside 0..31", cv::log::Level::Error));
}

}  // namespace
}  // namespace physics_test
