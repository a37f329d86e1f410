#pragma once
// A real engine for the feedback tests: tweens, a silent audio device, web requests, a hand-driven
// pointer on the headless screen, an in-memory store and the services' event log in a temporary
// folder. Scenes are built by each test (or from the authored templates).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_flow/GameEngine.h"
#include "game/presentation/SpriteSoBase.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/pointer_input.h"
#include "platform/input/pointer_source.h"
#include "platform/net/http.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/event_lines.h"
#include "tests/support/temp_folder.h"

namespace feedback_test {

namespace fs = std::filesystem;

inline constexpr double kFrameDt = 1.0 / 60.0;

using test_support::read_json_lines;
using test_support::TempFolder;
using test_support::write_bytes;

class FeedbackTest : public ::testing::Test {
protected:
    FeedbackTest() {
        savedApp_ = cv::application();
        cv::application() = cv::ApplicationInfo{};
        cv::log::set_console_level(cv::log::Level::Warning);
        store_ = cv::Store::open_in_memory();
        cv::Store::set_current(store_.get());
        cv::sdk::services().reset();
        // The haptics tests read the haptic lines, which a run writes only when asked to.
        cv::sdk::services().settings.record_haptics = true;
        cv::sdk::services().event_log.open(data_.path());
        ResetGameStatics();
        engine_ = MakeGameEngine({.physics = false, .http = true});
        cv::sdk::services().event_log.set_clock([e = engine_.get()] { return e->clock().time; });
        pointer_ = engine_->module<cv::PointerInput>();
        finger_ = &pointer_->emplace_source<cv::ManualPointerSource>();
    }

    ~FeedbackTest() override {
        cv::sdk::services().event_log.set_clock(nullptr);
        engine_.reset();
        cv::sdk::services().reset();
        cv::Store::set_current(nullptr);
        store_.reset();
        ResetGameStatics();
        cv::application() = savedApp_;
    }

    cv::Engine& engine() { return *engine_; }
    cv::Scene& scene() { return engine_->scene(); }
    cv::Store& store() { return *store_; }

    void Frame(double dt = kFrameDt) { engine_->frame(dt); }
    void Frames(int n, double dt = kFrameDt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // Frames until `seconds` of game time have passed (rounded to whole frames).
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / kFrameDt + 0.5)); }
    double Now() const { return engine_->clock().time; }

    // Presses and releases on the centre of a user-interface element, a frame each.
    void Click(const cv::SceneObject& element) {
        const auto* rt = element.get_component<cv::ui::RectTransform>();
        ASSERT_NE(rt, nullptr) << element.name() << " has no RectTransform";
        const cv::ui::Rect r = rt->screen_rect();
        finger_->press((r.min + r.max) * 0.5f);
        Frame();
        finger_->release();
        Frame();
    }

    std::vector<nlohmann::json> Events() const { return read_json_lines(data_ / "events.jsonl"); }
    std::vector<nlohmann::json> Events(const std::string& service) const {
        std::vector<nlohmann::json> out;
        for (auto& e : Events()) {
            if (e.value("service", "") == service) out.push_back(e);
        }
        return out;
    }

    TempFolder data_{"feedback"};
    cv::ApplicationInfo savedApp_;
    std::unique_ptr<cv::Store> store_;
    std::unique_ptr<cv::Engine> engine_;
    cv::PointerInput* pointer_ = nullptr;
    cv::ManualPointerSource* finger_ = nullptr;
};

}  // namespace feedback_test
