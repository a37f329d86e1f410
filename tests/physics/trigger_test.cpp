// Triggers: enter, stay and exit per physics step, in a fixed order, for thin boxes as the shoot
// meter uses them and for a ball passing the hoop's trigger.
#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

class PhysicsTriggerTest : public PhysicsTest {
protected:
    // A flat trigger band, as a meter band on a canvas: 0.1 wide, `height` tall, 1 mm thick.
    ContactLog& band(const std::string& name, float centre_y, float height) {
        cv::SceneObject& o = object(name, {0.0f, centre_y, 0.0f});
        o.set_tag(name);
        o.set_layer(cv::kUiLayer);
        o.add_component<cv::BoxCollider>(
            cv::BoxColliderDef{.size = {0.1f, height, 0.001f}, .is_trigger = true});
        return o.add_component<ContactLog>(name);
    }

    // The meter's marker: a flat trigger 2 cm tall, moved by a kinematic body.
    cv::SceneObject& marker(float y0) {
        cv::SceneObject& o = object("Marker", {0.0f, y0, 0.0f});
        o.set_layer(cv::kUiLayer);
        o.add_component<cv::BoxCollider>(
            cv::BoxColliderDef{.size = {0.1f, 0.02f, 0.001f}, .is_trigger = true});
        o.add_component<cv::Rigidbody>(cv::RigidbodyDef{.is_kinematic = true});
        marker_log_ = &o.add_component<ContactLog>("Marker");
        return o;
    }

    // Moves the marker to y for the next step, and runs it.
    void move_marker(cv::SceneObject& m, float y) {
        body(m).move_position({0.0f, y, 0.0f});
        steps(1);
    }

    ContactLog* marker_log_ = nullptr;
};

TEST_F(PhysicsTriggerTest, AMarkerSweptAcrossABandEntersStaysAndExitsStepByStep) {
    ContactLog& green = band("SuccessGreen", 1.0f, 0.2f);  // spans y 0.9 .. 1.1
    cv::SceneObject& m = marker(0.5f);
    steps(1);
    const std::uint64_t first = world().step_count() + 1;
    // Marker centres 0.525, 0.575, ... : it overlaps the band for the centres 0.925 .. 1.075.
    for (int i = 0; i <= 14; ++i) move_marker(m, 0.525f + 0.05f * static_cast<float>(i));

    auto at = [&](int i, const char* kind, const char* other) {
        return std::to_string(first + static_cast<std::uint64_t>(i)) + ":" + kind + ":" + other;
    };
    const std::vector<std::string> expected_marker = {
        at(8, "enter", "SuccessGreen"), at(9, "stay", "SuccessGreen"), at(10, "stay", "SuccessGreen"),
        at(11, "stay", "SuccessGreen"), at(12, "exit", "SuccessGreen")};
    EXPECT_EQ(marker_log_->lines(), expected_marker);
    // The band hears the same, about the marker.
    ASSERT_EQ(green.contacts.size(), 5u);
    EXPECT_EQ(green.lines().front(), at(8, "enter", "Marker"));
    EXPECT_EQ(green.lines().back(), at(12, "exit", "Marker"));
}

TEST_F(PhysicsTriggerTest, WithinOneStepEntersComeBeforeStaysAndStaysBeforeExits) {
    band("Low", 1.0f, 0.04f);   // 0.98 .. 1.02
    band("Wide", 1.1f, 0.4f);   // 0.9 .. 1.3
    band("High", 1.2f, 0.04f);  // 1.18 .. 1.22
    cv::SceneObject& m = marker(1.0f);
    steps(2);  // in Low and Wide
    marker_log_->contacts.clear();
    move_marker(m, 1.2f);  // leaves Low, stays in Wide, enters High
    const std::uint64_t s = world().step_count();
    const std::string p = std::to_string(s) + ":";
    EXPECT_EQ(marker_log_->lines(),
              (std::vector<std::string>{p + "enter:High", p + "stay:Wide", p + "exit:Low"}));
}

TEST_F(PhysicsTriggerTest, SeveralOverlapsInOneStepComeInColliderOrder) {
    band("PerfectWhite", 1.0f, 0.04f);
    band("SuccessGreen", 1.0f, 0.3f);
    cv::SceneObject& m = marker(0.5f);
    steps(1);
    move_marker(m, 1.0f);
    // The bands' colliders entered the world before the marker's, PerfectWhite first.
    const std::string p = std::to_string(world().step_count()) + ":";
    EXPECT_EQ(marker_log_->lines(),
              (std::vector<std::string>{p + "enter:PerfectWhite", p + "enter:SuccessGreen"}));
}

