#pragma once
// The game running in a test for its HUD screens: the real content and scene, an in-memory store,
// the event log in a temporary folder, a hand-driven finger that presses buttons through the UI
// raycast, physics, tweens and silent audio.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/players/UserStatSetter.h"
#include "game/progression/CurrencyManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/pointer_source.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/event_lines.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_folder.h"

namespace hud_test {

using Json = nlohmann::ordered_json;

class HudTest : public ::testing::Test, protected test_support::GameScene {
protected:
    void SetUp() override {
        begin_game_test();
        ASSERT_TRUE(open_fresh_event_log(data_.path()));
        cv::log::reset_error_count();
    }
    void TearDown() override { end_game_test(); }

    void Start() {
        const auto started = start_game();
        ASSERT_TRUE(started) << started.error();
        ASSERT_NE(StateMachine::Instance, nullptr);
        ASSERT_NE(StateMachine::Instance->UserPlayer, nullptr);
    }
    // Through the intro, then the screens' fades.
    void StartTraining() {
        start_training();
        ASSERT_EQ(Machine().CurrentState(), Machine().TrainingState);
        Frames(30);
    }

    void Frame() { engine_->frame(kGameFrameDt); }
    void Frames(int n) { run_game_frames(n); }
    void Seconds(double s) { Frames(static_cast<int>(s / kGameFrameDt + 0.5)); }

    static StateMachine& Machine() { return *StateMachine::Instance; }
    static PlayerStats& UserStats() { return *Machine().UserPlayer->PlayerStats(); }
    template <typename T>
    static T* Find() {
        return cv::Engine::current().scene().find_first<T>();
    }

    // Enough money for any early upgrade, paid as a basket would be.
    static void GiveMoney() {
        CurrencyManager::Instance()->UpdateMoneyAmount(100000, SourceType::test, true);
    }

    // A tap on the centre of the named button, pressed in one frame and released in the next.
    void Tap(const std::string& name) {
        auto* button = Button(name);
        ASSERT_NE(button, nullptr) << name;
        const auto* rect = button->object().get_component<cv::ui::RectTransform>();
        finger_->press(cv::ui::screen_rect(*rect).center());
        Frame();
        finger_->release();
        Frame();
    }
    static cv::ui::Button* Button(const std::string& name) {
        for (cv::ui::Button* b : cv::Engine::current().scene().find_all<cv::ui::Button>()) {
            if (b->object().name() == name) return b;
        }
        return nullptr;
    }

    // A screen rests shown with its canvas on and fully opaque.
    template <typename Screen>
    static bool Shown(const Screen* screen) {
        if (!screen) return false;
        const auto* canvas = screen->object().template get_component<cv::ui::Canvas>();
        const auto* group = screen->object().template get_component<cv::ui::CanvasGroup>();
        return canvas && group && canvas->enabled() && group->alpha() > 0.99f;
    }
    template <typename Screen>
    static bool Hidden(const Screen* screen) {
        const auto* canvas = screen ? screen->object().template get_component<cv::ui::Canvas>() : nullptr;
        return canvas && !canvas->enabled();
    }

    std::vector<Json> Analytics(const std::string& name) const {
        std::vector<Json> out;
        for (Json& line : test_support::read_json_lines<Json>(data_.path() / "events.jsonl")) {
            if (line["service"] == "analytics" && line["name"] == name) out.push_back(std::move(line));
        }
        return out;
    }

    test_support::TempFolder data_{"hud"};
};

}  // namespace hud_test
