#pragma once
// AnimatorController: the authored state machine an Animator runs (the data asset; see animator.h
// for how it runs). Plain records, so that a template can write one out in a few lines:
//
//     cv::AnimatorController c;
//     c.parameters = {cv::AnimatorParameter::trigger("Shoot"), cv::AnimatorParameter::trigger("Idle")};
//     c.states = {{.name = "Idle", .clip = "Idle", .length = 2.0f},
//                 {.name = "Shoot", .clip = "Basket", .length = 0.8f, .loop = false}};
//     c.transitions = {{.from = cv::AnimatorTransition::kAnyState, .to = "Shoot", .conditions = {{"Shoot"}}},
//                      {.from = "Shoot", .to = "Idle", .conditions = {{"Idle"}}}};
//
// validate() says what is wrong with one, naming the state, transition or parameter.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace cv {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float default_float = 0.0f;
    int default_int = 0;
    bool default_bool = false;

    static AnimatorParameter trigger(std::string name);
    static AnimatorParameter boolean(std::string name, bool value = false);
    static AnimatorParameter floating(std::string name, float value = 0.0f);
    static AnimatorParameter integer(std::string name, int value = 0);
};

struct AnimatorState {
    std::string name;
    std::string clip;     // the name of the clip the state plays
    float length = 1.0f;  // seconds of the clip at speed 1
    bool loop = true;
    float speed = 1.0f;
    // A float parameter that multiplies the speed; empty for none.
    std::string speed_parameter;
};

// If / IfNot: a bool is true / false, or a trigger is set (If only).
// Greater / Less: a float or int against the threshold. Equals / NotEqual: an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr char kAnyState[] = "Any State";

    // A state's name, or kAnyState: checked from every state, before the current state's own.
    std::string from;
    std::string to;
    // All must hold. Triggers among them are consumed when the transition is taken.
    std::vector<AnimatorCondition> conditions;
    // Taken only once the source state's normalized time reaches exit_time (for a looping state
    // with exit_time below 1, each time a cycle passes that point). Not for kAnyState.
    bool has_exit_time = false;
    float exit_time = 1.0f;
    // Seconds the blend lasts; the source stays the current state until it ends. 0 switches at once.
    float duration = 0.0f;
    // Normalized time the destination starts at.
    float offset = 0.0f;
    // kAnyState transitions skip the state they lead to unless this is set.
    bool can_transition_to_self = false;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    // Empty: the first state.
    std::string default_state;
    // Checked in this order; the first whose conditions hold is taken.
    std::vector<AnimatorTransition> transitions;

    [[nodiscard]] Status validate() const;
    // Index into states, or -1.
    int find_state(std::string_view state) const;
    int find_parameter(std::string_view parameter) const;
};

}  // namespace cv
