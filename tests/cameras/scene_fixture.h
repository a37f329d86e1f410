#pragma once
// The authored game scene in a test: an in-memory store, an empty remote configuration unless a
// test publishes keys, and an engine with tweens. Start() wakes it and runs the first frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/GameContent.h"
#include "game/coach_schedule/ShootSubZone.h"
#include "game/game_flow/CameraManager.h"
#include "game/game_flow/EnvironmentChanger.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "platform/core/application.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "platform/tween/tween_manager.h"

namespace camera_test {

class GameSceneTest : public ::testing::Test {
  protected:
    static constexpr double kFrameDt = 1.0 / 60.0;

    void SetUp() override {
        savedApp_ = cv::application();
        cv::log::set_console_level(cv::log::Level::Warning);
        store_ = cv::Store::open_in_memory();
        cv::Store::set_current(store_.get());
        cv::sdk::services().reset();
        auto loaded = LoadGameContent();
        ASSERT_TRUE(loaded) << loaded.error();
        content_ = std::move(loaded).value();
    }

    void TearDown() override {
        engine_.reset();
        content_.reset();
        cv::sdk::services().reset();
        cv::Store::set_current(nullptr);
        store_.reset();
        cv::application() = savedApp_;
    }

    void Start() {
        engine_ = std::make_unique<cv::Engine>();
        engine_->add_module<cv::TweenManager>();
        engine_->scene().instantiate(content_->gameScene);
        Frame();
    }

    static void Remote(const std::string& member, const std::string& value) {
        cv::sdk::services().remote_config.set(member + "_v1.0", value);
    }
    void Store(const char* key, int value) { ASSERT_TRUE(store_->set_int(key, value)); }
    int Stored(const char* key) const { return store_->get_int(key, -12345); }

    void Frame() { engine_->frame(kFrameDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The training intro moves the camera to the saved sub-zone; a test that moves the camera itself
    // lets that move finish first, or the two moves fight over the camera.
    void RunPastTheIntrosZoneMove() {
        Frames(static_cast<int>(ShootSubZone::CAMERA_MOVE_DURATION / kFrameDt) + 2);
    }
    std::string StateName() const {
        const State* s = StateMachine::Instance ? StateMachine::Instance->CurrentState() : nullptr;
        return s ? s->Name() : "none";
    }
    cv::Transform& Cam() const { return cv::Camera::main()->transform(); }
    cv::Transform& Holder() const { return *Cam().parent(); }

    cv::ApplicationInfo savedApp_;
    std::unique_ptr<cv::Store> store_;
    std::unique_ptr<GameContent> content_;
    std::unique_ptr<cv::Engine> engine_;
};

}  // namespace camera_test
