#pragma once
// Shared helpers for the core tests: a trace of hook calls, a component that records every hook
// and can run an action inside any of them, a module that records its phases, and a fixture that
// owns one engine.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace core_test {

// Lines such as "A.update" or "poll_input", in call order.
class Trace {
public:
    void add(std::string line) { lines_.push_back(std::move(line)); }
    void clear() { lines_.clear(); }
    const std::vector<std::string>& lines() const { return lines_; }
    std::size_t size() const { return lines_.size(); }
    std::size_t count(const std::string& line) const {
        std::size_t n = 0;
        for (const auto& l : lines_) n += l == line ? 1 : 0;
        return n;
    }
    // The lines that start with prefix, in order.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines_) {
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        }
        return out;
    }

private:
    std::vector<std::string> lines_;
};

enum class HookId { Awake, Enable, Start, Update, FixedUpdate, LateUpdate, Disable, Destroy };
inline constexpr std::size_t kHookCount = 8;

inline const char* hook_name(HookId h) {
    switch (h) {
        case HookId::Awake:
            return "awake";
        case HookId::Enable:
            return "enable";
        case HookId::Start:
            return "start";
        case HookId::Update:
            return "update";
        case HookId::FixedUpdate:
            return "fixed_update";
        case HookId::LateUpdate:
            return "late_update";
        case HookId::Disable:
            return "disable";
        case HookId::Destroy:
            return "destroy";
    }
    return "?";
}

// Records "<name>.<hook>" for every hook and runs the action set for that hook, if any.
class Probe : public cv::Component {
public:
    using Action = std::function<void(Probe&)>;

    Probe(Trace& trace, std::string name, int* destructed = nullptr)
        : trace_(&trace), name_(std::move(name)), destructed_(destructed) {}
    ~Probe() override {
        if (destructed_) ++*destructed_;
    }

    const std::string& name() const { return name_; }
    int count(HookId h) const { return counts_[static_cast<std::size_t>(h)]; }
    // Runs after the hook is recorded; replaces an earlier action for that hook.
    void when(HookId h, Action action) { actions_[static_cast<std::size_t>(h)] = std::move(action); }
    void clear_actions() {
        for (auto& a : actions_) a = nullptr;
    }

protected:
    void awake() override { record(HookId::Awake); }
    void on_enable() override { record(HookId::Enable); }
    void start() override { record(HookId::Start); }
    void update() override { record(HookId::Update); }
    void fixed_update() override { record(HookId::FixedUpdate); }
    void late_update() override { record(HookId::LateUpdate); }
    void on_disable() override { record(HookId::Disable); }
    void on_destroy() override { record(HookId::Destroy); }

private:
    void record(HookId h) {
        const auto i = static_cast<std::size_t>(h);
        ++counts_[i];
        trace_->add(name_ + "." + hook_name(h));
        // Copy first: the action may replace itself.
        if (Action a = actions_[i]) a(*this);
    }

    Trace* trace_;
    std::string name_;
    int* destructed_;
    std::array<int, kHookCount> counts_{};
    std::array<Action, kHookCount> actions_{};
};

// Records the engine's module phases, each line prefixed.
class TraceModule : public cv::EngineModule {
public:
    explicit TraceModule(Trace& trace, std::string prefix = "")
        : trace_(&trace), prefix_(std::move(prefix)) {}
    void poll_input() override { trace_->add(prefix_ + "poll_input"); }
    void before_physics(float) override { trace_->add(prefix_ + "before_physics"); }
    void physics(float) override { trace_->add(prefix_ + "physics"); }
    void after_update(float, float) override { trace_->add(prefix_ + "after_update"); }
    void draw() override { trace_->add(prefix_ + "draw"); }

private:
    Trace* trace_;
    std::string prefix_;
};

inline constexpr double kFrameDt = 1.0 / 60.0;

class CoreTest : public ::testing::Test {
protected:
    cv::Scene& scene() { return engine_.scene(); }
    cv::Engine& engine() { return engine_; }

    void run_frames(int n, double dt = kFrameDt) {
        for (int i = 0; i < n; ++i) engine_.frame(dt);
    }

    // Calls of a probe's hook, from the trace: safe after the probe's memory is gone.
    int calls(const std::string& name, HookId h) const {
        return static_cast<int>(trace_.count(name + "." + hook_name(h)));
    }

    // An object with a probe named after it.
    Probe& probe_object(const std::string& name, cv::SceneObject* parent = nullptr) {
        return scene().create_object(name, parent).add_component<Probe>(trace_, name);
    }

    // Declared first so that they outlive the engine, whose teardown still records hooks.
    Trace trace_;
    Trace quiet_;  // for probes whose lines a test does not look at
    cv::Engine engine_{};
};

}  // namespace core_test
