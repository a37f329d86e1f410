// Moving the main camera between sections: jumps, tweened moves, interrupted moves and the actions
// that wait for the camera to arrive.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "content/templates/CameraRig.h"
#include "game/game_flow/CameraController.h"
#include "game/game_flow/CameraManager.h"
#include "game/game_flow/CameraSection.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_manager.h"

namespace camera_test {
namespace {

// Drives the camera manager on a bare engine that has just the tween module and the camera rig,
// stepped by hand at 60 frames a second. A test builds a section, gives it to SetCamera, queues an
// action with CameraTransitionComplete and runs frames, then checks where the camera is and which
// actions have run. Order matters: an action waits for the move already under way when it is
// queued, and a later SetCamera drops the actions of the move it interrupts. Sections are passed
// by address and are kept alive as locals until the test ends.
constexpr double kFrameDt = 1.0 / 60.0;

// Easing is linear unless asked for otherwise, so half the duration means half the distance in
// tests that don't care about easing.
CameraSection Section(const std::string& name, glm::vec3 position, glm::vec3 euler, float duration,
                      cv::Ease move = cv::Ease::Linear, cv::Ease turn = cv::Ease::Linear) {
    CameraSection s;
    s.name = name;
    s.cameraDataHolder.position = position;
    s.cameraDataHolder.euler = euler;
    s.cameraDataHolder.duration = duration;
    s.cameraDataHolder.movementType = move;
    s.cameraDataHolder.rotationType = turn;
    return s;
}

// Gives 1 for equal rotations, whichever sign their quaternions carry, and less the further apart
// they are.
float Alignment(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b));
}

class CameraManagerTest : public ::testing::Test {
protected:
    // Instantiating the rig brings both the main camera and the manager's instance into being. A
    // fatal failure here makes gtest skip the test body, so the helpers below can dereference both
    // without checking.
    void SetUp() override {
        engine_.add_module<cv::TweenManager>();
        cv::Template rig{"Rig", [](cv::SceneObject& root) { templates::AddCameraRig(root, nullptr); }};
        engine_.scene().instantiate(rig);
        camera_ = cv::Camera::main();
        ASSERT_NE(camera_, nullptr);
        ASSERT_NE(CameraManager::Instance, nullptr);
    }

