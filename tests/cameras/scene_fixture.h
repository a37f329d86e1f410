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
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "platform/tween/tween_manager.h"
#include "tests/support/game_scene.h"

namespace camera_test {

class GameSceneTest : public ::testing::Test, protected test_support::GameScene {
protected:
    static constexpr double kFrameDt = 1.0 / 60.0;

    void SetUp() override {
        begin_game_test();
        const auto loaded = load_game_content();
        ASSERT_TRUE(loaded) << loaded.error();
    }

    void TearDown() override { end_game_test(); }

    void Start() {
        make_game_engine(test_support::kTweensOnly);
        spawn_game_scene();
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
};

}  // namespace camera_test