TEST_F(PhysicsTriggerTest, ABandThatGrowsOrShrinksChangesTheOverlapAtTheNextStep) {
    ContactLog& green = band("SuccessGreen", 1.0f, 0.2f);  // 0.9 .. 1.1
    cv::SceneObject& m = marker(1.2f);                     // 1.19 .. 1.21: outside
    steps(2);
    ASSERT_TRUE(marker_log_->contacts.empty());
    // The stamina effect scales the band: 0.2 * 2.5 = 0.5 tall, 0.75 .. 1.25.
    green.object().transform().set_local_scale({1.0f, 2.5f, 1.0f});
    steps(1);
    ASSERT_EQ(marker_log_->lines(),
              std::vector<std::string>{std::to_string(world().step_count()) + ":enter:SuccessGreen"});
    // A new size from the layout shrinks it back below the marker.
    green.object().get_component<cv::BoxCollider>()->set_size({0.1f, 0.1f, 0.001f});  // 0.25 tall now
    steps(1);
    EXPECT_EQ(marker_log_->contacts.back().kind, "exit");
    EXPECT_NEAR(green.object().get_component<cv::BoxCollider>()->world_size().y, 0.25f, 1e-6);
    (void)m;
}

TEST_F(PhysicsTriggerTest, ATriggerReportsADynamicBallWithoutTouchingItsFlight) {
    cv::SceneObject& hoop = object("HoopPoint", {0.0f, 3.0f, 0.0f});
    hoop.add_component<cv::BoxCollider>(cv::BoxColliderDef{.size = {0.3f, 0.1f, 0.3f}, .is_trigger = true});
    ContactLog& hoop_log = hoop.add_component<ContactLog>();
    cv::SceneObject& b = ball("Ball", {0.0f, 4.0f, 0.0f});
    ContactLog& ball_log = b.add_component<ContactLog>();
    steps(50);
    // Free fall, untouched: the trigger pushed nothing.
    EXPECT_NEAR(y(b), 4.0f - 9.81f * 0.02f * 0.02f * 50.0f * 51.0f / 2.0f, 1e-3);
    EXPECT_EQ(hoop_log.count("enter"), 1u);
    EXPECT_EQ(hoop_log.count("exit"), 1u);
    EXPECT_EQ(hoop_log.count("collision"), 0u);
    ASSERT_EQ(ball_log.count("enter"), 1u);
    EXPECT_EQ(ball_log.contacts.front().other, "HoopPoint");
}

TEST_F(PhysicsTriggerTest, AKinematicBallPlacedThroughItsTransformIsReportedToo) {
    cv::SceneObject& hoop = object("HoopPoint", {0.0f, 3.0f, 0.0f});
    hoop.add_component<cv::BoxCollider>(cv::BoxColliderDef{.size = {0.3f, 0.1f, 0.3f}, .is_trigger = true});
    ContactLog& hoop_log = hoop.add_component<ContactLog>();
    cv::SceneObject& b = ball("Ball", {0.0f, 4.0f, 0.0f}, 0.8f, true);
    for (int i = 0; i < 20; ++i) {
        b.transform().set_position({0.0f, 4.0f - 0.1f * static_cast<float>(i), 0.0f});
        steps(1);
    }
    EXPECT_EQ(hoop_log.count("enter"), 1u);
    EXPECT_EQ(hoop_log.count("exit"), 1u);
    EXPECT_GE(hoop_log.count("stay"), 1u);
}

TEST_F(PhysicsTriggerTest, TwoStaticCollidersNeverMeetAndKinematicSolidsOnlyMeetTriggers) {
    ContactLog& a = band("StaticBand", 1.0f, 0.2f);
    cv::SceneObject& still = object("StillMarker", {0.0f, 1.0f, 0.0f});
    still.add_component<cv::BoxCollider>(
        cv::BoxColliderDef{.size = {0.1f, 0.02f, 0.001f}, .is_trigger = true});
    cv::SceneObject& solid = object("Solid", {0.0f, 1.0f, 0.0f});
    solid.add_component<cv::BoxCollider>(cv::BoxColliderDef{.size = glm::vec3(0.05f)});
    solid.add_component<cv::Rigidbody>(cv::RigidbodyDef{.is_kinematic = true});
    cv::SceneObject& ground = object("Ground", {0.0f, 1.0f, 0.0f});
    ground.add_component<cv::BoxCollider>(cv::BoxColliderDef{.size = glm::vec3(1.0f)});
    ContactLog& ground_log = ground.add_component<ContactLog>();
    steps(3);
    // The band hears only the kinematic body; neither the static marker nor the static ground.
    ASSERT_EQ(a.count("enter"), 1u);
    EXPECT_EQ(a.contacts.front().other, "Solid");
    EXPECT_TRUE(ground_log.contacts.empty());
}

}  // namespace
}  // namespace physics_test
