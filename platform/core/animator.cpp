/*
 * Runs an animation state machine: it turns parameter values and elapsed time into a current
 * state, and during a blend a next state as well. set_controller comes first; it checks a
 * controller and flattens its names into index tables that the rest of the code works on. Game
 * code then writes parameters into slots, and late_update calls advance, which moves the state
 * times, asks holds whether a transition may fire and lets take start it. State times are counted
 * in cycles of the state, not in seconds, so 1.5 is halfway through the second pass.
 */
#include "platform/core/animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace cv {
namespace {

// The name getters return references, so "no state" needs a string that outlives the call.
const std::string kNoName;

std::string_view type_name(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "a float";
        case AnimatorParameterType::Int:
            return "an integer";
        case AnimatorParameterType::Bool:
            return "a bool";
        case AnimatorParameterType::Trigger:
            return "a trigger";
    }
    return "?";
}

// Whether a point of the series at, at + 1, at + 2, ... lies in [from, to).
bool passes_each_cycle(float from, float to, float at) {
    // Counts the points of the series strictly below x; the interval holds a point when this count
    // grows. With at = 0.9, going from 1.85 to 1.95 raises it from 1 to 2, a hit. Since `to` is
    // left out and `from` is counted in, a point that falls exactly on a step boundary fires once,
    // in the later step.
    const auto before = [at](float x) { return x > at ? std::ceil(x - at) : 0.0f; };
    return before(to) > before(from);
}

}  // namespace

// Builds all tables in locals and stores them only at the end, so a null or invalid controller
// returns an error and leaves the running one untouched. Success resets parameters to their
// defaults and restarts in the default state.
Status Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) return Error{"animator: no controller given"};
    if (Status ok = controller->validate(); !ok) return ok;

    const AnimatorController& c = *controller;
    std::vector<Slot> slots;
    for (const AnimatorParameter& p : c.parameters) {
        // Slots keep the order of c.parameters, so an index from find_parameter is also a slot
        // index. A trigger always starts unset, whatever its default_bool says.
        slots.push_back(Slot{name_id(p.name), p.type, p.default_float, p.default_int,
                             p.type == AnimatorParameterType::Bool && p.default_bool});
    }
    std::vector<int> speed_slots;
    for (const AnimatorState& s : c.states) {
        speed_slots.push_back(s.speed_parameter.empty() ? -1 : c.find_parameter(s.speed_parameter));
    }
    // The conditions of all transitions share one array, and each transition keeps its range in
    // it. If the first has two conditions, its range starts at 0 and the next one's at 2.
    std::vector<Condition> conditions;
    std::vector<Transition> transitions;
    for (const AnimatorTransition& t : c.transitions) {
        Transition r;
        // From here on -1 stands for "any state"; holds and advance test for it with from < 0.
        r.from = t.from == AnimatorTransition::kAnyState ? -1 : c.find_state(t.from);
        r.to = c.find_state(t.to);
        r.first_condition = conditions.size();
        r.condition_count = t.conditions.size();
        r.has_exit_time = t.has_exit_time;
        r.exit_time = t.exit_time;
        r.duration = t.duration;
        r.offset = t.offset;
        r.to_self = t.can_transition_to_self;
        for (const AnimatorCondition& cond : t.conditions) {
            conditions.push_back(Condition{c.find_parameter(cond.parameter), cond.mode, cond.threshold});
        }
        transitions.push_back(r);
    }

    // The reference c stays valid after this move, because controller_ now owns the same object;
    // the default state is looked up through it below.
    controller_ = std::move(controller);
    slots_ = std::move(slots);
    speed_slots_ = std::move(speed_slots);
    conditions_ = std::move(conditions);
    transitions_ = std::move(transitions);
    warned_.clear();
    // A default state that is not found falls back to the first state; -1, with no states at all,
    // makes advance do nothing.
    current_ = c.states.empty() ? -1 : std::max(0, c.find_state(c.default_state));
    next_ = -1;
    time_ = 0.0f;
    return {};
}

// ---------------------------------------------------------------------------------------------
// Parameters

