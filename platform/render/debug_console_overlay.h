#pragma once
// DebugConsoleOverlay: the debug console (debug_console.h) drawn with Dear ImGui over the game:
// the recent log lines, a button per registered action and an editor per console variable.
//
// The log view holds the lines written since the console was enabled (LOG_LINES at most).
// F1 opens and closes it, only while the console is enabled (a disabled console stays closed, and
// one disabled while open closes). ImGui starts on the first opening, so a run that never opens
// the console pays nothing for it. While it is open it takes the pointer and keys that ImGui
// wants (over its window), and the game gets the rest.
//
// The SDL2 and OpenGL 3 backends come compiled in Debian's libimgui.a; an OpenGL ES build must
// rebuild the OpenGL 3 backend with IMGUI_IMPL_OPENGL_ES3.
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/render/draw_stats.h"

union SDL_Event;

namespace cv {
class DebugConsole;
}

namespace cv::render {

class Window;

class DebugConsoleOverlay {
public:
    static constexpr std::size_t LOG_LINES = 200;

    DebugConsoleOverlay(DebugConsole& console, Window& window);
    ~DebugConsoleOverlay();
    DebugConsoleOverlay(const DebugConsoleOverlay&) = delete;
    DebugConsoleOverlay& operator=(const DebugConsoleOverlay&) = delete;

    // Opens or closes (F1); a disabled console does not open. Whether it is open afterwards.
    bool toggle();
    [[nodiscard]] bool is_open() const { return open_; }

    // Every SDL event, while open, for ImGui's input.
    void process(const SDL_Event& event);
    // Whether ImGui wants this frame's pointer or keys (then the game must not see them).
    [[nodiscard]] bool wants_pointer() const;
    [[nodiscard]] bool wants_keyboard() const;

    // Keeps the log view's lines; draws the console when open, on framebuffer 0.
    DrawStats draw(int width, int height);

    [[nodiscard]] const std::deque<log::Line>& log_lines() const { return lines_; }

private:
    bool start();
    void take_log_lines();

    DebugConsole* console_;
    Window* window_;
    // Made once the console is enabled: until then log lines nobody reads stay unformatted.
    std::optional<log::Capture> capture_;
    std::deque<log::Line> lines_;
    bool started_ = false;
    bool open_ = false;
};

}  // namespace cv::render
