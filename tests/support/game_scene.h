#pragma once
// The authored game scene in a test, in steps that each fixture composes in its own order, with
// its own steps between them:
//   begin_game_test()    the application info saved, warnings only on the console, a fresh
//                        in-memory store made current, the services (and the ad network) reset,
//                        the game's statics as a fresh process has them
//   begin_screen_test()  that, with the event log and test ad settings (tests that tap screens)
//   open_fresh_event_log()  events.jsonl emptied and opened in a folder
//   start_game()         the next three, then frame 0 (the level, its players and court spawn)
//   load_game_content()  the authored content
//   make_game_engine()   an engine with the modules asked for, the event log on its clock
//   spawn_game_scene()   the game scene instantiated; no frame run
//   start_training()     through the training intro with one hold on the court
//   end_game_test()      the event log's clock dropped first (the scene's teardown may still log),
//                        then the engine, the content, the services, the game's statics and the
//                        store; the application info given back. Safe to call twice; the
//                        destructor calls it too.
// Plain C++, no test framework, so that a benchmark can build the same scene: a step that can fail
// says so in its result. Fixtures derive from it (besides ::testing::Test) to share its members.
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <system_error>

#include "content/GameContent.h"
#include "game/game_flow/GameEngine.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/result.h"
#include "platform/core/scene.h"
#include "platform/input/pointer_input.h"
#include "platform/input/pointer_source.h"
#include "platform/physics/physics_world.h"
#include "platform/sdk/event_log.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"

namespace test_support {

// The engine modules make_game_engine() adds: the game's own (MakeGameEngine); with the pointer
// input comes a hand-driven finger.
using GameModules = GameEngineOptions;

// Tweens only: for scenes that need no input, physics or sound.
inline constexpr GameModules kTweensOnly{.pointer = false, .tweens = true, .physics = false, .audio = false};
// No module at all: components placed by hand.
inline constexpr GameModules kBareEngine{.pointer = false, .tweens = false, .physics = false, .audio = false};

class GameScene {
public:
    static constexpr double kGameFrameDt = 1.0 / 60.0;
    // Somewhere on the court, away from any user interface: no button may stand there.
    static constexpr glm::vec2 kCourtHold{540.0f, 1500.0f};

    GameScene() = default;
    ~GameScene() { end_game_test(); }
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // A second begin ends the first, so the saved application info stays the one from before.
    void begin_game_test() {
        end_game_test();
        savedApp_ = cv::application();
        begun_ = true;
        cv::log::set_console_level(cv::log::Level::Warning);
        store_ = cv::Store::open_in_memory();
        cv::Store::set_current(store_.get());
        cv::sdk::services().reset();
        ResetGameStatics();
    }

    // What the tests that tap through the game's screens share: begin_game_test(), Android 1.0,
    // the event log fresh in `folder`, an ad SDK key with an interstitial and a rewarded unit, and
    // the error count from zero. False when the event log cannot be opened.
    [[nodiscard]] bool begin_screen_test(const std::filesystem::path& folder) {
        begin_game_test();
        cv::application().platform = cv::Platform::Android;
        cv::application().version = "1.0";
        if (!open_fresh_event_log(folder)) return false;
        auto& settings = cv::sdk::services().settings;
        settings.ad_sdk_key = "test-sdk-key";
        settings.ad_units.interstitial = {"interstitial-unit"};
        settings.ad_units.rewarded = {"rewarded-unit"};
        cv::log::reset_error_count();
        return true;
    }

    // A test that starts over within itself begins a fresh log too.
    [[nodiscard]] static bool open_fresh_event_log(const std::filesystem::path& folder) {
        std::error_code ec;
        std::filesystem::remove(folder / cv::sdk::EventLog::FILE_NAME, ec);
        return cv::sdk::services().event_log.open(folder);
    }

    [[nodiscard]] cv::Result<void> start_game(const GameModules& modules = {}) {
        CV_TRY(load_game_content());
        make_game_engine(modules);
        spawn_game_scene();
        run_game_frames(1);
        return {};
    }

    [[nodiscard]] cv::Result<void> load_game_content() {
        content_ = CV_TRY(LoadGameContent());
        return {};
    }

    void make_game_engine(const GameModules& modules = {}) {
        engine_ = MakeGameEngine(modules);
        cv::sdk::services().event_log.set_clock([e = engine_.get()] { return e->clock().time; });
        cv::PointerInput* pointer = engine_->module<cv::PointerInput>();
        finger_ = pointer ? &pointer->emplace_source<cv::ManualPointerSource>() : nullptr;
        world_ = engine_->module<cv::PhysicsWorld>();
    }

    // Needs the content and the engine.
    void spawn_game_scene() { engine_->scene().instantiate(content_->gameScene); }

    // From the frame after frame 0: frames past the intro's half-second wait, a hold on the court
    // reported in the next frame and released in the one after, which starts training. Being a
    // hold, it also took a shot.
    void start_training() {
        run_game_frames(31);
        finger_->press(kCourtHold);
        run_game_frames(1);
        finger_->release();
        run_game_frames(1);
    }

    // A tap on the centre of an element (a button): pressed in one frame, released in the next.
    // False when it has no rectangle to tap.
    [[nodiscard]] bool tap(const cv::SceneObject& element) {
        const auto* rect = element.get_component<cv::ui::RectTransform>();
        if (!rect || !finger_) return false;
        finger_->press(cv::ui::screen_rect(*rect).center());
        run_game_frames(1);
        finger_->release();
        run_game_frames(1);
        return true;
    }

    void run_game_frames(int n) {
        for (int i = 0; i < n; ++i) engine_->frame(kGameFrameDt);
    }

    void end_game_test() {
        if (!begun_) return;
        begun_ = false;
        cv::sdk::services().event_log.set_clock(nullptr);
        engine_.reset();
        finger_ = nullptr;
        world_ = nullptr;
        content_.reset();
        cv::sdk::services().reset();  // closes the event log
        ResetGameStatics();
        cv::Store::set_current(nullptr);
        store_.reset();
        cv::application() = savedApp_;
    }

protected:
    cv::ApplicationInfo savedApp_;
    std::unique_ptr<cv::Store> store_;
    std::unique_ptr<GameContent> content_;
    std::unique_ptr<cv::Engine> engine_;
    cv::ManualPointerSource* finger_ = nullptr;  // with GameModules::pointer
    cv::PhysicsWorld* world_ = nullptr;          // with GameModules::physics

private:
    bool begun_ = false;
};

}  // namespace test_support
