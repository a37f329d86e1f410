/*
 * Opens an SDL window with a GL context and turns SDL's event queue into WindowEvents. Control
 * starts in open(), which brings up SDL video, states the wanted context, creates the window and
 * then the context, and hands the caller a unique_ptr whose destructor takes these down in
 * reverse. After that poll() drains the queue, scaling pointer positions to drawable pixels on the
 * way, and swap() presents what was drawn.
 */
#include "platform/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/log.h"

namespace cv::render {

namespace {

// Keys without a case of their own become Other instead of being dropped, so poll() still reports
// that something was pressed.
WindowEvent::Key key_of(SDL_Keycode code) {
    switch (code) {
        case SDLK_SPACE:
            return WindowEvent::Key::Space;
        case SDLK_ESCAPE:
            return WindowEvent::Key::Escape;
        case SDLK_F1:
            return WindowEvent::Key::F1;
        default:
            return WindowEvent::Key::Other;
    }
}

// glGetString returns null when it fails, for instance with no current context, and building a
// std::string from null is undefined; hence the "?".
const char* gl_string(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "?";
}

}  // namespace

Result<std::unique_ptr<Window>> Window::open(const WindowOptions& options) {
    // Checked before SDL is started, so this failure has nothing to shut down.
    if (options.width <= 0 || options.height <= 0) {
        return Error{"window size must be positive, not " + std::to_string(options.width) + " x " +
                     std::to_string(options.height)};
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return Error{std::string("cannot start SDL video: ") + SDL_GetError()};
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Window> w(new Window());
    const char* driver = SDL_GetCurrentVideoDriver();
    w->video_driver_ = driver ? driver : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER unset or empty and SDL settling on "offscreen", this is true; with
    // SDL_VIDEODRIVER=offscreen the user asked for it, so it is false.
    w->invisible_ = (w->video_driver_ == "offscreen" || w->video_driver_ == "dummy") && !(asked && *asked);

#ifdef CV_RENDER_GLES
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    // SDL reads these attributes while creating the window and context, so they must be set before
    // SDL_CreateWindow. The depth and stencil bits are minimums; the driver may give more.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Error{"cannot open the window: " + why};
    }
    // Narrower than a phone stops being a phone layout; the canvases still scale.
    SDL_SetWindowMinimumSize(w->window_, 180, 320);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        // ~Window closes the window and SDL.
        return Error{std::string("cannot create the GL context: ") + SDL_GetError()};
    }
    // The swap interval and the glGetString calls below act on the current context, so this comes
    // first.
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // A refused swap interval is not an error: the window still works, and it is logged only when
    // vsync was asked for.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
        log::info("window: no vertical sync ({}); frames are not paced by the display", SDL_GetError());
    }
    w->gl_description_ = std::string(gl_string(GL_VERSION)) + " on " + gl_string(GL_RENDERER);
    log::info("window: {} x {}, {}", options.width, options.height, w->gl_description_);
    return w;
}

// The context goes before the window it was made for. It is null when its creation failed in
// open().
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::window_size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// For a 540 x 960 window with a 1080 x 1920 drawable, (100, 50) becomes (200, 100). A window
// without area would divide by zero, so the position is then returned unscaled.
glm::vec2 Window::to_drawable(float x, float y) const {
    const glm::ivec2 units = window_size();
    const glm::ivec2 pixels = drawable_size();
    if (units.x <= 0 || units.y <= 0) return {x, y};
    return {x * static_cast<float>(pixels.x) / static_cast<float>(units.x),
            y * static_cast<float>(pixels.y) / static_cast<float>(units.y)};
}

void Window::poll(std::vector<WindowEvent>& out) {
    using Kind = WindowEvent::Kind;
    SDL_Event e;
    // Inside the switch, `break` leads to the push below, while `continue` drops the event and
    // takes the next. Each event starts from a fresh WindowEvent, so fields its kind does not use
    // keep their defaults.
    while (SDL_PollEvent(&e)) {
        if (raw_hook_) raw_hook_(e);
        WindowEvent w;
        switch (e.type) {
            case SDL_QUIT:
                w.kind = Kind::Quit;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    w.kind = Kind::Resized;
                    // Asked from the window because the event itself carries window units, not
                    // drawable pixels.
                    w.size = drawable_size();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    w.kind = Kind::FocusLost;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    w.kind = Kind::FocusGained;
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    // SDL also sends SDL_QUIT when the last window is closed, so one close can
                    // give two Quit events.
                    w.kind = Kind::Quit;
                } else {
                    continue;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat) continue;
                w.kind = e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
                w.key = key_of(e.key.keysym.sym);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) continue;
                w.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp;
                w.position = to_drawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                // Sent whether or not the button is held, so a move alone does not mean a drag.
                w.kind = Kind::MouseMove;
                w.position = to_drawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) continue;
                w.kind = e.type == SDL_FINGERDOWN ? Kind::FingerDown
                         : e.type == SDL_FINGERUP ? Kind::FingerUp
                                                  : Kind::FingerMove;
                const glm::ivec2 pixels = drawable_size();
                // SDL gives finger positions as fractions of the window, so they skip
                // to_drawable(): (0.5, 0.25) on a 1080 x 1920 drawable is (540, 480).
                w.position = {e.tfinger.x * static_cast<float>(pixels.x),
                              e.tfinger.y * static_cast<float>(pixels.y)};
                w.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
                break;
            }
            default:
                continue;
        }
        out.push_back(w);
    }
}

// With a swap interval of 1 this may block until the display refreshes, which then paces the
// calling loop.
void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace cv::render
