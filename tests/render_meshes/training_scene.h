#pragma once
// The real training scene, headless: the authored game scene with an in-memory store, the event
// log in a temporary folder, physics, tweens, silent audio and a hand-driven finger. start() runs
// frame 0, which spawns the level: the court, the hoop with its net, both players and their balls.
// Shared by the mesh tests and the render benchmark (and its snapshot), which need the very
// objects the content builds.
#include <memory>
#include <string>

#include "content/GameContent.h"
#include "game/game_flow/StateMachine.h"
#include "platform/audio/audio_device.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/pointer_input.h"
#include "platform/input/pointer_source.h"
#include "platform/physics/physics_world.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "platform/tween/tween_manager.h"
#include "tests/support/temp_folder.h"

namespace render_test {

class TrainingScene {
public:
    static constexpr double kFrameDt = 1.0 / 60.0;

    TrainingScene() = default;
    TrainingScene(const TrainingScene&) = delete;
    TrainingScene& operator=(const TrainingScene&) = delete;
    ~TrainingScene() {
        cv::sdk::services().event_log.set_clock(nullptr);
        engine_.reset();
        content_.reset();
        cv::sdk::services().event_log.close();
        cv::sdk::services().reset();
        cv::Store::set_current(nullptr);
    }

    // False with the reason when the content does not load.
    [[nodiscard]] bool start(std::string* error) {
        cv::log::set_console_level(cv::log::Level::Warning);
        store_ = cv::Store::open_in_memory();
        cv::Store::set_current(store_.get());
        cv::sdk::services().reset();
        if (!cv::sdk::services().event_log.open(data_.path())) {
            *error = "cannot open the event log";
            return false;
        }
        auto loaded = LoadGameContent();
        if (!loaded) {
            *error = loaded.error();
            return false;
        }
        content_ = std::move(loaded).value();
        engine_ = std::make_unique<cv::Engine>();
        cv::sdk::services().event_log.set_clock([e = engine_.get()] { return e->clock().time; });
        auto& pointer = engine_->add_module<cv::PointerInput>(engine_->clock());
        pointer.set_screen_size({cv::HEADLESS_SCREEN_WIDTH, cv::HEADLESS_SCREEN_HEIGHT});
        finger_ = &pointer.emplace_source<cv::ManualPointerSource>();
        engine_->add_module<cv::TweenManager>();
        engine_->add_module<cv::PhysicsWorld>(*engine_);
        engine_->add_module<cv::AudioDevice>(cv::AudioDeviceOptions{cv::AudioMode::Silent});
        engine_->scene().instantiate(content_->gameScene);
        frame();
        return true;
    }

    void frame() { engine_->frame(kFrameDt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // Through the intro into training, then a shot: a hold of `hold` seconds on the court and
    // its release. Returns with the ball just thrown.
    void shoot(double hold = 0.45) {
        const glm::vec2 court{540.0f, 1500.0f};
        frames(31);
        finger_->press(court);
        frame();
        finger_->release();
        frames(30);
        finger_->press(court);
        frames(static_cast<int>(hold / kFrameDt));
        finger_->release();
        frames(20);
    }

    cv::Engine& engine() { return *engine_; }
    cv::Scene& scene() { return engine_->scene(); }

private:
    test_support::TempFolder data_{"render"};
    std::unique_ptr<cv::Store> store_;
    std::unique_ptr<GameContent> content_;
    std::unique_ptr<cv::Engine> engine_;
    cv::ManualPointerSource* finger_ = nullptr;
};

}  // namespace render_test
