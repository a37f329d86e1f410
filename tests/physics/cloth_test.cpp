// The hoop's net: a cloth that catches the balls listed with it and lets everything else through.
#include <cmath>

#include "tests/physics/physics_fixture.h"
#include "tests/support/alloc_counter.h"

namespace physics_test {
namespace {

constexpr float kRimHeight = 3.05f;

class PhysicsClothTest : public PhysicsTest {
protected:
    cv::Cloth& net(const std::string& name, const glm::vec3& rim_centre, const cv::ClothDef& def = {}) {
        return object(name, rim_centre).add_component<cv::Cloth>(def);
    }
    static cv::SphereCollider& sphere(cv::SceneObject& o) { return *o.get_component<cv::SphereCollider>(); }
    static void register_ball(cv::Cloth& cloth, cv::SceneObject& b) {
        auto pairs = cloth.sphere_collider_pairs();
        pairs.push_back({&sphere(b), nullptr});
        cloth.set_sphere_collider_pairs(pairs);
    }
    // Where free fall from rest at y0 puts a body after n steps of 0.02 s.
    static float free_fall(float y0, int n) {
        return y0 - 9.81f * 0.02f * 0.02f * static_cast<float>(n * (n + 1)) / 2.0f;
    }
};

TEST_F(PhysicsClothTest, ARegisteredBallIsCaughtByTheNetAndAnUnregisteredOnePassesStraightThrough) {
    cv::Cloth& caught_net = net("Net", {0.0f, kRimHeight, 0.0f});
    cv::Cloth& other_net = net("OtherNet", {5.0f, kRimHeight, 0.0f});
    cv::Cloth& quiet_net = net("QuietNet", {-5.0f, kRimHeight, 0.0f});
    // Both dropped 10 cm off the axis, so they meet the net's side on the way down.
    cv::SceneObject& caught = ball("Caught", {0.1f, 3.6f, 0.0f});
    cv::SceneObject& passing = ball("Passing", {5.1f, 3.6f, 0.0f});
    register_ball(caught_net, caught);
    steps(30);
    EXPECT_NEAR(y(passing), free_fall(3.6f, 30), 1e-3);
    EXPECT_FLOAT_EQ(passing.transform().position().x, 5.1f);
    EXPECT_GT(y(caught), free_fall(3.6f, 30) + 0.05f);                   // slowed
    EXPECT_GT(std::abs(caught.transform().position().x - 0.1f), 0.05f);  // and deflected
    // The net it went through is undisturbed: it hangs like one nobody touched.
    const auto touched = other_net.node_positions();
    const auto untouched = quiet_net.node_positions();
    ASSERT_EQ(touched.size(), untouched.size());
    for (std::size_t i = 0; i < touched.size(); ++i) {
        ASSERT_NEAR(touched[i].x - 5.0f, untouched[i].x + 5.0f, 1e-4) << "node " << i;
        ASSERT_NEAR(touched[i].y, untouched[i].y, 1e-4) << "node " << i;
    }
}

TEST_F(PhysicsClothTest, ReplacingThePairListTakesEffectAtTheNextStep) {
    cv::Cloth& n = net("Net", {0.0f, kRimHeight, 0.0f});
    cv::SceneObject& b = ball("Ball", {0.1f, 3.6f, 0.0f});
    const float g_dt = -9.81f * 0.02f;
    // Unlisted, it falls freely into and through the net's side.
    int step = 0;
    for (; step < 18; ++step) {
        const float v = body(b).velocity().y;
        steps(1);
        ASSERT_NEAR(body(b).velocity().y - v, g_dt, 1e-4) << "step " << step;
    }
    // Listed now, inside the net: the very next step feels it.
    register_ball(n, b);
    glm::vec3 v = body(b).velocity();
    steps(1);
    const glm::vec3 felt = body(b).velocity() - v;
    EXPECT_GT(glm::length(felt - glm::vec3(0.0f, g_dt, 0.0f)), 0.05f);
    // Dropped from the list again: the next step is free fall once more.
    n.set_sphere_collider_pairs({});
    v = body(b).velocity();
    steps(1);
    const glm::vec3 after = body(b).velocity() - v;
    EXPECT_NEAR(after.x, 0.0f, 1e-5);
    EXPECT_NEAR(after.y, g_dt, 1e-4);
    EXPECT_NEAR(after.z, 0.0f, 1e-5);
}

TEST_F(PhysicsClothTest, TheTopRingFollowsTheObjectAndTheRestHangsBelowIt) {
    cv::Cloth& n = net("Net", {0.0f, kRimHeight, 0.0f});
    ASSERT_EQ(n.node_positions().size(), static_cast<std::size_t>(n.segments() * n.rings()));
    EXPECT_EQ(n.triangles().size(), static_cast<std::size_t>(6 * n.segments() * (n.rings() - 1)));
    steps(20);
    n.transform().set_position({1.0f, kRimHeight, 0.5f});
    n.transform().set_euler_angles({10.0f, 0.0f, 0.0f});  // a shaking hoop tips its net
    steps(1);
    const glm::mat4 to_world = n.transform().local_to_world();
    const cv::ClothDef& d = n.def();
    for (int s = 0; s < n.segments(); ++s) {
        const float angle = 2.0f * 3.14159265f * static_cast<float>(s) / static_cast<float>(n.segments());
        const glm::vec3 local{d.top_radius * std::cos(angle), 0.0f, d.top_radius * std::sin(angle)};
        const glm::vec3 expected = glm::vec3(to_world * glm::vec4(local, 1.0f));
        const glm::vec3 at = n.node_positions()[static_cast<std::size_t>(s)];
        EXPECT_NEAR(glm::length(at - expected), 0.0f, 1e-4) << "segment " << s;
    }
    // Moved a metre in one step, it was carried along whole instead of whipped there.
    for (const glm::vec3& p : n.node_positions()) {
        EXPECT_LT(glm::length(p - n.transform().position()), d.length + d.top_radius + 0.05f);
    }
    steps(60);
    const float bottom = n.node_positions().back().y;
    EXPECT_LT(bottom, kRimHeight - 0.9f * d.length);
    EXPECT_GT(bottom, kRimHeight - 1.2f * d.length);  // stretched a little, not torn
}

TEST_F(PhysicsClothTest, OnlyListedSpheresPushTheNet) {
    cv::Cloth& plain = net("Plain", {0.0f, kRimHeight, 0.0f});
    cv::Cloth& beside_rim = net("BesideRim", {5.0f, kRimHeight, 0.0f});
    cv::Cloth& listed = net("Listed", {-5.0f, kRimHeight, 0.0f});
    // A static sphere wider than the net's bottom, sitting in it, as a rim piece would sit by it.
    auto plug = [&](const std::string& name, float x) -> cv::SceneObject& {
        cv::SceneObject& o = object(name, {x, kRimHeight - 0.35f, 0.0f});
        o.add_component<cv::SphereCollider>(cv::SphereColliderDef{.radius = 0.2f});
        return o;
    };
    plug("Unlisted", 5.0f);
    cv::SceneObject& listed_plug = plug("ListedPlug", -5.0f);
    listed.set_sphere_collider_pairs({{&sphere(listed_plug), nullptr}});
    steps(30);
    float unlisted_gap = 0.0f;
    float listed_gap = 0.0f;
    for (std::size_t i = 0; i < plain.node_positions().size(); ++i) {
        const glm::vec3 p = plain.node_positions()[i];
        unlisted_gap =
            std::max(unlisted_gap, glm::length(beside_rim.node_positions()[i] - glm::vec3(5.0f, 0, 0) - p));
        listed_gap =
            std::max(listed_gap, glm::length(listed.node_positions()[i] + glm::vec3(5.0f, 0, 0) - p));
    }
    EXPECT_LT(unlisted_gap, 1e-4f);
    EXPECT_GT(listed_gap, 0.02f);
}

TEST_F(PhysicsClothTest, ThePairListReadsBackWithDestroyedCollidersAsNull) {
    cv::Cloth& n = net("Net", {0.0f, kRimHeight, 0.0f});
    cv::SceneObject& one = ball("One", {0.0f, 3.3f, 0.0f});
    cv::SceneObject& two = ball("Two", {0.0f, 3.6f, 0.0f});
    const std::vector<cv::ClothSphereColliderPair> pairs = {{&sphere(one), nullptr},
                                                            {&sphere(two), &sphere(one)}};
    n.set_sphere_collider_pairs(pairs);
    EXPECT_EQ(n.sphere_collider_pairs(), pairs);
    steps(5);
    scene().destroy(one);
    const std::vector<cv::ClothSphereColliderPair> expected = {{nullptr, nullptr}, {&sphere(two), nullptr}};
    EXPECT_EQ(n.sphere_collider_pairs(), expected);
    steps(30);  // the net steps on with the survivor
    EXPECT_LT(y(two), free_fall(3.6f, 35) + 0.5f);
}

TEST_F(PhysicsClothTest, ADisabledClothLeavesTheWorldAndKeepsItsLastShape) {
    cv::Cloth& n = net("Net", {0.0f, kRimHeight, 0.0f});
    EXPECT_EQ(world().cloth_count(), 1u);
    steps(10);
    const glm::vec3 last = n.node_positions().back();
    n.set_enabled(false);
    EXPECT_FALSE(n.in_world());
    EXPECT_EQ(world().cloth_count(), 0u);
    steps(10);
    EXPECT_EQ(n.node_positions().back(), last);
    n.set_enabled(true);
    EXPECT_TRUE(n.in_world());
}

// Balls are pooled: they leave the world after a shot and come back for the next. The net's
// distance fields around a ball are built when the net first lists it (copied from a ball of the
// same size), kept while it is away, and its later visits allocate nothing.
TEST_F(PhysicsClothTest, PooledBallsMeetTheNetAgainWithoutAllocating) {
    cv::Cloth& n = net("Net", {0.0f, kRimHeight, 0.0f});
    cv::SceneObject& first = ball("First", {0.1f, 3.6f, 0.0f});
    cv::SceneObject& second = ball("Second", {0.1f, 13.6f, 0.0f});
    const auto drop = [&](cv::SceneObject& b) {
        b.set_active(false);
        b.transform().set_position({0.1f, 3.6f, 0.0f});
        b.set_active(true);
        body(b).set_velocity(glm::vec3(0.0f));
        body(b).set_angular_velocity(glm::vec3(0.0f));
    };
    n.add_sphere_collider_pair({&sphere(first), nullptr});
    steps(40);  // the first visit builds its fields
    drop(first);
    steps(40);  // and warms the world's own pools
    n.add_sphere_collider_pair({&sphere(second), nullptr});
    steps(1);  // listed far above the net: its fields are copied from the first ball's
    drop(second);
    // Only the steps count: leaving and entering the world is the pool's business.
    std::uint64_t allocations = 0;
    const auto counted_steps = [&allocations, this](int frames) {
        const test_support::AllocationCounter counter;
        steps(frames);
        allocations += counter.count();
    };
    counted_steps(40);
    drop(first);
    counted_steps(40);
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(y(first), free_fall(3.6f, 40) + 0.05f);  // the net still caught it
}

// The fields are cached by shape: a sphere resized while out of the world must not meet the net
// with the fields of its old size. It pushes the net just as a new sphere of its size does.
TEST_F(PhysicsClothTest, ASphereResizedWhileAwayMeetsTheNetWithItsNewSize) {
    cv::Cloth& warm = net("Warm", {-5.0f, kRimHeight, 0.0f});
    cv::Cloth& resized_net = net("ResizedNet", {0.0f, kRimHeight, 0.0f});
    cv::Cloth& fresh_net = net("FreshNet", {5.0f, kRimHeight, 0.0f});
    cv::SceneObject& resized = ball("Resized", {-4.9f, 3.6f, 0.0f});
    warm.add_sphere_collider_pair({&sphere(resized), nullptr});
    steps(30);
    resized.set_active(false);
    sphere(resized).set_radius(0.2f);
    resized.transform().set_position({0.1f, 3.6f, 0.0f});
    resized.transform().set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));  // it spun in the warm net
    ASSERT_TRUE(warm.remove_sphere_collider_pair({&sphere(resized), nullptr}));
    resized_net.add_sphere_collider_pair({&sphere(resized), nullptr});
    resized.set_active(true);
    body(resized).set_velocity(glm::vec3(0.0f));
    body(resized).set_angular_velocity(glm::vec3(0.0f));
    cv::SceneObject& fresh = ball("Fresh", {5.1f, 3.6f, 0.0f});
    sphere(fresh).set_radius(0.2f);
    fresh_net.add_sphere_collider_pair({&sphere(fresh), nullptr});
    steps(30);
    EXPECT_NEAR(y(resized), y(fresh), 1e-4);
    const auto a = resized_net.node_positions();
    const auto b = fresh_net.node_positions();
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_NEAR(glm::length(a[i] + glm::vec3(5.0f, 0.0f, 0.0f) - b[i]), 0.0f, 1e-4) << "node " << i;
    }
}

TEST_F(PhysicsClothTest, AnUnusableDefFallsBackWithAnError) {
    cv::log::Capture capture;
    cv::ClothDef def;
    def.rings = 1;
    def.mass = -2.0f;
    cv::Cloth& n = net("Net", {0.0f, kRimHeight, 0.0f}, def);
    EXPECT_EQ(n.rings(), cv::ClothDef{}.rings);
    EXPECT_FLOAT_EQ(n.def().mass, cv::ClothDef{}.mass);
    EXPECT_EQ(capture.count(cv::log::Level::Error), 2u);
    EXPECT_TRUE(capture.contains("cloth: rings 1 is not usable: using 8", cv::log::Level::Error));
}

}  // namespace
}  // namespace physics_test
