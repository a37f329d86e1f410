// Which colliders are in the world: deactivation, disabling, static colliders following their
// transform, bodies gained and lost, and a world added after the scene was filled.
#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

using PhysicsMembershipTest = PhysicsTest;

// One way of taking the floor's collider out of the world and its exact reverse. The name ends up
// in the test's name, so it must be unique and made of characters gtest accepts there.
struct LeaveCase {
    const char* name;
    std::function<void(cv::SceneObject& floor)> leave;
    std::function<void(cv::SceneObject& floor)> come_back;
};

class PhysicsLeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PhysicsLeaveTest, AColliderOutOfTheWorldLetsTheBallFallAndComesBack) {
    const LeaveCase& c = GetParam();
    cv::SceneObject& f = floor(0.0f);
    // The "parent" case switches off this object instead of the floor, so every case gets the same
    // hierarchy. It sits at the origin and leaves the floor's placement unchanged.
    f.set_parent(&object("Court", {0.0f, 0.0f, 0.0f}));
    cv::BoxCollider& collider = *f.get_component<cv::BoxCollider>();
    cv::SceneObject& b = ball("Ball", {0.0f, kBallRadius, 0.0f}, 0.0f);
    steps(10);
    // Static colliders count as bodies here: one for the floor and one for the ball. When the
    // floor leaves, the count drops to 1.
    ASSERT_EQ(world().body_count(), 2u);
    ASSERT_TRUE(collider.in_world());

    c.leave(f);
    EXPECT_FALSE(collider.in_world());
    EXPECT_EQ(world().body_count(), 1u);
    // 25 steps of 0.02 s are about 1.28 m of free fall, well past the -0.5 checked below.
    steps(25);
    EXPECT_LT(y(b), -0.5f);