const Animator::Slot* Animator::find_slot(NameId id) const {
    for (const Slot& s : slots_) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

// Remembers the id alone, not the problem: after one warning, a different mistake with the same
// parameter stays quiet until set_controller clears the list.
void Animator::warn_once(NameId id, std::string_view name, std::string_view problem) const {
    if (std::find(warned_.begin(), warned_.end(), id.value) != warned_.end()) return;
    warned_.push_back(id.value);
    if (name.empty()) {
        log::warn("animator on '{}': parameter id {:#010x} {}; ignored", object().name(), id.value, problem);
    } else {
        log::warn("animator on '{}': parameter '{}' {}; ignored", object().name(), name, problem);
    }
}

// Shared by all setters: returns null after a warning when the parameter is missing or of another
// type, and the setter then changes nothing. The pointer goes into slots_, so it must not be kept
// across set_controller.
Animator::Slot* Animator::slot(NameId id, AnimatorParameterType type, std::string_view name) {
    Slot* s = nullptr;
    for (Slot& candidate : slots_) {
        if (candidate.id == id) {
            s = &candidate;
            break;
        }
    }
    if (!s) {
        warn_once(id, name, controller_ ? "does not exist" : "cannot be set: the animator has no controller");
        return nullptr;
    }
    if (s->type != type) {
        warn_once(id, name,
                  "is " + std::string(type_name(s->type)) + ", not " + std::string(type_name(type)));
        return nullptr;
    }
    return s;
}

// The trigger stays set until a transition that tests it is taken or reset_trigger clears it; it
// does not expire at the end of a frame.
void Animator::set_trigger(std::string_view name) {
    if (Slot* s = slot(name_id(name), AnimatorParameterType::Trigger, name)) s->b = true;
}
void Animator::set_trigger(NameId id) {
    if (Slot* s = slot(id, AnimatorParameterType::Trigger, {})) s->b = true;
}
void Animator::reset_trigger(std::string_view name) {
    if (Slot* s = slot(name_id(name), AnimatorParameterType::Trigger, name)) s->b = false;
}
void Animator::reset_trigger(NameId id) {
    if (Slot* s = slot(id, AnimatorParameterType::Trigger, {})) s->b = false;
}
void Animator::set_bool(std::string_view name, bool value) {
    if (Slot* s = slot(name_id(name), AnimatorParameterType::Bool, name)) s->b = value;
}
void Animator::set_bool(NameId id, bool value) {
    if (Slot* s = slot(id, AnimatorParameterType::Bool, {})) s->b = value;
}
void Animator::set_float(std::string_view name, float value) {
    if (Slot* s = slot(name_id(name), AnimatorParameterType::Float, name)) s->f = value;
}
void Animator::set_float(NameId id, float value) {
    if (Slot* s = slot(id, AnimatorParameterType::Float, {})) s->f = value;
}
void Animator::set_integer(std::string_view name, int value) {
    if (Slot* s = slot(name_id(name), AnimatorParameterType::Int, name)) s->i = value;
}
void Animator::set_integer(NameId id, int value) {
    if (Slot* s = slot(id, AnimatorParameterType::Int, {})) s->i = value;
}

// Also reads triggers, without consuming them.
bool Animator::get_bool(std::string_view name) const {
    const Slot* s = find_slot(name_id(name));
    if (s && (s->type == AnimatorParameterType::Bool || s->type == AnimatorParameterType::Trigger))
        return s->b;
    warn_once(name_id(name), name, s ? "is not a bool or trigger" : "does not exist");
    return false;
}
bool Animator::get_bool(NameId id) const {
    const Slot* s = find_slot(id);
    if (s && (s->type == AnimatorParameterType::Bool || s->type == AnimatorParameterType::Trigger))
        return s->b;
    warn_once(id, {}, s ? "is not a bool or trigger" : "does not exist");
    return false;
}
float Animator::get_float(std::string_view name) const {
    const Slot* s = find_slot(name_id(name));
    if (s && s->type == AnimatorParameterType::Float) return s->f;
    warn_once(name_id(name), name, s ? "is not a float" : "does not exist");
    return 0.0f;
}
float Animator::get_float(NameId id) const {
    const Slot* s = find_slot(id);
    if (s && s->type == AnimatorParameterType::Float) return s->f;
    warn_once(id, {}, s ? "is not a float" : "does not exist");
    return 0.0f;
}
int Animator::get_integer(std::string_view name) const {
    const Slot* s = find_slot(name_id(name));
    if (s && s->type == AnimatorParameterType::Int) return s->i;
    warn_once(name_id(name), name, s ? "is not an integer" : "does not exist");
    return 0;
}
int Animator::get_integer(NameId id) const {
    const Slot* s = find_slot(id);
    if (s && s->type == AnimatorParameterType::Int) return s->i;
    warn_once(id, {}, s ? "is not an integer" : "does not exist");
    return 0;
}
bool Animator::has_parameter(std::string_view name) const {
    return find_slot(name_id(name)) != nullptr;
}

// ---------------------------------------------------------------------------------------------
// States

void Animator::play(std::string_view state, float normalized_time) {
    const int index = controller_ ? controller_->find_state(state) : -1;
    if (index < 0) {
        log::warn("animator on '{}': no state named '{}' to play", object().name(), state);
        return;
    }
    current_ = index;
    time_ = std::isfinite(normalized_time) ? normalized_time : 0.0f;
    next_ = -1;
}

const std::string& Animator::current_state_name() const {
    return current_ >= 0 ? controller_->states[static_cast<std::size_t>(current_)].name : kNoName;
}

const std::string& Animator::current_clip_name() const {
    return current_ >= 0 ? controller_->states[static_cast<std::size_t>(current_)].clip : kNoName;
}

const std::string& Animator::next_state_name() const {
    return next_ >= 0 ? controller_->states[static_cast<std::size_t>(next_)].name : kNoName;
}

float Animator::state_rate(int state) const {
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(state)];
    const int speed_slot = speed_slots_[static_cast<std::size_t>(state)];
    const float multiplier = speed_slot >= 0 ? slots_[static_cast<std::size_t>(speed_slot)].f : 1.0f;
    return s.speed * multiplier / s.length;
}

