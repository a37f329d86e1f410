#pragma once
// DebugConsole: the in-game debug console's model: whether it is enabled on this device, the
// named actions (buttons) registered by targets, and the console variables. No ImGui here: the
// overlay that shows it (debug_console_overlay.h) reads this each frame it is open.
//
//     cv::debug_console().set_enabled(true);
//     cv::debug_console().register_action("Add Cash", this, [] { ... });
//     int& money = cv::debug_console().variable("Money amount", 10000).value;
//     cv::debug_console().unregister_actions(this);   // when the target goes away
//
// Actions keep their registration order. A variable is made on first use with its default and
// found by name afterwards (a later default is ignored); references to variables stay valid until
// reset().
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

class DebugConsole {
public:
    struct Action {
        std::string name;
        const void* target = nullptr;
        std::function<void()> run;
    };
    struct Variable {
        std::string name;
        int value = 0;
        int default_value = 0;
        std::uint32_t flags = 0;
    };

    void set_enabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool enabled() const { return enabled_; }

    void register_action(std::string name, const void* target, std::function<void()> run);
    // Drops every action of `target`; harmless when it has none.
    void unregister_actions(const void* target);
    [[nodiscard]] const std::vector<Action>& actions() const { return actions_; }
    // Runs the action at `index` (as its button does); false when there is none.
    bool run_action(std::size_t index);

    Variable& variable(std::string_view name, int default_value, std::uint32_t flags = 0);
    [[nodiscard]] const Variable* find_variable(std::string_view name) const;
    [[nodiscard]] std::deque<Variable>& variables() { return variables_; }

    // Disabled, no actions, no variables.
    void reset();

private:
    bool enabled_ = false;
    std::vector<Action> actions_;
    std::deque<Variable> variables_;
};

// The process-wide console.
DebugConsole& debug_console();

}  // namespace cv
