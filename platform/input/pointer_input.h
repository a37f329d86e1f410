#pragma once
// The primary pointer of the current frame, built at input poll (frame step 1) from the pointer
// sources, and the screen size beside it.
//
// Screen pixels: origin at the top-left corner, x to the right, y down (SDL's convention).
// Headless, the screen is HEADLESS_SCREEN_WIDTH x HEADLESS_SCREEN_HEIGHT (portrait).
//
// Merging the sources (the window's own input and the input script, "the script alongside the
// person's input"): each source has its own pressed state; the pointer is held while any source
// holds it, so a press from either counts.
//  - down: the pointer went from free to held during this frame's events;
//  - up: it went from held to free during this frame's events;
//  - held: it is held once all of this frame's events are applied (true on the press frame too).
//    A press and a release that both arrive within one frame give down = up = true, held = false.
//  - position: while held, the position of the source that holds it (the first to press; when
//    that one lets go while another still holds, the other takes over and the position jumps to
//    it); while free, the latest position any source reported. So hovering the mouse does not
//    disturb a scripted drag. Frames without events keep the last position.
// A source removed while it holds the pointer lets go of it: the next frame reports up unless
// another source still holds.
//
// Game code reads the current frame through cv::pointer() and cv::screen_size(), which also work
// when no PointerInput exists (a pointer that is never pressed, the headless screen).
#include <cstddef>
#include <glm/vec2.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/pointer_source.h"

namespace cv {

inline constexpr float HEADLESS_SCREEN_WIDTH = 1080.0f;
inline constexpr float HEADLESS_SCREEN_HEIGHT = 1920.0f;

struct PointerFrame {
    bool down = false;  // went down this frame
    bool held = false;  // pressed at the end of this frame's events
    bool up = false;    // went up this frame
    glm::vec2 position{0.0f};
};

class PointerInput : public EngineModule {
public:
    // Reads the frame's game time from `clock` (the engine's) to hand it to the sources. The
    // newest PointerInput is the one cv::pointer() reads.
    explicit PointerInput(const Clock& clock);
    ~PointerInput() override;
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    // Sources are polled in the order they were added; the input owns them.
    PointerSource& add_source(std::unique_ptr<PointerSource> source);
    template <typename S, typename... Args>
    S& emplace_source(Args&&... args) {
        return static_cast<S&>(add_source(std::make_unique<S>(std::forward<Args>(args)...)));
    }
    // Drops a source (not from inside a poll). Harmless for a source that is not here.
    void remove_source(const PointerSource& source);
    std::size_t source_count() const { return sources_.size(); }

    const PointerFrame& frame() const { return frame_; }

    glm::vec2 screen_size() const { return screen_size_; }
    // Both sides must be positive and finite; otherwise the size is kept and false returned (a
    // minimised window reports zero, and game code divides by the size).
    bool set_screen_size(glm::vec2 size);

    void poll_input() override;

    // The newest PointerInput alive, or null.
    static PointerInput* current();

private:
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

    struct Entry {
        std::unique_ptr<PointerSource> source;
        bool held = false;
        glm::vec2 position{0.0f};
    };

    void apply(std::size_t index, const PointerEvent& event);
    // Marks the source free; hands the pointer to another holding source if it was the owner.
    void release(std::size_t index);

    const Clock* clock_;
    std::vector<Entry> sources_;
    PointerEvents scratch_;
    PointerFrame frame_;
    std::size_t owner_ = NONE;  // the source that holds the pointer
    glm::vec2 screen_size_{HEADLESS_SCREEN_WIDTH, HEADLESS_SCREEN_HEIGHT};
    PointerInput* previous_ = nullptr;
};

// The primary pointer of the current frame; never pressed when there is no PointerInput.
const PointerFrame& pointer();
// Screen size in pixels; the headless size when there is no PointerInput.
glm::vec2 screen_size();

}  // namespace cv
