#pragma once
// The game scene running in a test, with a user player that carries the shot input, the shoot
// meter and the stamina bar: an in-memory store, a real engine with a hand-driven finger, real
// physics, tweens and user interface, and the authored content.
//
// Start() spawns everything but runs no frame. Frame 0 starts the level and the training intro;
// the intro's wait ends in frame kArmedFrame, after that frame's input, and arms shot input, so
// the first press the shot input can take is reported in the frame after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/GameContent.h"
#include "content/templates/Templates.h"
#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/UserPlayer.h"
#include "game/services/DeviceHaptics.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "game/shooting/ShootBarInteractor.h"
#include "game/shooting/ShootInputController.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/pointer_source.h"
#include "platform/physics/physics_world.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/game_scene.h"

namespace shooting_test {

inline constexpr double kFrameDt = 1.0 / 60.0;
// One held frame's fill at full stamina, as the engine hands the frame time to the game.
inline const float kStep = static_cast<float>(kFrameDt);
inline constexpr std::uint64_t kArmedFrame = 30;
// Somewhere on the court, away from any user interface.
inline constexpr glm::vec2 kCourtPoint{540.0f, 1500.0f};

// A band or the marker in bar units: heights above the bar's foot, the bar's height being 1.
// Measured on the canvas, independently of how the meter places its triggers.
struct Span {
    float min = 0.0f;
    float max = 0.0f;
    float centre() const { return (min + max) * 0.5f; }
    float height() const { return max - min; }
};

class ShootingTest : public ::testing::Test, protected test_support::GameScene {
protected:
    void SetUp() override { begin_game_test(); }

    // Safe to call twice: a test that runs a table of fresh scenes calls TearDown and SetUp itself.
    void TearDown() override {
        shotSub_.reset();
        input_ = nullptr;
        meter_ = nullptr;
        player_ = nullptr;
        shots_.clear();
        onShot_ = nullptr;
        framesRun_ = 0;
        end_game_test();
    }

    // Remote values (unversioned keys) in force before anything reads them.
    void SetRemote(RemoteKey key, const std::string& value) {
        cv::sdk::services().remote_config.set(RemoteConfigUtility::GetInstance().GetOrvellKey(key, false),
                                              value);
    }

    void Start() {
        const auto loaded = load_game_content();
        ASSERT_TRUE(loaded) << loaded.error();
        // The shot input and the meter need no sound.
        make_game_engine({.audio = false});
        spawn_game_scene();

        // The level spawns the user's player, meter and stamina bar in its first frame.
        Frame();
        ASSERT_NE(StateMachine::Instance, nullptr);
        ASSERT_NE(StateMachine::Instance->UserPlayer, nullptr);
        player_ = &StateMachine::Instance->UserPlayer->object();
        input_ = player_->get_component<ShootInputController>();
        ASSERT_NE(input_, nullptr);
        meter_ = input_->GetShootBar();
        ASSERT_NE(meter_, nullptr);
        shotSub_ = input_->ShotReleased.listen([this](StateMachine&) {
            shots_.push_back(engine_->clock().frame);
            if (onShot_) onShot_();
        });
    }

    void Frame() {
        engine_->frame(kFrameDt);
        ++framesRun_;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until `frame` (the engine's frame index) has run.
    void RunThroughFrame(std::uint64_t frame) {
        while (framesRun_ <= frame) Frame();
    }
    // The index the next Frame() runs.
    std::uint64_t NextFrame() const { return framesRun_; }
    // Frames until one more physics step has run.
    void PhysicsStep() {
        const std::uint64_t target = world_->step_count() + 1;
        while (world_->step_count() < target) Frame();
    }

    // Through the intro's wait: shot input armed, nothing pressed yet.
    void Arm() {
        RunThroughFrame(kArmedFrame);
        ASSERT_TRUE(input_->IsInputActivated());
    }

    // One press, `heldFrames` frames in all with the press frame, and the release in the frame
    // after the last of them.
    void Shoot(int heldFrames, glm::vec2 at = kCourtPoint) {
        finger_->press(at);
        Frames(heldFrames);
        finger_->release();
        Frame();
    }

    ShootBarCanvasController& Meter() const { return *meter_; }
    ShootInputController& Input() const { return *input_; }
    ShootBarInteractor& Interactor() const { return *meter_->GetBarInteractor(); }
    StateMachine& Machine() const { return *StateMachine::Instance; }
    int Pulses() const { return DeviceHaptics::Requested().medium; }

    cv::SceneObject& MeterObject() const { return meter_->object(); }
    cv::ui::RectTransform& Element(const std::string& path) const {
        cv::SceneObject* o = MeterObject().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->get_component<cv::ui::RectTransform>();
    }
    // Bands and marker in bar units: the bar's canvas rectangle is one unit tall.
    Span InBar(const std::string& path) const {
        const cv::ui::Rect bar = Element("Bar").canvas_rect();
        const cv::ui::Rect r = Element(path).canvas_rect();
        return {(r.min.y - bar.min.y) / bar.height(), (r.max.y - bar.min.y) / bar.height()};
    }
    // The charge that puts the marker's centre `y` bar units above the foot.
    static float ChargeFor(float y) { return y / ShootBarCanvasController::MARKER_TOP; }
    // Puts the marker there directly, as a charge of one call.
    void PlaceMarker(float y) {
        Meter().ResetBar();
        Meter().IncreaseBarAmount(ChargeFor(y));
    }

    cv::SceneObject* player_ = nullptr;
    ShootInputController* input_ = nullptr;
    ShootBarCanvasController* meter_ = nullptr;
    cv::ScopedSubscription shotSub_;
    std::vector<std::uint64_t> shots_;  // the frame of every release step
    std::function<void()> onShot_;      // runs inside the release step, where the shot is decided
    std::uint64_t framesRun_ = 0;
};

}  // namespace shooting_test
