#pragma once
// The game scene running in a test: an in-memory store, the services writing their event log into
// a temporary folder, an engine with a hand-driven pointer, and the authored game scene.
//
// SetUp spawns the game scene but runs no frame, so a test can still change the content's level
// assets or the store before frame 0 (the first frame starts the level root and its court).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/GameContent.h"
#include "game/game_flow/GameManager.h"
#include "game/game_flow/State.h"
#include "game/game_flow/StateMachine.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/input/pointer_source.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"
#include "platform/tween/tween_manager.h"
#include "tests/support/event_lines.h"
#include "tests/support/game_scene.h"
#include "tests/support/temp_folder.h"

namespace flow_test {

namespace fs = std::filesystem;

inline constexpr double kFrameDt = 1.0 / 60.0;
// The intro's 0.5 s wait ends in the frame at time 0.5. That frame's input has already run (input
// runs in the state machine's update, routines after it), so the first hold report the intro can
// take is the next frame's.
inline constexpr std::uint64_t kWaitEndsFrame = 30;
inline constexpr std::uint64_t kFirstHoldReportFrame = kWaitEndsFrame + 1;
// Somewhere on the court, away from any user interface.
inline constexpr glm::vec2 kCourtPoint{540.0f, 1500.0f};

using test_support::read_bytes;
using test_support::read_json_lines;
using test_support::TempFolder;
using test_support::write_bytes;

// The analytics level events of a log, as "started 1", "completed 2", ...
// The first analytics level line; start-up lines of the other services may come before it.
inline nlohmann::json FirstLevelEvent(const std::vector<nlohmann::json>& events) {
    for (const auto& e : events) {
        if (e.value("kind", "") == "level") return e;
    }
    return nlohmann::json();
}

inline std::vector<std::string> LevelEvents(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        if (e.value("service", "") == "analytics" && e.value("kind", "") == "level")
            out.push_back(e["name"].get<std::string>() + " " + e["level"].dump());
    }
    return out;
}

// A state that counts its hooks, writes "<name>.<hook>" lines, and can act inside enter.
class ProbeState : public State {
public:
    explicit ProbeState(std::string name, std::vector<std::string>* log = nullptr)
        : State(std::move(name)), log_(log) {}

    int enters = 0, updates = 0, fixedUpdates = 0, lateUpdates = 0, exits = 0;
    std::function<void(StateMachine&)> onEnter;
    // What the machine called current while each enter / exit ran.
    State* currentAtEnter = nullptr;
    State* currentAtExit = nullptr;

    void OnStateEnter(StateMachine& machine) override {
        ++enters;
        currentAtEnter = machine.CurrentState();
        Write("enter");
        if (onEnter) onEnter(machine);
    }
    void OnStateUpdate(StateMachine&) override { ++updates; }
    void OnStateFixedUpdate(StateMachine&) override { ++fixedUpdates; }
    void OnStateLateUpdate(StateMachine&) override { ++lateUpdates; }
    void OnStateExit(StateMachine& machine) override {
        ++exits;
        currentAtExit = machine.CurrentState();
        Write("exit");
    }

private:
    void Write(const char* hook) {
        if (log_) log_->push_back(Name() + "." + hook);
    }
    std::vector<std::string>* log_;
};

class GameFlowTest : public ::testing::Test, protected test_support::GameScene {
protected:
    void SetUp() override {
        begin_game_test();
        ASSERT_TRUE(cv::sdk::services().event_log.open(data_.path()));

        const auto loaded = load_game_content();
        ASSERT_TRUE(loaded) << loaded.error();

        // The flow's states need no physics world.
        make_game_engine({.physics = false});
        // Before the scene is spawned, so that no state change is missed.
        stateChanges_ = StateMachine::OnStateChanged.listen([this](State* s) {
            changes_.push_back({engine_->clock().frame, s ? s->Name() : std::string("none")});
        });
        spawn_game_scene();
    }

    void TearDown() override {
        stateChanges_.reset();
        end_game_test();
    }

    // Runs frames until `frame` (the engine's frame index) has run.
    void RunThroughFrame(std::uint64_t frame) {
        while (framesRun_ <= frame) Frame();
    }
    void Frame() {
        engine_->frame(kFrameDt);
        ++framesRun_;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The index the next Frame() will run.
    std::uint64_t NextFrame() const { return framesRun_; }

    // Through the intro: one hold reported after the wait starts training.
    void StartTraining() {
        RunThroughFrame(kWaitEndsFrame);
        finger_->press(kCourtPoint);
        Frame();
        finger_->release();
        Frame();
    }

    GameManager& Manager() const { return *GameManager::Instance; }
    StateMachine& Machine() const { return *StateMachine::Instance; }
    std::string StateName() const {
        const State* s = StateMachine::Instance ? StateMachine::Instance->CurrentState() : nullptr;
        return s ? s->Name() : "none";
    }
    std::vector<nlohmann::json> Events() const { return read_json_lines(data_ / "events.jsonl"); }

    struct Change {
        std::uint64_t frame;
        std::string state;
        bool operator==(const Change&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& os, const Change& c) {
        return os << "{frame " << c.frame << ", " << c.state << "}";
    }

    TempFolder data_{"flow"};
    std::vector<Change> changes_;
    cv::ScopedSubscription stateChanges_;
    std::uint64_t framesRun_ = 0;
};

}  // namespace flow_test
