#pragma once
// Shots in a test. Two fixtures:
//   ShotGameTest   the authored game scene from a fresh in-memory store, the event log in a
//                  temporary folder, an engine with a hand-driven finger, physics, tweens and
//                  silent audio (test_support::GameScene); StartTraining() runs through the intro
//                  into training.
//   SmallScene     an engine with tweens only, for components that need no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/GameContent.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/PlayerAnimationController.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/PlayerStats.h"
#include "game/players/PlayerSweatingController.h"
#include "game/players/UserPlayer.h"
#include "game/services/DeviceHaptics.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "game/shooting/Ball.h"
#include "game/shooting/BallThrowController.h"
#include "game/shooting/Basket.h"
#include "game/shooting/OpponentAccuracyController.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "game/shooting/ShootBarInteractor.h"
#include "game/shooting/ShootController.h"
#include "game/shooting/ShootEffector.h"
#include "game/shooting/ShootTargetAreaController.h"
#include "game/shooting/UserAccuracyController.h"
#include "platform/core/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/input/pointer_source.h"
#include "platform/physics/physics_world.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/event_lines.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_folder.h"

namespace shot_test {

inline constexpr double kFrameDt = 1.0 / 60.0;
inline const float kStep = static_cast<float>(kFrameDt);
// Somewhere on the court, away from any user interface.
inline constexpr glm::vec2 kCourtPoint{540.0f, 1500.0f};

// Where a thrown ball was sent.
enum class Aim { Perfect, Make, Miss, Elsewhere };

inline const char* AimName(Aim aim) {
    switch (aim) {
        case Aim::Perfect:
            return "perfect point";
        case Aim::Make:
            return "make point";
        case Aim::Miss:
            return "miss point";
        case Aim::Elsewhere:
            return "elsewhere";
    }
    return "?";
}

// A band or the marker in bar units (the bar is one unit tall), measured on the canvas.
struct Span {
    float min = 0.0f;
    float max = 0.0f;
    float centre() const { return (min + max) * 0.5f; }
};

// The base of both fixtures: a game test with the event log in a temporary folder.
class ShotTestBase : public ::testing::Test, protected test_support::GameScene {
protected:
    void SetUp() override {
        begin_game_test();
        ASSERT_TRUE(cv::sdk::services().event_log.open(data_.path()));
    }

    void TearDown() override { end_game_test(); }

    // A versioned remote value as published for this build.
    static void SetRemote(RemoteKey key, const std::string& value) {
        cv::sdk::services().remote_config.set(RemoteConfigUtility::GetInstance().GetOrvellKey(key, true),
                                              value);
    }

    void Frame() { engine_->frame(kFrameDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kFrameDt))); }

    // The names of the analytics events logged so far.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& line : test_support::read_json_lines(data_.path() / "events.jsonl")) {
            if (line.value("service", "") == "analytics") names.push_back(line.value("name", ""));
        }
        return names;
    }

    test_support::TempFolder data_{"shot"};
};

class ShotGameTest : public ShotTestBase {
protected:
    void Start() {
        const auto started = start_game();
        ASSERT_TRUE(started) << started.error();
        ASSERT_NE(StateMachine::Instance, nullptr);
        ASSERT_NE(Machine().UserPlayer, nullptr);
        ASSERT_NE(Machine().OpponentPlayer, nullptr);
        ASSERT_NE(Machine().Basket, nullptr);
    }

    // Through the intro: one hold after its wait starts training (and the level, which draws the
    // lucky numbers).
    void StartTraining() {
        start_training();
        ASSERT_EQ(Machine().CurrentState(), Machine().TrainingState);
        // That hold was a shot of its own: let its ball land and the player stand idle again.
        Seconds(2.0);
    }

