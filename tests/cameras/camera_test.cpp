// The engine's camera: which one is main, and the mapping between the world and screen pixels.
#include "platform/core/camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace camera_test {
namespace {

// Tests the engine's camera without any game content, in two parts: which camera main() picks as
// cameras are enabled, disabled and destroyed, and how points map between the world and a portrait
// screen whose centre is pixel (540, 960). The mapping tests place a camera, project a point and
// compare pixels and depth, then go back through the inverse, the ray or the drawing matrices to
// show that they agree. Pixel y counts down from the top, while world y points up.
const glm::vec2 kPortrait{1080.0f, 1920.0f};

class CameraTest : public ::testing::Test {
protected:
    // Adds the component first and marks it afterwards, so the order of calls to Add is the order
    // in which main() considers the cameras.
    cv::Camera& Add(const std::string& name, bool main, cv::SceneObject* parent = nullptr) {
        cv::SceneObject& o = engine_.scene().create_object(name, parent);
        auto& c = o.add_component<cv::Camera>();
        c.set_main(main);
        return c;
    }
    cv::Engine engine_;
};

// Among cameras marked main, the one enabled earliest wins. Disabling First hands the role to
// Second, and enabling First again queues it behind Second, so Second keeps the role until its own
// object goes inactive.
TEST_F(CameraTest, MainIsTheFirstEnabledActiveCameraMarkedMain) {
    EXPECT_EQ(cv::Camera::main(), nullptr) << "no camera yet";
    cv::Camera& side = Add("Side", false);
    EXPECT_EQ(cv::Camera::main(), nullptr) << "a camera not marked main";
    cv::Camera& first = Add("First", true);
    cv::Camera& second = Add("Second", true);
    EXPECT_EQ(cv::Camera::main(), &first);

    first.set_enabled(false);
    EXPECT_EQ(cv::Camera::main(), &second);
    first.set_enabled(true);
    EXPECT_EQ(cv::Camera::main(), &second) << "re-enabled cameras go to the back";

    second.object().set_active(false);
    EXPECT_EQ(cv::Camera::main(), &first);
    // Second is still inactive and Side isn't marked, so nothing is left. The change shows at
    // once, with no frame run in between.
    engine_.scene().destroy(first.object());
    EXPECT_EQ(cv::Camera::main(), nullptr);
    side.set_main(true);
    EXPECT_EQ(cv::Camera::main(), &side);
}

// main() is static and outlives the engine, so a camera destroyed with its scene must drop out of
// it or a dangling pointer would remain.
TEST(CameraLifetime, AGoneEngineLeavesNoMainCamera) {
    {
        cv::Engine engine;
        engine.scene().create_object("Cam").add_component<cv::Camera>().set_main(true);
        ASSERT_NE(cv::Camera::main(), nullptr);
    }
    EXPECT_EQ(cv::Camera::main(), nullptr);
}

struct ScreenCase {
    const char* name;
    glm::vec3 cameraPosition;
    glm::vec3 cameraEuler;
    glm::vec3 world;
    glm::vec3 expected;  // x, y pixels from the top-left, depth in metres
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

class ScreenPointTest : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {};

// tan(30°) = 0.57735: at 60° vertical, a point 1 m ahead and 0.57735 m up is at the top edge.
constexpr float kTan30 = 0.5773503f;

// Checks the pixel and the depth first, then takes the same point through two other routes that
// must agree with it.
TEST_P(ScreenPointTest, MapsWorldToPixelsAndBack) {
    const ScreenCase& c = GetParam();
    cv::Camera& cam = Add("Cam", true);
    cam.transform().set_position(c.cameraPosition);
    cam.transform().set_euler_angles(c.cameraEuler);

    const glm::vec3 screen = cam.world_to_screen(c.world, kPortrait);
    EXPECT_NEAR(screen.x, c.expected.x, 0.05f);
    EXPECT_NEAR(screen.y, c.expected.y, 0.05f);
    EXPECT_NEAR(screen.z, c.expected.z, 1e-4f);

    // A point behind the camera lies outside the clip planes, so the way back and the matrix
    // comparison apply to positive depth only.
    if (screen.z > 0.0f) {
        const glm::vec3 back = cam.screen_to_world(screen, kPortrait);
        EXPECT_NEAR(glm::distance(back, c.world), 0.0f, 1e-4f);

        // The drawing pass's matrices agree.
        const glm::vec4 clip =
            cam.projection_matrix(kPortrait.x / kPortrait.y) * cam.view_matrix() * glm::vec4(c.world, 1.0f);
        // The perspective divide turns clip space into coordinates from -1 to 1.
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * kPortrait.x, screen.x, 0.05f);
        // The y axis is flipped: 1 in normalised coordinates is pixel row 0, and -1 is row 1920.
        EXPECT_NEAR((1.0f - ndc.y) * 0.5f * kPortrait.y, screen.y, 0.05f);
        // Strictly inside -1 to 1 means the point lies between the near and far planes, so it
        // would be drawn.
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

// For HalfwayDownAtTwoMetres, the half-height at 2 m is 2 * 0.57735 = 1.1547 m, so 0.57735 m down
// is half of 960 pixels and y is 960 + 480 = 1440. The half-width is the half-height times 1080 /
// 1920, hence the factor in RightIsTowardsTheRight. Tilting down by 30 degrees raises a level
// point by half the field of view, to the top edge, and its depth becomes cos(30°) = 0.866.
INSTANTIATE_TEST_SUITE_P(
    Points, ScreenPointTest,
    ::testing::Values(
        ScreenCase{"StraightAheadIsTheCentre", {0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {540, 960, 5}},
        ScreenCase{"UpIsTowardsTheTop", {0, 0, 0}, {0, 0, 0}, {0, kTan30, 1}, {540, 0, 1}},
        ScreenCase{"RightIsTowardsTheRight",
                   {0, 0, 0},
                   {0, 0, 0},
                   {kTan30 * 1080.0f / 1920.0f, 0, 1},
                   {1080, 960, 1}},
        ScreenCase{"HalfwayDownAtTwoMetres", {0, 0, 0}, {0, 0, 0}, {0, -kTan30, 2}, {540, 1440, 2}},
        ScreenCase{"MovedCamera", {1, 2, 3}, {0, 0, 0}, {1, 2, 13}, {540, 960, 10}},
        ScreenCase{"TurnedToTheRight", {0, 0, 0}, {0, 90, 0}, {4, 0, 0}, {540, 960, 4}},
        ScreenCase{"LookingDown", {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {540, 960, 10}},
        ScreenCase{
            "TiltedDownALevelPointIsAtTheTopEdge", {0, 0, 0}, {30, 0, 0}, {0, 0, 1}, {540, 0, 0.8660254f}},
        ScreenCase{"BehindHasNegativeDepth", {0, 0, 0}, {0, 0, 0}, {0, 0, -3}, {540, 960, -3}}),
    [](const auto& p) { return std::string(p.param.name); });

// The camera is moved and turned so that a mix-up of local and world space would show.
TEST_F(CameraTest, RaysGoThroughTheirPixel) {
    cv::Camera& cam = Add("Cam", true);
    cam.transform().set_position({2, 3, -4});
    cam.transform().set_euler_angles({12, -30, 0});
    for (const glm::vec2 pixel :
         {glm::vec2(540, 960), glm::vec2(0, 0), glm::vec2(1080, 1920), glm::vec2(100, 1500)}) {
        const cv::Ray ray = cam.screen_point_to_ray(pixel, kPortrait);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        EXPECT_EQ(ray.origin, cam.transform().position());
        // Every point along a ray falls on the same pixel, so 25 m out must project back to the
        // starting one.
        const glm::vec3 far = cam.world_to_screen(ray.origin + ray.direction * 25.0f, kPortrait);
        EXPECT_NEAR(far.x, pixel.x, 0.05f);
        EXPECT_NEAR(far.y, pixel.y, 0.05f);
    }
    const cv::Ray centre = cam.screen_point_to_ray({540, 960}, kPortrait);
    EXPECT_NEAR(glm::distance(centre.direction, cam.transform().forward()), 0.0f, 1e-5f);
}

// At 40 degrees the half-height at 4 m is about 1.46 m, so 1 m up is about 659 pixels above the
// centre. At 90 degrees the half-height is 4 m and the same point is just 240 pixels up.
TEST_F(CameraTest, WiderFieldsShowMore) {
    cv::Camera& cam = Add("Cam", true);
    const glm::vec3 point{0, 1, 4};
    cam.set_field_of_view(40.0f);
    const float narrow = 960.0f - cam.world_to_screen(point, kPortrait).y;
    cam.set_field_of_view(90.0f);
    const float wide = 960.0f - cam.world_to_screen(point, kPortrait).y;
    EXPECT_GT(narrow, wide);
    EXPECT_NEAR(wide, 960.0f * 0.25f, 0.05f) << "tan(45°) = 1: 1 m up at 4 m is a quarter of the half-height";
}

// The parent's scale must not reach the view. Inverting a matrix scaled by 3 would leave x and y
// in place but shrink the depth from 4 to 1.33, which the comparison of all three components
// catches.
TEST_F(CameraTest, ScaleDoesNotChangeTheView) {
    cv::SceneObject& big = engine_.scene().create_object("Big");
    big.transform().set_local_scale({3, 3, 3});
    cv::Camera& cam = Add("Cam", true, &big);
    const glm::vec3 screen = cam.world_to_screen({0.5f, 0.5f, 4.0f}, kPortrait);
    cv::Camera& plain = Add("Plain", false);
    const glm::vec3 expected = plain.world_to_screen({0.5f, 0.5f, 4.0f}, kPortrait);
    EXPECT_NEAR(glm::distance(screen, expected), 0.0f, 1e-3f);
}

struct BadSettingCase {
    const char* name;
    float fov, nearPlane, farPlane;
    friend void PrintTo(const BadSettingCase& c, std::ostream* os) { *os << c.name; }
};

class BadSettingTest : public CameraTest, public ::testing::WithParamInterface<BadSettingCase> {};

// Each refused call logs one error and changes nothing. Clip planes are taken or refused as a
// pair: in NotANumber the near plane of 1 is fine by itself, but the far one isn't, so near stays
// at 0.2.
TEST_P(BadSettingTest, IsRefusedAndTheOldValuesStay) {
    const BadSettingCase& c = GetParam();
    cv::Camera& cam = Add("Cam", true);
    cam.set_field_of_view(50.0f);
    cam.set_clip_planes(0.2f, 300.0f);
    cv::log::Capture capture;
    cam.set_field_of_view(c.fov);
    cam.set_clip_planes(c.nearPlane, c.farPlane);
    EXPECT_EQ(capture.count(cv::log::Level::Error), 2u);
    EXPECT_EQ(cam.field_of_view(), 50.0f);
    EXPECT_EQ(cam.near_clip(), 0.2f);
    EXPECT_EQ(cam.far_clip(), 300.0f);
}

// The field of view must lie strictly between 0 and 180 degrees, the near plane above 0 and the
// far plane beyond the near one. Flat sits on two of these limits, with 180 degrees and equal
// planes.
INSTANTIATE_TEST_SUITE_P(Values, BadSettingTest,
                         ::testing::Values(BadSettingCase{"Zero", 0.0f, 0.0f, 10.0f},
                                           BadSettingCase{"Flat", 180.0f, 5.0f, 5.0f},
                                           BadSettingCase{"Negative", -20.0f, -1.0f, 10.0f},
                                           BadSettingCase{"NotANumber", std::nanf(""), 1.0f, std::nanf("")}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CameraTest, AnEmptyScreenGivesTheOriginInsteadOfInfinity) {
    cv::Camera& cam = Add("Cam", true);
    // One dimension that isn't positive is enough to make the screen empty, as (1080, 0) and (-5,
    // 10) show.
    for (const glm::vec2 size : {glm::vec2(0, 0), glm::vec2(1080, 0), glm::vec2(-5, 10)}) {
        EXPECT_EQ(cam.world_to_screen({0, 0, 5}, size), glm::vec3(0.0f));
        EXPECT_EQ(cam.screen_to_world({10, 10, 5}, size), glm::vec3(0.0f));
    }
    // This point has depth 0, where a plain perspective divide would give infinity.
    const glm::vec3 inPlane = cam.world_to_screen({1, 0, 0}, kPortrait);
    EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y))
        << "a point beside the camera stays finite";
}

}  // namespace
}  // namespace camera_test
