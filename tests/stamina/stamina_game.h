#pragma once
// The whole game with its authored content, for what stamina does on the real players: an
// in-memory store, the event log in a temporary folder, an engine with a hand-driven finger,
// tweens, physics and silent audio. Start() spawns the game scene and runs frame 0; until the
// first hold after the intro's wait the game stays in the training intro, which neither wears nor
// rests anyone, so tests can place exhaustion there.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "content/GameContent.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/PlayerStats.h"
#include "game/players/PlayerSweatingController.h"
#include "game/players/UserPlayer.h"
#include "game/services/DeviceHaptics.h"
#include "game/shooting/StaminaBarCanvasController.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/pointer_source.h"
#include "platform/physics/physics_world.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "platform/tween/tween_manager.h"
#include "tests/stamina/stamina_rig.h"
#include "tests/support/event_lines.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_folder.h"

namespace stamina_test {

// Somewhere on the court, away from any user interface.
inline constexpr glm::vec2 kCourtPoint{540.0f, 1500.0f};

class StaminaGame : public ::testing::Test, protected test_support::GameScene {
protected:
    void SetUp() override {
        begin_game_test();
        ASSERT_TRUE(cv::sdk::services().event_log.open(data_.path()));
    }

    void TearDown() override { end_game_test(); }

    void Start() {
        const auto started = start_game();
        ASSERT_TRUE(started) << started.error();
        ASSERT_NE(StateMachine::Instance, nullptr);
        ASSERT_NE(Machine().UserPlayer, nullptr);
        ASSERT_NE(Machine().OpponentPlayer, nullptr);
    }

    // Through the intro: one tap after its wait starts training (and, being a tap, takes a shot).
    void StartTraining() {
        start_training();
        ASSERT_EQ(Machine().CurrentState(), Machine().TrainingState);
    }
    void Tap() {
        finger_->press(kCourtPoint);
        Frame();
        finger_->release();
        Frame();
    }

    void Frame() { engine_->frame(kFrameDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(double s) { Frames(FramesIn(s)); }

    // Moves the user's exhaustion to `seconds` at once (a zero-length shot cost) and runs the
    // frame that applies it.
    void PlaceUser(float seconds) {
        UserExhaust().SetExhaustionInstant(seconds, 0.0f);
        Frame();
    }

    StateMachine& Machine() const { return *StateMachine::Instance; }
    UserPlayer& User() const { return *Machine().UserPlayer; }
    OpponentPlayer& Opponent() const { return *Machine().OpponentPlayer; }
    PlayerExhaustController& UserExhaust() const { return *User().PlayerExhaustController(); }
    StaminaBarCanvasController& Bar() const { return *User().StaminaBarCanvasController(); }
    float UserExhaustion() const { return UserExhaust().ExhaustData().CurrentExhaustionTime; }
    float UserCapacity() const { return UserExhaust().ExhaustData().MaxExhaustionTime; }

    std::vector<nlohmann::json> Events() const {
        return test_support::read_json_lines(data_.path() / "events.jsonl");
    }
    int CountEvents(const std::string& name) const {
        int n = 0;
        for (const auto& e : Events()) n += e.value("name", "") == name ? 1 : 0;
        return n;
    }

    test_support::TempFolder data_{"stamina"};
};

}  // namespace stamina_test