    StateMachine& Machine() const { return *StateMachine::Instance; }
    UserPlayer& User() const { return *Machine().UserPlayer; }
    OpponentPlayer& Opponent() const { return *Machine().OpponentPlayer; }
    PlayerStats& UserStats() const { return *User().PlayerStats(); }
    ShootController& UserShot() const { return *User().ShootController(); }
    ShootController& OpponentShot() const { return *Opponent().ShootController(); }
    UserAccuracyController& UserAccuracy() const { return *User().get_component<UserAccuracyController>(); }
    OpponentAccuracyController& OpponentAccuracy() const {
        return *Opponent().get_component<OpponentAccuracyController>();
    }
    ShootEffector& Effector() const { return *User().get_component<ShootEffector>(); }
    PlayerExhaustController& Exhaust() const { return *User().get_component<PlayerExhaustController>(); }
    ShootBarCanvasController& Meter() const { return *User().ShootBarCanvasController(); }
    ShootBarInteractor& Interactor() const { return *Meter().GetBarInteractor(); }
    const ShootTargetAreaController& Targets() const {
        return *Machine().Basket->ShootTargetAreaController();
    }

    // Bands and marker in bar units.
    cv::ui::RectTransform& Element(const std::string& path) const {
        cv::SceneObject* o = Meter().object().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->get_component<cv::ui::RectTransform>();
    }
    Span InBar(const std::string& path) const {
        const cv::ui::Rect bar = Element("Bar").canvas_rect();
        const cv::ui::Rect r = Element(path).canvas_rect();
        return {(r.min.y - bar.min.y) / bar.height(), (r.max.y - bar.min.y) / bar.height()};
    }
    Span Green() const { return InBar("Bar/Green"); }
    Span PerfectBand() const { return InBar("Bar/Perfect"); }

    // Frames until one more physics step has run.
    void PhysicsStep() {
        const std::uint64_t target = world_->step_count() + 1;
        while (world_->step_count() < target) Frame();
    }
    // The marker's centre `y` bar units above the foot, as the physics samples it.
    void PlaceMarker(float y) {
        Meter().ResetBar();
        Meter().IncreaseBarAmount(y / ShootBarCanvasController::MARKER_TOP);
        PhysicsStep();
    }

    // A real shot: press, hold until the marker stands near `y` (at the meter's present speed),
    // release. Returns the haptics asked for in the release frame alone (the held frames give the
    // meter's own pulses).
    HapticCounts ReleaseAt(float y) {
        const float speed = Effector().StaminaEffectToShootBarSpeed();
        const int frames = std::max(
            1, static_cast<int>(std::lround(y / ShootBarCanvasController::MARKER_TOP / (kStep * speed))));
        finger_->press(kCourtPoint);
        Frames(frames);
        const HapticCounts before = DeviceHaptics::Requested();
        finger_->release();
        Frame();
        const HapticCounts after = DeviceHaptics::Requested();
        return {after.light - before.light, after.medium - before.medium, after.heavy - before.heavy,
                after.success - before.success};
    }

    // Runs until `shot`'s pending throw has gone (at most a second); the ball it threw, if any.
    Ball* AwaitThrow(ShootController& shot) {
        for (int i = 0; i < 60 && shot.IsShotPending(); ++i) Frame();
        return shot.IsShotPending() ? nullptr : shot.LastThrownBall();
    }

    // Which of the hoop's points a ball was thrown at.
    Aim AimOf(const Ball& ball) const {
        const glm::vec3 target = ball.GetBallThrowController()->TargetPos();
        const auto at = [&](const cv::Transform* t) {
            return t && glm::distance(t->position(), target) < 1e-4f;
        };
        if (at(Targets().m_perfectSuccess)) return Aim::Perfect;
        for (const cv::Transform* t : Targets().m_testSuccess)
            if (at(t)) return Aim::Make;
        for (const cv::Transform* t : Targets().m_testFailPos)
            if (at(t)) return Aim::Miss;
        return Aim::Elsewhere;
    }

    // The user's top accuracy falls back to 100.
    void DropUpgradeConfig() {
        if (GameManager::Instance) GameManager::Instance->UpgradeConfigSo = nullptr;
    }

    // The shot's number is one of the user's lucky numbers.
    bool IsLuckyForUser(int shotIndex) const {
        const auto& lucky = UserAccuracy().GetSuccessShotsIndex();
        return std::find(lucky.begin(), lucky.end(), shotIndex % 100) != lucky.end();
    }
};

class SmallScene : public ShotTestBase {
protected:
    void MakeEngine() {
        engine_ = std::make_unique<cv::Engine>();
        engine_->add_module<cv::TweenManager>();
    }
    cv::SceneObject& Object(const std::string& name) { return engine_->scene().create_object(name); }
};

}  // namespace shot_test
