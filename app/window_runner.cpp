/*
 * Opens the window, then runs either the game or a bare clear-and-swap loop in it. RunWindowed
 * checks the options, opens the window and hands a WindowDriver to RunGame, which works through
 * the FrameDriver interface. The driver's loop turns window events into pointer, pause and console
 * actions, then runs one engine frame, whose DrawStep calls back into the driver to draw.
 * Screenshots are read between that drawing and the swap. Faults during the loop are remembered in
 * the driver and become the exit status once the game has ended.
 */
#include "app/window_runner.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "app/frame_stats.h"
#include "content/shapes/Shapes.h"
#include "game/game_flow/GameManager.h"
#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/pointer_input.h"
#include "platform/input/window_pointer_source.h"
#include "platform/render/ad_placeholder.h"
#include "platform/render/debug_console.h"
#include "platform/render/debug_console_overlay.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui_renderer.h"
#include "platform/render/window.h"
#include "platform/render/window_overlay.h"
#include "platform/sdk/ad_network.h"

namespace {

using WallClock = std::chrono::steady_clock;
using cv::render::WindowEvent;

double MsBetween(WallClock::time_point from, WallClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Frames a run is expected to need, so the figures' buffer is reserved once: a generous rate for
// the run's length (an empty window under Xvfb draws several hundred frames a second).
std::size_t ExpectedFrames(const WindowRunOptions& options) {
    // A run of 10 seconds reserves 10000 frames, and one with no set end counts as 600 seconds, so
    // 600000. The clamp keeps very short runs at 1024 and stops growth at 4 million, reached at
    // 4000 seconds.
    constexpr double RATE = 1000.0;
    const double seconds = options.seconds.value_or(600.0);
    return static_cast<std::size_t>(std::clamp(seconds * RATE, 1024.0, 4.0e6));
}

// Screenshots by time; the earliest first.
std::vector<ScreenshotRequest> Sorted(std::vector<ScreenshotRequest> shots) {
    // TakeScreenshots walks the list with a single index, so it must be in ascending order. The
    // stable sort leaves requests for the same time in the order given.
    std::stable_sort(shots.begin(), shots.end(), [](const ScreenshotRequest& a, const ScreenshotRequest& b) {
        return a.seconds < b.seconds;
    });
    return shots;
}

// Connects one window to one engine run. It keeps references to the window, options and error
// stream, so all three must outlive it. The order of use is Init, then before_scene and run from
// RunGame, then Failed and Stats.
class WindowDriver : public FrameDriver {
public:
    WindowDriver(cv::render::Window& window, const WindowRunOptions& options, std::ostream& err)
        : window_(window),
          options_(options),
          err_(err),
          console_(cv::debug_console(), window),
          stats_(options.frameStats ? ExpectedFrames(options) : 0),
          shots_(Sorted(options.screenshots)) {
        events_.reserve(64);
        // The hook captures this, so the destructor has to clear it before the window can call
        // into a dead driver.
        window_.set_raw_event_hook([this](const SDL_Event& e) { console_.process(e); });
    }
    ~WindowDriver() override { window_.set_raw_event_hook(nullptr); }

    // Must return true before the driver goes to RunGame. Each renderer's failure is reported on
    // its own and stops the start there.
    [[nodiscard]] bool Init() {
        // The game's shapes, before the scene renderer uploads what the library holds.
        shapes::RegisterAll();
        if (const cv::Status started = scene_.init(); !started) {
            err_ << "courtvale: the scene renderer did not start: " << started.error() << "\n";
            return false;
        }
        if (const cv::Status started = ui_.init(); !started) {
            err_ << "courtvale: the UI renderer did not start: " << started.error() << "\n";
            return false;
        }
        if (const cv::Status started = overlay_.init(); !started) {
            err_ << "courtvale: the overlay renderer did not start: " << started.error() << "\n";
            return false;
        }
        return true;
    }

    cv::AudioMode audio_mode() const override { return cv::AudioMode::Device; }

    // Finds the modules the event handling feeds. Both may be null, and later uses check for that.
    // Mouse, touch and space bar each get a source of their own, so that releasing one does not
    // end a press held by another. The sources are borrowed, not owned.
    void before_scene(cv::Engine& engine) override {
        pointer_ = engine.module<cv::PointerInput>();
        audio_ = engine.module<cv::AudioDevice>();
        screen_ = glm::vec2(window_.drawable_size());
        if (!pointer_) return;
        pointer_->set_screen_size(screen_);
        mouse_ = &pointer_->emplace_source<cv::WindowPointerSource>();
        touch_ = &pointer_->emplace_source<cv::WindowPointerSource>();
        key_ = &pointer_->emplace_source<cv::WindowPointerSource>();
    }

    // Runs until the window is closed or the set time is reached, and returns the number of frames
    // run. A quit seen in the events ends the loop before another frame is started.
    std::uint64_t run(cv::Engine& engine) override {
        engine.add_module<DrawStep>(*this, engine);
        std::uint64_t frames = 0;
        auto previous = WallClock::now();
        // The first frame has no earlier one to measure from, so without a fixed step it advances
        // 1/60 s.
        double dt = options_.frameDt.value_or(1.0 / 60.0);
        while (!quit_) {
            const auto started = WallClock::now();
            // Measured from the start of one frame to the start of the next, so event handling,
            // drawing, screenshots and the swap all count towards the next step.
            if (frames > 0 && !options_.frameDt) dt = MsBetween(previous, started) / 1000.0;
            previous = started;

            HandleEvents();
            if (quit_) break;

            frameDt_ = dt;
            engine.frame(dt);  // its last step draws into the back buffer (DrawStep)
            ++frames;
            const double time = engine.clock().time;
            // The slack absorbs rounding: ten steps of 0.1 can add up to 0.9999999999999999, which
            // must still count as reaching 1.0 and not cost an extra frame.
            const bool last = options_.seconds && engine.time_after_last_frame() >= *options_.seconds - 1e-9;
            // The last frame also shows the run's end: a screenshot at --seconds is of it.
            TakeScreenshots(last ? engine.time_after_last_frame() : time);
            // The back buffer's content is undefined after a swap, so screenshots must be read by
            // now.
            window_.swap();

            if (options_.frameStats) {
                // The wall time is taken after the swap, so it includes any wait for vsync and the
                // writing of a screenshot due in this frame.
                stats_.Add(GameFrameSample(time, engine.last_frame_times(),
                                           MsBetween(started, WallClock::now()), drawn_.draw_calls,
                                           drawn_.triangles));
            }
            if (options_.afterFrame) options_.afterFrame(frames, time);
            if (last) break;
        }
        // Screenshots the run never reached (the window was closed first) are a fault: a test
        // waits for them.
        for (; nextShot_ < shots_.size(); ++nextShot_) {
            err_ << "courtvale: the run ended at " << engine.time_after_last_frame()
                 << " s, before the screenshot at " << shots_[nextShot_].seconds << " s\n";
            failed_ = true;
        }
        // The pointer sources belong to the pointer input, which the engine drops after this.
        mouse_ = touch_ = key_ = nullptr;
        // Cleared so that nothing in the driver, which lives on after the engine, can reach a
        // module that is gone.
        pointer_ = nullptr;
        audio_ = nullptr;
        return frames;
    }

    // True if a screenshot could not be written or was never reached. RunWindowed turns it into
    // exit status 1 when the game itself ended with 0.
    [[nodiscard]] bool Failed() const { return failed_; }
    [[nodiscard]] const FrameStats& Stats() const { return stats_; }

private:
    // The window's drawing as the engine's draw step, the last of its frame, so that the frame's
    // draw time is the engine's. The driver outlives the engine that owns this.
    class DrawStep : public cv::EngineModule {
    public:
        DrawStep(WindowDriver& driver, cv::Engine& engine) : driver_(driver), engine_(engine) {}
        void draw() override { driver_.DrawFrame(engine_); }

    private:
        WindowDriver& driver_;
        cv::Engine& engine_;
    };

    // Before a GameManager exists the game counts as not paused.
    static bool Paused() { return GameManager::Instance && GameManager::Instance->IsGamePaused; }

    // Game and sound are switched together here, so use this and not PauseGame alone, or the two
    // would disagree.
    void SetPaused(bool on) {
        if (GameManager::Instance) GameManager::Instance->PauseGame(on);
        if (audio_) audio_->set_paused(on);
    }

    // The pause screen says a tap resumes: the tap that does it is the game's no further.
    bool ResumedByPress() {
        // While the console wants the pointer, the press belongs to the console and the game stays
        // paused.
        if (!Paused() || console_.wants_pointer()) return false;
        SetPaused(false);
        pausedByFocus_ = false;
        return true;
    }

    // Drops whatever is held, including a press on the advertisement, without treating it as a
    // release.
    void CancelPointers() {
        if (mouse_) mouse_->cancel();
        if (touch_) touch_->cancel();
        if (key_) key_->cancel();
        ad_.cancel();
    }

    // In a 540 by 960 window this is (270, 576). It is worked out from the current size at each
    // call, so it follows a resize.
    [[nodiscard]] glm::vec2 HoldPoint() const { return {screen_.x * HOLD_POINT_X, screen_.y * HOLD_POINT_Y}; }

    // Handles the events in the order they arrived, before the engine's frame, so that the frame
    // sees all of them. A Quit does not stop the pass; run checks for it afterwards.
    void HandleEvents() {
        events_.clear();
        window_.poll(events_);
        for (const WindowEvent& e : events_) {
            switch (e.kind) {
                case WindowEvent::Kind::Quit:
                    quit_ = true;
                    break;
                case WindowEvent::Kind::Resized:
                    // screen_ changes only when the pointer input returns true for the new size,
                    // so the hold point and the advertisement are laid out for the size the
                    // pointer input took.
                    if (pointer_ && pointer_->set_screen_size(glm::vec2(e.size))) screen_ = glm::vec2(e.size);
                    break;
                case WindowEvent::Kind::FocusGained:
                    hadFocus_ = true;
                    // Only a pause that the focus loss made is lifted. If Escape had paused the
                    // game first, FocusLost left the flag false and the game stays paused here.
                    if (pausedByFocus_) SetPaused(false);
                    pausedByFocus_ = false;
                    break;
                case WindowEvent::Kind::FocusLost:
                    // A held pointer's release would never arrive.
                    CancelPointers();
                    // Without a window manager (Xvfb) focus may never come; only a real loss pauses.
                    if (hadFocus_ && !Paused()) {
                        SetPaused(true);
                        pausedByFocus_ = true;
                    }
                    break;
                case WindowEvent::Kind::KeyDown:
                    KeyDown(e.key);
                    break;
                case WindowEvent::Kind::KeyUp:
                    // Unlike the press, the release is not held back by the console or an
                    // advertisement: one that opened while space was down would otherwise leave
                    // the hold stuck.
                    if (e.key == WindowEvent::Key::Space && key_) key_->release(HoldPoint());
                    break;
                case WindowEvent::Kind::MouseDown:
                    if (ResumedByPress()) break;
                    // The press is offered in turn: the console first, then the advertisement, and
                    // the game only if neither takes it. The order of the conditions matters,
                    // since ad_.press acts on the press as well as answering.
                    if (!console_.wants_pointer() && !ad_.press(e.position, cv::sdk::ad_network()) && mouse_)
                        mouse_->press(e.position);
                    break;
                case WindowEvent::Kind::MouseMove:
                    if (mouse_) mouse_->move(e.position);
                    break;
                case WindowEvent::Kind::MouseUp:
                    // Both are told of the release whichever took the press, so neither is left
                    // holding one.
                    ad_.release(e.position, cv::sdk::ad_network());
                    if (mouse_) mouse_->release(e.position);
                    break;
                case WindowEvent::Kind::FingerDown:
                    if (ResumedByPress()) break;
                    // The same order as for the mouse, but the finger's id goes along so that
                    // several fingers can be told apart.
                    if (!console_.wants_pointer() && !ad_.press(e.position, cv::sdk::ad_network()) &&
                        touch_) {
                        touch_->finger_down(e.finger, e.position);
                    }
                    break;
                case WindowEvent::Kind::FingerMove:
                    if (touch_) touch_->finger_move(e.finger, e.position);
                    break;
                case WindowEvent::Kind::FingerUp:
                    ad_.release(e.position, cv::sdk::ad_network());
                    if (touch_) touch_->finger_up(e.finger, e.position);
                    break;
            }
        }
    }

    void KeyDown(WindowEvent::Key key) {
        switch (key) {
            case WindowEvent::Key::F1:
                console_.toggle();
                break;
            case WindowEvent::Key::Escape:
                // With the console open, Escape closes it and leaves the pause alone; a second
                // Escape then reaches the game.
                if (console_.is_open()) {
                    console_.toggle();
                } else {
                    SetPaused(!Paused());
                    // The pause is now the player's own choice, so regaining focus must not undo
                    // it.
                    pausedByFocus_ = false;
                }
                break;
            case WindowEvent::Key::Space:
                // Space does nothing while it is being typed into the console or while a
                // full-screen advertisement covers the game.
                if (console_.wants_keyboard() || ad_.full_screen_visible() || !key_) break;
                key_->press(HoldPoint());
                break;
            case WindowEvent::Key::Other:
                break;
        }
    }

    // The placeholder's countdown runs on the frame's own dt, after the game's update has shown or
    // closed an advertisement, and before it is drawn.
    void DrawFrame(cv::Engine& engine) {
        ad_.update(cv::sdk::ad_network(), screen_, frameDt_);
        drawn_ = Draw(engine);
    }

    // Draws from back to front: scene, UI, advertisement, console. Each covers the ones before it,
    // so changing the order changes what is visible. The returned figures are the sum of all four.
    cv::render::DrawStats Draw(cv::Engine& engine) {
        const glm::ivec2 size = window_.drawable_size();
        cv::render::DrawStats stats = scene_.draw(engine.scene(), size.x, size.y);
        stats += ui_.draw(engine.scene(), size.x, size.y);
        quads_.clear();
        ad_.build(quads_);
        stats += overlay_.draw(quads_, size.x, size.y);
        stats += console_.draw(size.x, size.y);
        return stats;
    }

    // Takes every request that is due, not just one: with requests at 1.0 and 1.02 and frames at
    // 0.98 and 1.03, both files show the frame at 1.03. The 1e-6 lets a time of 0.9999995 count as
    // 1.0.
    void TakeScreenshots(double time) {
        while (nextShot_ < shots_.size() && time + 1e-6 >= shots_[nextShot_].seconds) {
            const glm::ivec2 size = window_.drawable_size();
            const cv::Status written = WritePng(ReadBackBuffer(size.x, size.y), shots_[nextShot_].file);
            if (!written) {
                err_ << "courtvale: " << written.error() << "\n";
                failed_ = true;
            } else {
                cv::log::info("screenshot at {:.3f} s: {}", time, shots_[nextShot_].file.string());
            }
            // Moves on after a failed write too, so it is neither tried again in the next frame
            // nor reported at the end as never reached.
            ++nextShot_;
        }
    }

    cv::render::Window& window_;
    const WindowRunOptions& options_;
    std::ostream& err_;
    cv::render::SceneRenderer scene_;
    cv::render::UiRenderer ui_;
    cv::render::OverlayRenderer overlay_;
    // Kept between frames and cleared before each use.
    cv::render::OverlayQuads quads_;
    cv::render::AdPlaceholder ad_;
    cv::render::DebugConsoleOverlay console_;
    FrameStats stats_;
    std::vector<ScreenshotRequest> shots_;
    // Requests before this index have been dealt with, written or not; those left when the loop
    // ends were never reached.
    std::size_t nextShot_ = 0;
    std::vector<WindowEvent> events_;
    double frameDt_ = 0.0;         // the dt of the frame being run
    cv::render::DrawStats drawn_;  // what the last frame's draw step submitted

    cv::PointerInput* pointer_ = nullptr;
    cv::AudioDevice* audio_ = nullptr;
    cv::WindowPointerSource* mouse_ = nullptr;
    cv::WindowPointerSource* touch_ = nullptr;
    cv::WindowPointerSource* key_ = nullptr;
    glm::vec2 screen_{540.0f, 960.0f};
    bool quit_ = false;
    // Stays true after the first FocusGained, and lets FocusLost pause the game.
    bool hadFocus_ = false;
    // True only from a pause made by FocusLost until focus, a press or Escape ends it.
    bool pausedByFocus_ = false;
    bool failed_ = false;
};

// Clear and swap only: what the window costs with nothing in it.
int RunEmptyWindow(cv::render::Window& window, const WindowRunOptions& options, std::ostream& err) {
    // A size of 0 when no figures are wanted, so no buffer is set aside for them.
    FrameStats stats(options.frameStats ? ExpectedFrames(options) : 0);
    std::vector<WindowEvent> events;
    events.reserve(64);
    const auto begun = WallClock::now();
    std::uint64_t frames = 0;
    bool quit = false;
    while (!quit) {
        const auto started = WallClock::now();
        events.clear();
        window.poll(events);
        for (const WindowEvent& e : events) quit = quit || e.kind == WindowEvent::Kind::Quit;
        if (quit) break;
        const double time = MsBetween(begun, started) / 1000.0;
        const glm::ivec2 size = window.drawable_size();
        // Times the issuing of the GL calls alone; the GPU may carry them out later, and that wait
        // can show up in the swap.
        const auto drawStarted = WallClock::now();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const auto drawEnded = WallClock::now();
        window.swap();
        ++frames;
        if (options.frameStats) {
            stats.Add(FrameSample{time, 0.0f, 0.0f, static_cast<float>(MsBetween(drawStarted, drawEnded)),
                                  static_cast<float>(MsBetween(started, WallClock::now())), 0, 0});
        }
        if (options.afterFrame) options.afterFrame(frames, time);
        // Checked after the swap, so even a length of 0 seconds shows one frame.
        if (options.seconds && MsBetween(begun, WallClock::now()) / 1000.0 >= *options.seconds) break;
    }
    if (options.frameStats) {
        const glm::ivec2 size = window.drawable_size();
        const cv::Status written =
            stats.Write(*options.frameStats, "empty", size.x, size.y, window.gl_description());
        if (!written) {
            err << "courtvale: " << written.error() << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace

// All the options are checked before the window opens, so bad ones give 2 without anything
// appearing on screen.
int RunWindowed(const RunOptions& run, const WindowRunOptions& options, std::ostream& out,
                std::ostream& err) {
    constexpr int MAX_SIDE = 8192;
    if (options.width <= 0 || options.height <= 0 || options.width > MAX_SIDE || options.height > MAX_SIDE) {
        err << "courtvale: --window-size must be two whole numbers from 1 to " << MAX_SIDE << "\n";
        return 2;
    }
    // The isfinite test is needed because NaN is neither below 0 nor above the limit and would
    // pass both comparisons.
    if (options.seconds &&
        (!std::isfinite(*options.seconds) || *options.seconds < 0.0 || *options.seconds > 1e7)) {
        err << "courtvale: --seconds must be a number of seconds from 0 to 10000000\n";
        return 2;
    }
    if (options.frameDt &&
        (!std::isfinite(*options.frameDt) || *options.frameDt <= 0.0 || *options.frameDt > 1.0)) {
        err << "courtvale: --frame-dt must be a number of seconds above 0 and at most 1\n";
        return 2;
    }
    // Without --seconds the run has no known end, so any time is accepted here; one the run never
    // reaches is reported when it ends.
    for (const ScreenshotRequest& shot : options.screenshots) {
        if (options.seconds && shot.seconds > *options.seconds + 1e-9) {
            err << "courtvale: --screenshot-at " << shot.seconds << " is after the run's end (--seconds "
                << *options.seconds << "): no frame would show it\n";
            return 2;
        }
    }
    if (options.seconds && options.frameDt) {
        // Only the error matters here: a pair of length and step that gives no usable frame count
        // is refused before the window opens.
        const auto frames = FixedStepFrameCount(*options.seconds, *options.frameDt);
        if (!frames) {
            err << "courtvale: " << frames.error() << "\n";
            return 2;
        }
    }

    auto window = cv::render::Window::open(
        cv::render::WindowOptions{.width = options.width, .height = options.height, .vsync = options.vsync});
    if (!window) {
        err << "courtvale: " << window.error()
            << " (--headless runs without a window; xvfb-run -a gives a window a virtual display)\n";
        return 1;
    }
    // Only a warning: the run goes on, since its screenshots and figures may still be wanted.
    if ((*window)->invisible()) {
        err << "courtvale: no display found, so nothing is shown (SDL's invisible '"
            << (*window)->video_driver()
            << "' driver): run with --headless, or under Xvfb: xvfb-run -a build/courtvale ...\n";
    }
    if (options.emptyWindow) return RunEmptyWindow(**window, options, err);

    int status = 0;
    {
        // The driver must go before the window does: its destructor calls the window to remove the
        // hook.
        WindowDriver driver(**window, options, err);
        if (!driver.Init()) return 1;
        status = RunGame(run, &driver, out, err);
        // A status RunGame already set is kept, so a fault in the driver never hides a 2.
        if (status == 0 && driver.Failed()) status = 1;
        // Figures are still written after a fault with status 1, but not after a 2, which means
        // the input was refused.
        if (status != 2 && options.frameStats) {
            const glm::ivec2 size = (*window)->drawable_size();
            const cv::Status written = driver.Stats().Write(*options.frameStats, "game", size.x, size.y,
                                                            (*window)->gl_description());
            if (!written) {
                err << "courtvale: " << written.error() << "\n";
                status = 1;
            }
        }
    }
    return status;
}