// Tests a transition against the step from from_time to to_time without changing anything. All
// conditions must be met, and a transition with none passes on its exit time alone.
bool Animator::holds(const Transition& t, float from_time, float to_time) const {
    if (t.from < 0 && t.to == current_ && !t.to_self) return false;
    if (t.has_exit_time) {
        const AnimatorState& s = controller_->states[static_cast<std::size_t>(current_)];
        // In a looping state an exit time below 1 comes round every cycle, and the conditions must
        // hold in the very step that crosses it. Otherwise the exit time, once reached, stays
        // reached, so a condition met later can still fire.
        const bool reached = (s.loop && t.exit_time < 1.0f)
                                 ? passes_each_cycle(from_time, to_time, t.exit_time)
                                 : to_time >= t.exit_time;
        if (!reached) return false;
    }
    for (std::size_t k = 0; k < t.condition_count; ++k) {
        const Condition& c = conditions_[t.first_condition + k];
        const Slot& p = slots_[static_cast<std::size_t>(c.slot)];
        const float value = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = p.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = value < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Integers are compared with the rounded threshold: 2.6 matches 3.
                ok = p.i == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                ok = p.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::take(const Transition& t) {
    // Triggers are consumed only here, and only those this transition tests; had holds cleared
    // them, a transition failing on a later condition would lose them.
    for (std::size_t k = 0; k < t.condition_count; ++k) {
        Slot& p = slots_[static_cast<std::size_t>(conditions_[t.first_condition + k].slot)];
        if (p.type == AnimatorParameterType::Trigger) p.b = false;
    }
    if (t.duration <= 0.0f) {
        current_ = t.to;
        time_ = t.offset;
        return;
    }
    // current_ remains the old state until advance finishes the blend; next_ >= 0 is what marks a
    // blend as running.
    next_ = t.to;
    next_time_ = t.offset;
    blend_elapsed_ = 0.0f;
    blend_duration_ = t.duration;
}

void Animator::advance(float dt) {
    if (current_ < 0) return;
    const float step = dt * speed_;
    // Written as a negation so that NaN is rejected along with negative steps. A zero step goes
    // on, so conditions can still fire a transition while time stands still.
    if (!(step >= 0.0f) || !std::isfinite(step)) return;

    // No transition is tested during a blend; triggers set meanwhile wait for the first step after
    // it. Both states run at their own rates, while the blend itself counts plain steps.
    if (next_ >= 0) {
        time_ += step * state_rate(current_);
        next_time_ += step * state_rate(next_);
        blend_elapsed_ += step;
        if (blend_elapsed_ >= blend_duration_) {
            current_ = next_;
            // The next state has been running since the blend began, so its time carries over
            // without a jump.
            time_ = next_time_;
            next_ = -1;
        }
        return;
    }

    const float from_time = time_;
    time_ += step * state_rate(current_);
    // Any-state transitions go before those of the current state, wherever they stand in the list;
    // within each group the first that holds wins. Returning at once limits a step to one
    // transition, and the tables read by holds would no longer fit the old time after take.
    for (const Transition& t : transitions_) {
        if (t.from < 0 && holds(t, from_time, time_)) return take(t);
    }
    for (const Transition& t : transitions_) {
        if (t.from == current_ && holds(t, from_time, time_)) return take(t);
    }
}

void Animator::late_update() {
    const Clock& clock = scene().engine().clock();
    advance(unscaled_ ? clock.unscaled_delta_time : clock.delta_time);
}

}  // namespace cv
