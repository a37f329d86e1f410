/*
 * Builds parameter records and checks an authored controller. validate() goes through parameters,
 * then states, then transitions, because states refer to parameters and transitions refer to both.
 * References are plain text, resolved through find_state and find_parameter. The first problem
 * found ends the check and comes back as an Error naming the controller and the item at fault.
 */
#include "platform/core/animator_controller.h"

#include <cmath>
#include <utility>

#include "platform/core/name_id.h"

namespace cv {
namespace {

std::string quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// Says whether a condition's mode makes sense for its parameter's type. A trigger can only be
// tested for being set, and a float has no equality modes, since rounding makes exact comparison
// unreliable.
bool mode_fits(AnimatorParameterType type, AnimatorConditionMode mode) {
    using M = AnimatorConditionMode;
    switch (type) {
        case AnimatorParameterType::Trigger:
            return mode == M::If;
        case AnimatorParameterType::Bool:
            return mode == M::If || mode == M::IfNot;
        case AnimatorParameterType::Float:
            return mode == M::Greater || mode == M::Less;
        case AnimatorParameterType::Int:
            return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
    }
    // Reached only when type holds a value outside the enum; validate() then reports the condition
    // as not fitting.
    return false;
}

}  // namespace

AnimatorParameter AnimatorParameter::trigger(std::string name) {
    return AnimatorParameter{std::move(name), AnimatorParameterType::Trigger};
}
AnimatorParameter AnimatorParameter::boolean(std::string name, bool value) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
    p.default_bool = value;
    return p;
}
AnimatorParameter AnimatorParameter::floating(std::string name, float value) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
    p.default_float = value;
    return p;
}
AnimatorParameter AnimatorParameter::integer(std::string name, int value) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
    p.default_int = value;
    return p;
}

// Scans in order and returns the first exact match. validate() relies on getting the lowest index
// to spot duplicate names.
int AnimatorController::find_state(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == state) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::find_parameter(std::string_view parameter) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameter) return static_cast<int>(i);
    }
    return -1;
}

Status AnimatorController::validate() const {
    const std::string who = "animator controller " + quoted(name);

    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const AnimatorParameter& p = parameters[i];
        if (p.name.empty()) return Error{who + ": parameter " + std::to_string(i) + " has no name"};
        // Checked whatever the parameter's type, so a bool with a NaN default_float is refused
        // too.
        if (!std::isfinite(p.default_float))
            return Error{who + ": parameter " + quoted(p.name) + " default is not finite"};
        // Looks only at earlier parameters, so each pair is compared once: with three, the pairs
        // are 1-0, 2-0 and 2-1.
        for (std::size_t j = 0; j < i; ++j) {
            if (parameters[j].name == p.name) return Error{who + ": two parameters named " + quoted(p.name)};
            // An Animator can be given a NameId instead of text, so two names sharing an id could
            // not be told apart. Equal texts were reported above, so this catches only different
            // texts whose ids collide.
            if (name_id(parameters[j].name) == name_id(p.name)) {
                return Error{who + ": parameters " + quoted(parameters[j].name) + " and " + quoted(p.name) +
                             " have the same id; rename one"};
            }
        }
    }

    for (std::size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        if (s.name.empty()) return Error{who + ": state " + std::to_string(i) + " has no name"};
        // A transition whose source has this text is read as coming from any state, so a real
        // state of that name could never be a source on its own.
        if (s.name == AnimatorTransition::kAnyState)
            return Error{who + ": no state may be named " + quoted(s.name)};
        // find_state returns the lowest index, so a repeat finds its predecessor: with the same
        // name at 0 and 2, the check at 2 gets 0 and fails.
        if (find_state(s.name) != static_cast<int>(i))
            return Error{who + ": two states named " + quoted(s.name)};
        // The negated comparison also refuses NaN, and isfinite refuses infinity. Playback divides
        // by this length, so zero must not pass.
        if (!(s.length > 0.0f) || !std::isfinite(s.length)) {
            return Error{who + ": state " + quoted(s.name) + " needs a clip length above 0 seconds"};
        }
        // Zero and negative speeds pass; only NaN and infinity are refused.
        if (!std::isfinite(s.speed)) return Error{who + ": state " + quoted(s.name) + " speed is not finite"};
        if (!s.speed_parameter.empty()) {
            const int p = find_parameter(s.speed_parameter);
            // The p < 0 test must come first: -1 cast to size_t would index far outside the
            // vector.
            if (p < 0 || parameters[static_cast<std::size_t>(p)].type != AnimatorParameterType::Float) {
                return Error{who + ": state " + quoted(s.name) + " speed parameter " +
                             quoted(s.speed_parameter) + " is not a float parameter"};
            }
        }
    }
    // An empty name is accepted because it stands for the first state. A controller with no states
    // and no transitions therefore passes.
    if (!default_state.empty() && find_state(default_state) < 0) {
        return Error{who + ": no default state named " + quoted(default_state)};
    }
    // The loop below would refuse these as well, but with a message about one missing state name.
    if (states.empty() && !transitions.empty()) return Error{who + ": transitions but no states"};

    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        const std::string what =
            who + ": transition " + std::to_string(i) + " (" + quoted(t.from) + " to " + quoted(t.to) + ")";
        const bool any = t.from == AnimatorTransition::kAnyState;
        if (!any && find_state(t.from) < 0) return Error{what + ": no source state of that name"};
        // Any-state text is not accepted as a destination, since no state can bear that name.
        if (find_state(t.to) < 0) return Error{what + ": no destination state of that name"};
        if (any && t.has_exit_time)
            return Error{what + ": a transition from any state cannot wait for an exit time"};
        // An exit time alone is enough; the condition list may then be empty.
        if (t.conditions.empty() && !t.has_exit_time) {
            return Error{what + ": needs a condition or an exit time, or it would be taken every frame"};
        }
        if (!(t.duration >= 0.0f) || !std::isfinite(t.duration))
            return Error{what + ": duration must be 0 or more"};
        if (!(t.exit_time >= 0.0f) || !std::isfinite(t.exit_time))
            return Error{what + ": exit time must be 0 or more"};
        if (!std::isfinite(t.offset)) return Error{what + ": offset is not finite"};
        // Every condition must name an existing parameter of a fitting type, and its threshold
        // must be finite whatever the mode.
        for (const AnimatorCondition& c : t.conditions) {
            const int p = find_parameter(c.parameter);
            if (p < 0) return Error{what + ": no parameter named " + quoted(c.parameter)};
            if (!mode_fits(parameters[static_cast<std::size_t>(p)].type, c.mode)) {
                return Error{what + ": the condition on " + quoted(c.parameter) + " does not fit its type"};
            }
            if (!std::isfinite(c.threshold)) return Error{what + ": threshold is not finite"};
        }
    }
    return {};
}

}  // namespace cv
