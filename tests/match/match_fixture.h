#pragma once
// The whole game with its authored content, for the match flow and the opponent's AI: an in-memory
// store, the event log in a temporary folder, an engine with a hand-driven finger, tweens, physics
// and silent audio. Start() spawns the game scene and runs frame 0 (the training intro);
// StartMatch() switches to the match level as match-time does and holds through its intro.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/MatchIntroState.h"
#include "game/game_flow/MatchManager.h"
#include "game/game_flow/State.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/AIShootTimingController.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/input/pointer_source.h"
#include "platform/sdk/services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "tests/support/event_lines.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_folder.h"

namespace match_test {

inline constexpr double kFrameDt = test_support::GameScene::kGameFrameDt;
inline constexpr glm::vec2 kCourtPoint = test_support::GameScene::kCourtHold;

class MatchGame : public ::testing::Test, protected test_support::GameScene {
protected:
    void SetUp() override {
        begin_game_test();
        ASSERT_TRUE(cv::sdk::services().event_log.open(data_.path()));
    }

    void TearDown() override { end_game_test(); }

    // A fresh game for the next case of a table: store, services, statics and the event log.
    void Restart() {
        begin_game_test();
        ASSERT_TRUE(open_fresh_event_log(data_.path()));
    }

    // A versioned remote value as published for this build (app version 1.0); members are the
    // keys in lower case ("match_length").
    static void Remote(const std::string& member, const std::string& value) {
        cv::sdk::services().remote_config.set(member + "_v1.0", value);
    }

    void Start() {
        const auto started = start_game();
        ASSERT_TRUE(started) << started.error();
        ASSERT_NE(StateMachine::Instance, nullptr);
    }

    // From the training intro: training, the versus screen, and the match level as its match-time
    // button switches to it.
    void SwitchToMatch() {
        start_training();
        ASSERT_EQ(StateName(), "TrainingState");
        Machine().SetState(Machine().VersusState);
        Manager().InitializeGameMode(false);
    }

    // The match level through the intro: its wait, then one hold on the court (which also starts
    // a charge of the meter).
    void StartMatch() {
        SwitchToMatch();
        Frame();
        ASSERT_EQ(StateName(), "MatchIntroState");
        ASSERT_NE(MatchManager::Instance, nullptr);
        Frames(FramesIn(MatchIntroState::GET_INPUT_DELAY) + 1);
        Hold();
        ASSERT_EQ(StateName(), "MatchState");
    }

    // The match level and its match state without the intro's hold, so the user has thrown no
    // ball: the level start and the state change the first hold would make.
    void EnterMatchWithoutHold() {
        SwitchToMatch();
        Frame();
        ASSERT_EQ(StateName(), "MatchIntroState");
        Manager().LevelStarted();
        Machine().SetState(Machine().MatchState);
        Frame();
    }

    // The opponent stops shooting for good, and whatever it threw has landed.
    void QuietOpponent() {
        Machine().OpponentPlayer->get_component<AIShootTimingController>()->set_enabled(false);
        Seconds(3.0);
    }

    // The screen's canvas is on (shown, or fading either way).
    template <typename Screen>
    static bool Shown() {
        const Screen* screen = Screen::Instance();
        const auto* canvas = screen ? screen->template get_component<cv::ui::Canvas>() : nullptr;
        return canvas && canvas->enabled();
    }

    // Press on the court, reported in one frame and released in the next.
    void Hold() {
        finger_->press(kCourtPoint);
        Frame();
        finger_->release();
        Frame();
    }

    // Presses the centre of the UI element of that name for one frame; false when there is none.
    bool Click(const std::string& name) {
        const std::optional<glm::vec2> at = cv::ui::element_center(engine_->scene(), name);
        if (!at) return false;
        finger_->press(*at);
        Frame();
        finger_->release();
        Frame();
        return true;
    }

    void Frame() { engine_->frame(kFrameDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static int FramesIn(double seconds) { return static_cast<int>(std::ceil(seconds / kFrameDt - 1e-9)); }
    void Seconds(double s) { Frames(FramesIn(s)); }
    // Runs frames until `done` holds, at most `limit` seconds; false when it never did.
    template <typename F>
    bool RunUntil(F done, double limit) {
        for (int i = FramesIn(limit); i > 0; --i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    double Now() const { return engine_->clock().time; }

    GameManager& Manager() const { return *GameManager::Instance; }
    StateMachine& Machine() const { return *StateMachine::Instance; }
    std::string StateName() const {
        const State* s = StateMachine::Instance ? StateMachine::Instance->CurrentState() : nullptr;
        return s ? s->Name() : "none";
    }
    PlayerStats& UserStats() const { return *Machine().UserPlayer->PlayerStats(); }
    PlayerStats& OpponentStats() const { return *Machine().OpponentPlayer->PlayerStats(); }

    std::vector<nlohmann::ordered_json> Events() const {
        return test_support::read_json_lines<nlohmann::ordered_json>(data_ / "events.jsonl");
    }
    // The custom analytics events of that name, in order.
    std::vector<nlohmann::ordered_json> Custom(const std::string& name) const {
        std::vector<nlohmann::ordered_json> found;
        for (const auto& e : Events()) {
            if (e.value("kind", "") == "custom" && e.value("name", "") == name) found.push_back(e);
        }
        return found;
    }

    test_support::TempFolder data_{"match"};
};

}  // namespace match_test
