/*
 * Plays a parsed input script as a pointer source, turning the events that have come due into
 * presses, moves and releases. Each poll first lets go of a click begun in an earlier one, then
 * plays events from next_ on until it meets one still in the future. Clicks and pauses go through
 * callbacks; if one is not set, the event is logged and skipped, and the script carries on.
 */
#include "platform/input/scripted_pointer_source.h"

#include <cmath>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/printable.h"
#include "platform/input/pointer_input.h"

namespace cv {
namespace {

// A name is the rest of its line, so it can be any length: the error line shows enough to find it.
constexpr std::size_t SHOWN_NAME_BYTES = 64;

}  // namespace

ScriptedPointerSource::ScriptedPointerSource(InputScript script) : script_(std::move(script)) {}

// Uses the screen size at the moment of playing: x 540 on a screen 720 wide becomes 540 * 720 /
// 1080 = 360.
glm::vec2 ScriptedPointerSource::to_screen(glm::vec2 script_position) {
    const glm::vec2 screen = screen_size();
    return {script_position.x * screen.x / HEADLESS_SCREEN_WIDTH,
            script_position.y * screen.y / HEADLESS_SCREEN_HEIGHT};
}

void ScriptedPointerSource::poll(double time, PointerEvents& out) {
    if (release_pending_) release_click(out);
    // A long frame can play several events at once. Stopping at the first future event relies on
    // the times never decreasing.
    while (next_ < script_.events.size() && script_.events[next_].time <= time + TIME_TOLERANCE) {
        // Advance before playing, so a callback that polls again cannot replay the event.
        const ScriptEvent& event = script_.events[next_++];
        play(event, out);
    }
}

void ScriptedPointerSource::release_click(PointerEvents& out) {
    release_pending_ = false;
    if (!held_) return;
    held_ = false;
    out.push_back({PointerEvent::Kind::Up, position_});
}

void ScriptedPointerSource::play(const ScriptEvent& event, PointerEvents& out) {
    switch (event.kind) {
        case ScriptEvent::Kind::Down:
            // The click's release must go out before the new press, or PointerInput would take the
            // second Down of a held source for a mere move.
            if (release_pending_) release_click(out);
            held_ = true;
            position_ = to_screen(event.position);
            out.push_back({PointerEvent::Kind::Down, position_});
            break;
        case ScriptEvent::Kind::Move:
            // If a click is still waiting for its release, the release will happen at this new
            // position.
            position_ = to_screen(event.position);
            out.push_back({PointerEvent::Kind::Move, position_});
            break;
        case ScriptEvent::Kind::Up:
            // This Up also ends a pending click, so the next poll does not release it again.
            release_pending_ = false;
            if (!held_) break;
            held_ = false;
            out.push_back({PointerEvent::Kind::Up, position_});
            break;
        case ScriptEvent::Kind::Click: {
            std::optional<glm::vec2> centre;
            if (resolver_) centre = resolver_(event.element);
            // Leaves before touching any state, so an earlier click still gets its release at the
            // next poll.
            if (!centre || !std::isfinite(centre->x) || !std::isfinite(centre->y)) {
                log::error("input script line {}: no UI element named '{}' to click: click skipped",
                           event.line, printable(event.element, SHOWN_NAME_BYTES));
                break;
            }
            if (release_pending_) release_click(out);
            held_ = true;
            release_pending_ = true;
            // Used as it comes, without to_screen: the resolver has to answer in real screen
            // pixels.
            position_ = *centre;
            out.push_back({PointerEvent::Kind::Down, position_});
            break;
        }
        case ScriptEvent::Kind::Pause:
            if (!pause_switch_) {
                log::error("input script line {}: pause {} ignored: the game has no pause switch", event.line,
                           event.pause ? "on" : "off");
                break;
            }
            pause_switch_(event.pause);
            break;
    }
}

}  // namespace cv