    c.come_back(f);
    EXPECT_TRUE(collider.in_world());
    // By now the ball is below the floor and falling at about 4.9 m/s. It has to be lifted above
    // the top face and stopped, or it could never land on the returned collider.
    b.transform().set_position({0.0f, 1.0f, 0.0f});
    body(b).set_velocity(glm::vec3(0.0f));
    steps(50);
    EXPECT_NEAR(y(b), kBallRadius, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsLeaveTest,
    ::testing::Values(LeaveCase{"deactivate", [](cv::SceneObject& f) { f.set_active(false); },
                                [](cv::SceneObject& f) { f.set_active(true); }},
                      LeaveCase{
                          "disable",
                          [](cv::SceneObject& f) { f.get_component<cv::BoxCollider>()->set_enabled(false); },
                          [](cv::SceneObject& f) { f.get_component<cv::BoxCollider>()->set_enabled(true); }},
                      LeaveCase{"parent", [](cv::SceneObject& f) { f.parent()->set_active(false); },
                                [](cv::SceneObject& f) { f.parent()->set_active(true); }}),
    [](const ::testing::TestParamInfo<LeaveCase>& p) { return std::string(p.param.name); });

TEST_F(PhysicsMembershipTest, AStaticColliderFollowsItsTransformPositionAndScale) {
    cv::SceneObject& f = floor(0.0f);
    cv::SceneObject& b = ball("Ball", {0.0f, 2.0f, 0.0f}, 0.0f);
    steps(60);
    ASSERT_NEAR(y(b), kBallRadius, 0.01f);
    // The box is 1 m thick, so its centre moves from -0.5 to 0. The resting ball is now inside it
    // and must be pushed out through the top.
    f.transform().set_position({0.0f, 0.0f, 0.0f});  // top face now at 0.5
    steps(60);
    EXPECT_NEAR(y(b), 0.5f + kBallRadius, 0.01f);
    // The scale stretches the box about its centre at 0, so half of 3 m lies above it. The ball is
    // then placed clear of the grown box, which would otherwise have swallowed it.
    f.transform().set_local_scale({1.0f, 3.0f, 1.0f});  // 3 m tall: top at 1.5
    b.transform().set_position({0.0f, 2.5f, 0.0f});
    steps(60);
    EXPECT_NEAR(y(b), 1.5f + kBallRadius, 0.01f);
}

TEST_F(PhysicsMembershipTest, AnOffCentreColliderSitsWhereItsCentreSays) {
    cv::SceneObject& shelf = object("Shelf", {0.0f, 0.0f, 0.0f});
    shelf.add_component<cv::BoxCollider>(
        cv::BoxColliderDef{.size = {1.0f, 0.2f, 1.0f}, .center = {0.0f, 1.0f, 0.0f}});
    cv::SceneObject& b = ball("Ball", {0.0f, 2.0f, 0.0f}, 0.0f);
    steps(60);
    // The collider's centre at 1.0 plus half its 0.2 m height puts the top face at 1.1, though the
    // object itself stays at 0.
    EXPECT_NEAR(y(b), 1.1f + kBallRadius, 0.01f);
}

TEST_F(PhysicsMembershipTest, ABodyWithSeveralCollidersMovesThemTogetherAndNamesTheOneHit) {
    ContactLog& floor_log = floor(0.0f).add_component<ContactLog>();
    cv::SceneObject& dumbbell = object("Dumbbell", {0.0f, 1.0f, 0.0f});
    // The tilt settles which sphere lands first: each end is 0.5 m out, so the left starts at
    // about 0.91 and the right at about 1.09. The check on the first contact below depends on
    // this.
    dumbbell.transform().set_euler_angles({0.0f, 0.0f, 10.0f});  // the left end hangs lower
    auto& left = dumbbell.add_component<cv::SphereCollider>(
        cv::SphereColliderDef{.radius = 0.1f, .center = {-0.5f, 0.0f, 0.0f}});
    auto& right = dumbbell.add_component<cv::SphereCollider>(
        cv::SphereColliderDef{.radius = 0.1f, .center = {0.5f, 0.0f, 0.0f}});
    cv::Rigidbody& rb = dumbbell.add_component<cv::Rigidbody>();
    EXPECT_EQ(world().body_count(), 2u);  // the floor, and one body for both spheres
    steps(150);
    EXPECT_NEAR(y(dumbbell), 0.1f, 0.01f);  // lying flat on both ends
    EXPECT_EQ(left.attached_rigidbody(), &rb);
    EXPECT_EQ(right.attached_rigidbody(), &rb);
    ASSERT_GE(floor_log.count("collision"), 2u);
    EXPECT_EQ(floor_log.contacts[0].collision.collider, &left);
    bool right_landed = false;
    // Only the first contact has a known collider. The left end may hit again before the right one
    // lands, so the right is looked for in the whole log. Both spheres share one object, and only
    // the collider pointer tells them apart.
    for (const Contact& c : floor_log.contacts) right_landed = right_landed || c.collision.collider == &right;
    EXPECT_TRUE(right_landed);
}

TEST_F(PhysicsMembershipTest, ABodyThatLosesOneOfItsTwoCollidersGoesOnWithTheOther) {
    floor(0.0f);
    cv::SceneObject& o = object("Pair", {0.0f, 1.0f, 0.0f});
    auto& low = o.add_component<cv::SphereCollider>(cv::SphereColliderDef{.radius = 0.1f});
    auto& wide = o.add_component<cv::SphereCollider>(
        cv::SphereColliderDef{.radius = 0.3f, .center = {0.0f, 0.2f, 0.0f}});
    // With sleeping off, the body is still being simulated when its collider and scale change
    // after two seconds.
    o.add_component<cv::Rigidbody>(cv::RigidbodyDef{.can_sleep = false});
    steps(100);
    ASSERT_NEAR(y(o), 0.1f, 0.01f);  // rests on the small sphere, the wide one is higher up
    wide.set_enabled(false);
    // The remaining sphere is centred on the object, so doubling its 0.1 radius must raise the
    // resting height to 0.2. A shape still fitted to the old scale would leave it at 0.1.
    o.transform().set_local_scale(glm::vec3(2.0f));  // refit a body of one collider
    steps(100);
    EXPECT_NEAR(y(o), 0.2f, 0.01f);
    EXPECT_TRUE(low.in_world());
    EXPECT_FALSE(wide.in_world());
}

TEST_F(PhysicsMembershipTest, LosingItsRigidbodyLeavesAStaticColliderBehind) {
    floor(0.0f);
    cv::SceneObject& b = ball("Ball", {0.0f, 3.0f, 0.0f}, 0.0f);
    steps(10);
    const float held = y(b);
    // Only the Rigidbody component is destroyed, in mid-fall after 10 steps. The object and its
    // collider live on, and the collider has to return to the world as a static one at the height
    // reached.
    scene().destroy(body(b));
    auto* collider = b.get_component<cv::SphereCollider>();
    ASSERT_TRUE(collider->in_world());
    EXPECT_EQ(collider->attached_rigidbody(), nullptr);
    steps(20);
    EXPECT_FLOAT_EQ(y(b), held);
    // A ball dropped onto it lands on it.
    cv::SceneObject& other = ball("Other", {0.0f, held + 1.0f, 0.0f}, 0.0f);
    steps(60);
    // The two centres are one diameter apart when the second ball rests on the first. Both share
    // the same x and z, so it balances there instead of rolling off.
    EXPECT_NEAR(y(other), held + 2.0f * kBallRadius, 0.02f);
}

TEST_F(PhysicsMembershipTest, TheWorldAdoptsWhatWasEnabledBeforeItAndIsFoundThroughTheAccessor) {
    // A separate engine is used because the world must be added after the objects exist, which is
    // the order under test.
    cv::Engine engine;
    cv::SceneObject& f = engine.scene().create_object("Floor");
    f.transform().set_position({0.0f, -0.5f, 0.0f});
    f.add_component<cv::BoxCollider>(cv::BoxColliderDef{.size = {10.0f, 1.0f, 10.0f}});
    cv::SceneObject& b = engine.scene().create_object("Ball");
    b.transform().set_position({0.0f, 1.0f, 0.0f});
    b.add_component<cv::SphereCollider>(cv::SphereColliderDef{.radius = kBallRadius});
    cv::Rigidbody& rb = b.add_component<cv::Rigidbody>();
    for (int i = 0; i < 10; ++i) engine.frame(kFrameDt);
    EXPECT_FLOAT_EQ(b.transform().position().y, 1.0f);  // no world: nothing moved

    cv::PhysicsWorld& late = engine.add_module<cv::PhysicsWorld>(engine);
    EXPECT_EQ(cv::physics(), &late);
    // The floor's lone collider and the ball's body are both picked up when the module is added,
    // without being enabled again.
    EXPECT_EQ(late.body_count(), 2u);
    EXPECT_TRUE(rb.in_world());
    for (int i = 0; i < 120; ++i) engine.frame(kFrameDt);
    EXPECT_NEAR(b.transform().position().y, kBallRadius, 0.01f);
}

// Each run builds its own engine, world and scene inside the lambda and tears them down on return,
// so nothing carries over except process-wide state. The positions are compared exactly, without a
// tolerance: any dependence on addresses or leftover state that changes a result, however
// slightly, fails the test.
TEST_F(PhysicsMembershipTest, TheSameSceneRunsTheSameWayTwice) {
    auto run = []() {
        cv::Engine engine;
        engine.add_module<cv::PhysicsWorld>(engine);
        cv::SceneObject& f = engine.scene().create_object("Floor");
        f.transform().set_position({0.0f, -0.5f, 0.0f});
        f.add_component<cv::BoxCollider>(cv::BoxColliderDef{.size = {10.0f, 1.0f, 10.0f}});
        std::vector<cv::SceneObject*> balls;
        for (int i = 0; i < 5; ++i) {
            cv::SceneObject& b = engine.scene().create_object("Ball");
            // The 5 cm sideways offsets make balls that meet strike off-centre, so contact order
            // and solving can affect where they end up.
            b.transform().set_position(
                {0.05f * static_cast<float>(i), 0.5f + 0.3f * static_cast<float>(i), 0.0f});
            b.add_component<cv::SphereCollider>(
                cv::SphereColliderDef{.radius = kBallRadius, .material = {.restitution = 0.8f}});
            b.add_component<cv::Rigidbody>(cv::RigidbodyDef{.mass = kBallMass, .can_sleep = false});
            balls.push_back(&b);
        }
        for (int i = 0; i < 300; ++i) engine.frame(kFrameDt);
        std::vector<glm::vec3> out;
        for (auto* b : balls) out.push_back(b->transform().position());
        return out;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "ball " << i;
}

}  // namespace
}  // namespace physics_test