    void Frame() { engine_.frame(kFrameDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    CameraManager& Manager() const { return *CameraManager::Instance; }
    cv::Transform& Cam() const { return camera_->transform(); }
    // Makes an action that appends its name to calls_, so a test can check order and number of
    // runs as well as whether it ran. The name is captured by value because the argument is gone
    // by the time a move completes.
    std::function<void()> Count(const std::string& name) {
        return [this, name] { calls_.push_back(name); };
    }

    cv::Engine engine_;
    cv::Camera* camera_ = nullptr;
    std::vector<std::string> calls_;
};

// A duration of 0 places the camera inside SetCamera itself, but completion is reported during the
// next frame. That gap lets a caller queue its action after SetCamera and still have it wait.
TEST_F(CameraManagerTest, AJumpPlacesTheCameraAtOnceAndStillCompletes) {
    const CameraSection jump = Section("Jump", {1, 2, 3}, {10, 20, 0}, 0.0f);
    Manager().SetCamera(&jump);
    EXPECT_EQ(Cam().local_position(), glm::vec3(1, 2, 3)) << "before the frame ends";
    EXPECT_NEAR(Alignment(Cam().rotation(), cv::quat_from_euler({10, 20, 0})), 1.0f, 1e-6f);
    Manager().CameraTransitionComplete(Count("show versus"));
    EXPECT_TRUE(calls_.empty()) << "the action waits for the move to complete";
    Frame();
    EXPECT_EQ(calls_, (std::vector<std::string>{"show versus"})) << "in the same frame";
    // Further frames would expose an action that stays queued and runs again.
    Frames(10);
    EXPECT_EQ(calls_.size(), 1u);
}

struct MoveCase {
    const char* name;
    cv::Ease move;
    float halfwayFraction;  // of the way, at half the duration
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

class MoveTest : public CameraManagerTest, public ::testing::WithParamInterface<MoveCase> {};

// The move lasts 0.5 s, which is 30 frames. After 15 of them InQuad has covered a quarter of the
// 10 m, so z is 2.5, while OutQuad is at 7.5.
TEST_P(MoveTest, MovesOverTheDurationWithItsEasing) {
    const MoveCase& c = GetParam();
    Cam().set_local_position({0, 0, 0});
    const CameraSection view = Section("View", {0, 0, 10}, {0, 0, 0}, 0.5f, c.move);
    Manager().SetCamera(&view);
    Manager().CameraTransitionComplete(Count("arrived"));
    Frames(15);
    EXPECT_NEAR(Cam().local_position().z, 10.0f * c.halfwayFraction, 1e-3f);
    // That makes 29 of 30 frames, the last moment at which the action must still be waiting.
    Frames(14);
    EXPECT_TRUE(calls_.empty());
    Frame();
    EXPECT_EQ(calls_, (std::vector<std::string>{"arrived"}));
    EXPECT_NEAR(Cam().local_position().z, 10.0f, 1e-5f);
}

// At t = 0.5 linear gives t = 0.5, InQuad gives t * t = 0.25 and OutQuad gives 1 - (1 - t) * (1 -
// t) = 0.75.
INSTANTIATE_TEST_SUITE_P(Easings, MoveTest,
                         ::testing::Values(MoveCase{"Linear", cv::Ease::Linear, 0.5f},
                                           MoveCase{"InQuad", cv::Ease::InQuad, 0.25f},
                                           MoveCase{"OutQuad", cv::Ease::OutQuad, 0.75f}),
                         [](const auto& p) { return std::string(p.param.name); });

// The first move is cut off halfway at z = 5, and the second runs from (0, 0, 5) to (10, 0, 5).
// Halfway through that, x is 5 and z is still 5; if the first tween were still running it would be
// pulling z towards 10.
TEST_F(CameraManagerTest, ANewMoveStopsTheOldOneWhereItIs) {
    Cam().set_local_position({0, 0, 0});
    const CameraSection first = Section("First", {0, 0, 10}, {0, 0, 0}, 1.0f);
    const CameraSection second = Section("Second", {10, 0, 5}, {0, 0, 0}, 1.0f);
    Manager().SetCamera(&first);
    Manager().CameraTransitionComplete(Count("first arrived"));
    Frames(30);
    ASSERT_NEAR(Cam().local_position().z, 5.0f, 1e-3f);

    Manager().SetCamera(&second);
    Manager().CameraTransitionComplete(Count("second arrived"));
    EXPECT_NEAR(glm::distance(Cam().local_position(), glm::vec3(0, 0, 5)), 0.0f, 1e-3f) << "no jump";
    Frames(30);
    EXPECT_NEAR(Cam().local_position().x, 5.0f, 1e-3f)
        << "the second move starts from where the first stopped";
    EXPECT_NEAR(Cam().local_position().z, 5.0f, 1e-3f);
    Frames(40);
    // Seventy frames cover the second move's sixty. The first move's action is missing because an
    // interrupted move never arrives.
    EXPECT_EQ(calls_, (std::vector<std::string>{"second arrived"}));
    EXPECT_NEAR(glm::distance(Cam().local_position(), glm::vec3(10, 0, 5)), 0.0f, 1e-4f);
}

TEST_F(CameraManagerTest, TurnsTheShortWayRound) {
    Cam().set_euler_angles({0, 350, 0});
    const CameraSection view = Section("View", {0, 0, 0}, {0, 10, 0}, 1.0f);
    Manager().SetCamera(&view);
    Frames(30);
    const glm::vec3 forward = Cam().forward();
    EXPECT_NEAR(forward.x, 0.0f, 1e-3f) << "halfway from 350 to 10 degrees is 0, not 180";
    EXPECT_NEAR(forward.z, 1.0f, 1e-3f);
    Frames(31);
    EXPECT_NEAR(Alignment(Cam().rotation(), cv::quat_from_euler({0, 10, 0})), 1.0f, 1e-6f);
}

TEST_F(CameraManagerTest, WithNoMoveUnderWayAnActionRunsAtOnce) {
    Manager().CameraTransitionComplete(Count("before any move"));
    EXPECT_EQ(calls_, (std::vector<std::string>{"before any move"}));

    const CameraSection view = Section("View", {0, 0, 2}, {0, 0, 0}, 0.1f);
    Manager().SetCamera(&view);
    // The move takes 6 frames, so it is over well before the action is queued.
    Frames(10);
    calls_.clear();
    Manager().CameraTransitionComplete(Count("after arrival"));
    EXPECT_EQ(calls_, (std::vector<std::string>{"after arrival"}));
}

// A null section is reported and otherwise ignored: the move under way and its waiting action both
// carry on. The 5 frames before and 30 after add up to more than the move's 30.
TEST_F(CameraManagerTest, NoSectionChangesNothing) {
    const CameraSection view = Section("View", {0, 0, 6}, {0, 0, 0}, 0.5f);
    Manager().SetCamera(&view);
    Manager().CameraTransitionComplete(Count("arrived"));
    Frames(5);
    cv::log::Capture capture;
    Manager().SetCamera(nullptr);
    EXPECT_TRUE(capture.contains("SetCamera was given no camera section", cv::log::Level::Error));
    Frames(30);
    EXPECT_EQ(calls_, (std::vector<std::string>{"arrived"})) << "the running move went on";
    EXPECT_NEAR(Cam().local_position().z, 6.0f, 1e-5f);
}

// Disabling the camera leaves Camera::main() with nothing to return. The move can't happen, yet
// the action still runs on the next frame, so game flow that waits for the camera doesn't hang.
TEST_F(CameraManagerTest, WithoutAMainCameraWaitersStillGoOn) {
    camera_->set_enabled(false);
    const CameraSection view = Section("View", {0, 0, 6}, {0, 0, 0}, 0.5f);
    cv::log::Capture capture;
    Manager().SetCamera(&view);
    Manager().CameraTransitionComplete(Count("arrived"));
    EXPECT_TRUE(capture.contains("no main camera to move to 'View'", cv::log::Level::Error));
    Frame();
    EXPECT_EQ(calls_, (std::vector<std::string>{"arrived"}));
}

// Reparenting keeps the camera's world position, so its local position has to be worked out anew
// under the ball. Moving the ball 1 m along z then takes the camera from z = 2 to z = 3.
TEST_F(CameraManagerTest, FollowTargetHangsTheCameraUnderItWhereItIs) {
    cv::SceneObject& ball = engine_.scene().create_object("Ball");
    ball.transform().set_position({3, 1, 8});
    Cam().set_position({0, 3, 2});
    Manager().FollowTarget(&ball.transform());
    EXPECT_EQ(camera_->object().parent(), &ball);
    EXPECT_NEAR(glm::distance(Cam().position(), glm::vec3(0, 3, 2)), 0.0f, 1e-5f);
    ball.transform().translate({0, 0, 1});
    EXPECT_NEAR(Cam().position().z, 3.0f, 1e-5f) << "it follows";
}

TEST_F(CameraManagerTest, AShakeJoltsAndSettlesBackInHalfASecond) {
    CameraController& controller = *camera_->object().get_component<CameraController>();
    Cam().set_local_position({0, 3, 2});
    controller.ShakeCamera();
    float largest = 0.0f;
    // Twenty-five frames are about 0.42 s, inside the shake's half second. The largest offset is
    // kept because a single frame could happen to fall near the rest position.
    for (int i = 0; i < 25; ++i) {
        Frame();
        largest = std::max(largest, glm::distance(Cam().local_position(), glm::vec3(0, 3, 2)));
    }
    EXPECT_GT(largest, 0.1f);
    // An offset of 1 on all three axes has length sqrt(3), about 1.73, so 1.8 leaves a small
    // margin.
    EXPECT_LT(largest, 1.8f) << "strength 1 on each axis";
    Frames(10);
    EXPECT_NEAR(glm::distance(Cam().local_position(), glm::vec3(0, 3, 2)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace camera_test
