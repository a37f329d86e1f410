#pragma once
// Window: the game's SDL2 window with its GL context, and its events in the game's own terms.
//
// Portrait and resizable, 540 x 960 by default (a phone held upright at half its pixels). The
// context is OpenGL 3.3 core on desktop (Mesa gives 4.5 core on llvmpipe); a CV_RENDER_GLES build
// asks for OpenGL ES 3.0 instead, and the shaders differ only in their version line
// (gl_program.h). GL functions come through libepoxy, which needs no init call.
//
// Events: poll() turns SDL's events into WindowEvents. Pointer positions are drawable pixels
// (what GL draws to and what the pointer input calls screen pixels), so on a high-density display
// a mouse position in window units is scaled up. Mouse events that SDL makes from touches, and
// touch events it makes from the mouse, are dropped: each device is reported once. Auto-repeated
// key presses are dropped.
//
// A raw-event hook sees every SDL event before it is translated (the debug console's ImGui
// backend needs them).
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/result.h"

union SDL_Event;
struct SDL_Window;

namespace cv::render {

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Courtvale";
    // Wait for the display's refresh at swap. Off for measuring and for screenshots under Xvfb.
    bool vsync = true;
};

struct WindowEvent {
    enum class Kind : std::uint8_t {
        Quit,     // the window was closed
        Resized,  // size: the new drawable size
        FocusLost,
        FocusGained,
        KeyDown,     // key
        KeyUp,       // key
        MouseDown,   // left button; position
        MouseMove,   // position
        MouseUp,     // left button; position
        FingerDown,  // finger, position
        FingerMove,
        FingerUp,
    };
    enum class Key : std::uint8_t { Other, Space, Escape, F1 };

    Kind kind = Kind::Quit;
    Key key = Key::Other;
    glm::vec2 position{0.0f};
    glm::ivec2 size{0};
    std::int64_t finger = 0;
};

class Window {
public:
    // Opens the window and makes its context current. Fails with SDL's reason (no display, no GL
    // of the needed version).
    [[nodiscard]] static Result<std::unique_ptr<Window>> open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Pixels GL draws to; the pointer's screen size.
    [[nodiscard]] glm::ivec2 drawable_size() const;
    // Size in window units (equal to the drawable size but on high-density displays).
    [[nodiscard]] glm::ivec2 window_size() const;

    // Appends the events that arrived since the last poll. `out` is the caller's, reused from
    // frame to frame, so polling allocates nothing once warm.
    void poll(std::vector<WindowEvent>& out);
    void swap();

    using RawEventHook = std::function<void(const SDL_Event&)>;
    void set_raw_event_hook(RawEventHook hook) { raw_hook_ = std::move(hook); }

    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6" and the like, for the log.
    [[nodiscard]] const std::string& gl_description() const { return gl_description_; }
    // SDL's video driver ("x11", "wayland"; "offscreen" or "dummy" when there is no display).
    [[nodiscard]] const std::string& video_driver() const { return video_driver_; }
    // Nothing it draws is ever shown: SDL fell back to a driver without a display, and the user's
    // SDL_VIDEODRIVER did not ask for it.
    [[nodiscard]] bool invisible() const { return invisible_; }
    [[nodiscard]] SDL_Window* sdl_window() const { return window_; }
    [[nodiscard]] void* gl_context() const { return context_; }

private:
    Window() = default;
    [[nodiscard]] glm::vec2 to_drawable(float x, float y) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    RawEventHook raw_hook_;
    std::string gl_description_;
    std::string video_driver_;
    bool invisible_ = false;
};

}  // namespace cv::render
