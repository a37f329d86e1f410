#pragma once
// Animator: runs an AnimatorController (animator_controller.h) on one object: the current state,
// its clip's normalized time, and the parameters that drive the transitions. It keeps state only;
// posing the character from the clip is the drawing pass's business, so the headless game sees
// exactly the same states, clip names and timings as the windowed one.
//
// Each frame, after the late hooks' turn (so that parameters set anywhere in the frame, tweens
// and routines included, count in that frame), advance(dt):
//   - during a blend, both states' times run on and nothing else is checked; when it ends the
//     destination becomes the current state;
//   - otherwise the current state's time runs on by dt × animator speed × state speed ÷ clip
//     length (normalized time keeps counting past 1: 2.5 is halfway through the third loop), then
//     the transitions are checked, any-state ones first, each list in authored order, and the
//     first whose conditions (and exit time) hold is taken; the triggers in its conditions are
//     consumed. At most one transition is taken per frame.
// A trigger stays set until a transition consumes it or reset_trigger clears it.
//
// Parameters are named by text or by a NameId computed once (name_id("Shoot")); neither
// allocates. Naming a parameter the controller does not have, or using the wrong type, writes one
// warning per parameter and animator and changes nothing; getters then return 0 / false.
// Disabling the animator freezes it; it keeps its state and parameters.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/name_id.h"
#include "platform/core/result.h"

namespace cv {

class Animator : public Component {
public:
    Animator() = default;

    // Validates and installs a controller: parameters take their defaults and the default state
    // starts at normalized time 0. A bad controller is refused and the animator keeps what it had.
    Status set_controller(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    void set_trigger(std::string_view name);
    void set_trigger(NameId id);
    void reset_trigger(std::string_view name);
    void reset_trigger(NameId id);
    void set_bool(std::string_view name, bool value);
    void set_bool(NameId id, bool value);
    void set_float(std::string_view name, float value);
    void set_float(NameId id, float value);
    void set_integer(std::string_view name, int value);
    void set_integer(NameId id, int value);
    // A trigger reads as true while it is set.
    bool get_bool(std::string_view name) const;
    bool get_bool(NameId id) const;
    float get_float(std::string_view name) const;
    float get_float(NameId id) const;
    int get_integer(std::string_view name) const;
    int get_integer(NameId id) const;
    bool has_parameter(std::string_view name) const;

    // Jumps to a state at once, ending any blend. An unknown state writes a warning.
    void play(std::string_view state, float normalized_time = 0.0f);

    // Empty text when there is no controller. During a blend these are the source's.
    const std::string& current_state_name() const;
    const std::string& current_clip_name() const;
    float current_normalized_time() const { return time_; }
    bool is_in_transition() const { return next_ >= 0; }
    // The blend's destination, or empty text.
    const std::string& next_state_name() const;

    // Multiplies every state's speed; 0 pauses.
    float speed() const { return speed_; }
    void set_speed(float speed) { speed_ = speed; }
    // Run on unscaled time (menus that animate while the game is paused).
    bool use_unscaled_time() const { return unscaled_; }
    void set_use_unscaled_time(bool unscaled) { unscaled_ = unscaled; }

    // One step of dt seconds; the frame calls this, tests may too.
    void advance(float dt);

protected:
    void late_update() override;

private:
    struct Slot {
        NameId id;
        AnimatorParameterType type = AnimatorParameterType::Trigger;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Condition {
        int slot = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::size_t first_condition = 0;
        std::size_t condition_count = 0;
        bool has_exit_time = false;
        float exit_time = 1.0f;
        float duration = 0.0f;
        float offset = 0.0f;
        bool to_self = false;
    };

    Slot* slot(NameId id, AnimatorParameterType type, std::string_view name);
    const Slot* find_slot(NameId id) const;
    void warn_once(NameId id, std::string_view name, std::string_view problem) const;
    float state_rate(int state) const;
    bool holds(const Transition& t, float from_time, float to_time) const;
    void take(const Transition& t);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Slot> slots_;
    std::vector<Condition> conditions_;
    std::vector<Transition> transitions_;
    std::vector<int> speed_slots_;  // per state: its speed parameter's slot, or -1
    mutable std::vector<std::uint32_t> warned_;
    int current_ = -1;
    int next_ = -1;  // blend destination, -1 when not blending
    float time_ = 0.0f;
    float next_time_ = 0.0f;
    float blend_elapsed_ = 0.0f;
    float blend_duration_ = 0.0f;
    float speed_ = 1.0f;
    bool unscaled_ = false;
};

}  // namespace cv
