#pragma once
// Plays an input script as a pointer source.
//
// An event applies in the first frame whose game time reaches its TIME (within TIME_TOLERANCE,
// since frame times are sums of 1/60 that land a hair either side of round numbers). Several
// events due in one frame apply in the order written, so a `down` and an `up` within one frame
// make a press and a release in that frame.
//
// A script's X and Y are pixels of the headless screen (HEADLESS_SCREEN_WIDTH x
// HEADLESS_SCREEN_HEIGHT) whatever the screen's real size: one script plays the same in any window,
// each axis scaled to the screen of the frame it plays in.
//
// `click NAME` asks the element resolver for the centre of the UI element NAME, presses there in
// its frame and releases on the next frame. A `down` or another click due before that release
// releases the click first. A name the resolver does not know (or no resolver) gives an error line
// and the click is skipped. `pause on|off` calls the pause switch during the poll of its frame; with
// no switch set it gives an error line.
#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

#include "platform/input/input_script.h"
#include "platform/input/pointer_source.h"

namespace cv {

class ScriptedPointerSource : public PointerSource {
public:
    static constexpr double TIME_TOLERANCE = 1e-6;

    // Screen position of the centre of the UI element with this name, if there is one.
    using ElementResolver = std::function<std::optional<glm::vec2>(std::string_view name)>;
    // The game's pause switch: true pauses.
    using PauseSwitch = std::function<void(bool paused)>;

    explicit ScriptedPointerSource(InputScript script);

    void set_element_resolver(ElementResolver resolver) { resolver_ = std::move(resolver); }
    void set_pause_switch(PauseSwitch pause_switch) { pause_switch_ = std::move(pause_switch); }

    void poll(double time, PointerEvents& out) override;

    // Every event has been played and no click waits for its release.
    bool finished() const { return next_ == script_.events.size() && !release_pending_; }
    std::size_t played() const { return next_; }

private:
    void play(const ScriptEvent& event, PointerEvents& out);
    void release_click(PointerEvents& out);
    static glm::vec2 to_screen(glm::vec2 script_position);

    InputScript script_;
    ElementResolver resolver_;
    PauseSwitch pause_switch_;
    std::size_t next_ = 0;
    bool held_ = false;
    bool release_pending_ = false;  // a click waits for its release
    glm::vec2 position_{0.0f};
};

}  // namespace cv
