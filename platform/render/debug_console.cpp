/*
 * Keeps actions in a vector, run by index, and variables in a deque, looked up by name;
 * debug_console() hands out one shared instance.
 */
#include "platform/render/debug_console.h"

#include <algorithm>

namespace cv {

void DebugConsole::register_action(std::string name, const void* target, std::function<void()> run) {
    actions_.push_back({std::move(name), target, std::move(run)});
}

void DebugConsole::unregister_actions(const void* target) {
    std::erase_if(actions_, [target](const Action& a) { return a.target == target; });
}

bool DebugConsole::run_action(std::size_t index) {
    if (index >= actions_.size()) return false;
    // A copy: the action may register or unregister actions while it runs.
    const std::function<void()> run = actions_[index].run;
    // An action registered with an empty function still counts as run; calling it unchecked would
    // throw std::bad_function_call.
    if (run) run();
    return true;
}

DebugConsole::Variable& DebugConsole::variable(std::string_view name, int default_value,
                                               std::uint32_t flags) {
    for (Variable& v : variables_) {
        if (v.name == name) return v;
    }
    // Appending to a deque leaves earlier elements in place, which keeps references handed out
    // before valid; a vector could move them.
    return variables_.emplace_back(Variable{std::string(name), default_value, default_value, flags});
}

const DebugConsole::Variable* DebugConsole::find_variable(std::string_view name) const {
    for (const Variable& v : variables_) {
        if (v.name == name) return &v;
    }
    return nullptr;
}

void DebugConsole::reset() {
    enabled_ = false;
    actions_.clear();
    variables_.clear();
}

DebugConsole& debug_console() {
    static DebugConsole console;
    return console;
}

}  // namespace cv
