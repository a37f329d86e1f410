// The window loop with the game in it: events from SDL reach the pointer and the pause, the ad
// placeholder is drawn, the debug console opens only when enabled, and an idle frame allocates
// nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <vector>

#include "app/window_runner.h"
#include "game/game_flow/GameManager.h"
#include "platform/core/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/render/debug_console.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/services.h"
#include "tests/render/render_fixture.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace render_test;

// SDL finger events carry fractions of the window, so these two also give the expected pointer
// position: 0.25 and 0.75 become (135, 720).
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

class WindowLoop : public ::testing::Test {
protected:
    // Runs the game windowed for `seconds` of game time in fixed 1/60 s frames; `each` runs after
    // every frame with its number (from 1).
    int Run(double seconds, std::function<void(std::uint64_t, double)> each,
            std::vector<ScreenshotRequest> shots = {}, std::optional<std::filesystem::path> settings = {}) {
        // No input script is set here, unlike in the screenshot tests: the pointer and keys are
        // driven by the SDL events that `each` pushes.
        RunOptions run;
        run.headless = false;
        run.dataDir = folder_ / "data";
        run.settings = settings;
        WindowRunOptions window;
        window.width = WIDTH;
        window.height = HEIGHT;
        window.seconds = seconds;
        // The fixed step ties frame numbers to game time, so a test can plan its events by frame:
        // 0.6 s is about 36 frames.
        window.frameDt = 1.0 / 60.0;
        window.vsync = false;
        window.screenshots = std::move(shots);
        window.afterFrame = std::move(each);
        std::ostringstream out, err;
        const int status = RunWindowed(run, window, out, err);
        // Kept in the fixture because the stream dies with this call, while the tests print the
        // text after their status check fails.
        err_ = err.str();
        return status;
    }

    // SDL copies the event into its queue, so a local one will do. A failed ASSERT leaves only
    // this function; the frame callback that called it runs on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Zero initialisation leaves `key.repeat` at 0, so each event reads as a fresh press and not
    // as the keyboard's auto-repeat.
    static void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        Push(e);
    }
    // The fingers share one touch device and differ by `id` alone; x and y run from 0 to 1 across
    // the window.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void Focus(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        // SDL numbers its windows from 1, so 0 names none of them; the focus test relies on the
        // loop accepting such an event.
        e.window.windowID = 0;
        Push(e);
    }
    // Also false while there is no GameManager, so a false result alone does not prove that a game
    // is running.
    static bool Paused() { return GameManager::Instance && GameManager::Instance->IsGamePaused; }

    test_support::TempFolder folder_{"window-loop"};
    std::string err_;
};

// Reads a running allocation count after every frame and compares the readings at FROM and TO; the
// per-frame differences serve only the failure message.
TEST_F(WindowLoop, IdleFramesAllocateNothing) {
    REQUIRE_DISPLAY();
    // Frames 150 to 210: the intro's texts and fades have settled and nobody touches the screen.
    constexpr std::uint64_t FROM = 150, TO = 210;
    std::uint64_t at_from = 0, at_to = 0;
    std::vector<std::uint64_t> per_frame;
    std::uint64_t last = 0;
    // Reserved before the run, since a `push_back` that grew the vector inside the measured frames
    // would be counted as an allocation of the loop.
    per_frame.reserve(TO - FROM + 1);
    // 3.6 s is about 216 frames, a few past TO, so both readings are taken.
    ASSERT_EQ(Run(3.6,
                  [&](std::uint64_t frame, double) {
                      const std::uint64_t now = test_support::process_allocations();
                      if (frame == FROM) at_from = now;
                      // The first entry is frame 151 less frame 150. `last` is updated on every
                      // frame, so it is already valid when the recording starts.
                      if (frame > FROM && frame <= TO) per_frame.push_back(now - last);
                      if (frame == TO) at_to = now;
                      last = now;
                  }),
              0)
        << err_;
    EXPECT_EQ(at_to - at_from, 0u) << "allocations over " << (TO - FROM) << " idle frames; first frames: "
                                   << ::testing::PrintToString(std::vector<std::uint64_t>(
                                          per_frame.begin(), per_frame.begin() + 10));
}

// The window draws in the engine's draw step, so the engine's draw time is the drawing's: an empty
// step takes well under a microsecond, the scene and the UI far more.
TEST_F(WindowLoop, TheWindowDrawsInTheEnginesDrawStep) {
    REQUIRE_DISPLAY();
    std::vector<double> draws;
    draws.reserve(64);
    ASSERT_EQ(Run(0.5, [&](std::uint64_t,
                           double) { draws.push_back(cv::Engine::current().last_frame_times().draw); }),
              0)
        << err_;
    ASSERT_FALSE(draws.empty());
    // 10e-6 is ten microseconds, at least ten times what an empty step takes. Frames count from 1,
    // hence `i + 1`.
    for (std::size_t i = 0; i < draws.size(); ++i) EXPECT_GT(draws[i], 10e-6) << "frame " << i + 1;
}

TEST_F(WindowLoop, TouchAndSpaceDriveThePointerAndEscapePauses) {
    REQUIRE_DISPLAY();
    struct Seen {
        bool held = false;
        glm::vec2 position{0.0f};
        bool paused = false;
    };
    // Indexed by frame number, so slot 0 stays unused; the bounds check in the callback covers a
    // run longer than the vector.
    std::vector<Seen> seen(40);
    ASSERT_EQ(Run(0.6,
                  [&](std::uint64_t frame, double) {
                      // The snapshot comes before this frame's pushes, so `seen[k]` shows the
                      // effect of events pushed up to frame k - 1: the press of frame 2 first
                      // appears in `seen[3]`.
                      if (frame < seen.size())
                          seen[frame] = {cv::pointer().held, cv::pointer().position, Paused()};
                      // Events pushed after frame k are read at the start of frame k + 1.
                      switch (frame) {
                          case 2:
                              Finger(SDL_FINGERDOWN, 5, 0.25f, 0.75f);
                              break;
                          case 3:
                              Finger(SDL_FINGERDOWN, 6, 0.9f, 0.1f);
                              break;  // a second finger
                          case 4:
                              Finger(SDL_FINGERUP, 6, 0.9f, 0.1f);
                              break;
                          case 5:
                              Finger(SDL_FINGERUP, 5, 0.25f, 0.75f);
                              break;
                          case 8:
                              Key(SDLK_SPACE, true);
                              break;
                          case 10:
                              Key(SDLK_SPACE, false);
                              break;
                          case 12:
                              Key(SDLK_ESCAPE, true);
                              break;
                          case 14:
                              // A second press with no key-up between: Escape toggles, so
                              // `seen[13]` is paused and `seen[15]` is not.
                              Key(SDLK_ESCAPE, true);
                              break;
                          default:
                              break;
                      }
                  }),
              0)
        << err_;
    EXPECT_FALSE(seen[2].held);
    EXPECT_TRUE(seen[3].held);
    // Exact comparison works because 0.25 and 0.75 have exact binary values: 135 and 720 come out
    // without rounding.
    EXPECT_EQ(seen[3].position, glm::vec2(WIDTH * 0.25f, HEIGHT * 0.75f));
    EXPECT_TRUE(seen[4].held);
    EXPECT_EQ(seen[4].position, glm::vec2(WIDTH * 0.25f, HEIGHT * 0.75f))
        << "the second finger is not the pointer";
    EXPECT_TRUE(seen[5].held) << "the second finger's lift does not release";
    EXPECT_FALSE(seen[6].held);
    EXPECT_TRUE(seen[9].held);
    EXPECT_EQ(seen[9].position, glm::vec2(WIDTH * HOLD_POINT_X, HEIGHT * HOLD_POINT_Y));
    EXPECT_FALSE(seen[11].held);
    EXPECT_FALSE(seen[12].paused);
    EXPECT_TRUE(seen[13].paused);
    EXPECT_FALSE(seen[15].paused);
}

TEST_F(WindowLoop, FocusLossPausesAndReleasesTheHoldAndFocusBackResumes) {
    REQUIRE_DISPLAY();
    std::vector<std::pair<bool, bool>> seen(30);  // held, paused
    ASSERT_EQ(Run(0.5,
                  [&](std::uint64_t frame, double) {
                      if (frame < seen.size()) seen[frame] = {cv::pointer().held, Paused()};
                      // Starts from a stated focus, whatever the display gave the new window.
                      if (frame == 2) Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
                      if (frame == 3) Key(SDLK_SPACE, true);
                      // Space is never lifted in this test, so the hold missing from `seen[6]` can
                      // only have ended through the focus loss.
                      if (frame == 5) Focus(SDL_WINDOWEVENT_FOCUS_LOST);
                      if (frame == 8) Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
                  }),
              0)
        << err_;
    EXPECT_TRUE(seen[4].first);
    EXPECT_FALSE(seen[4].second);
    EXPECT_FALSE(seen[6].first) << "the hold ends with the focus";
    EXPECT_TRUE(seen[6].second);
    EXPECT_FALSE(seen[9].second);
}

TEST_F(WindowLoop, TheDebugConsoleOpensOnF1OnlyWhenEnabled) {
    REQUIRE_DISPLAY();
    cv::DebugConsole& console = cv::debug_console();
    // The console is reached through a global accessor and is not owned by the run, so it is reset
    // before and after to keep this test apart from the others.
    console.reset();
    // The pictures fall around frames 4, 8 and 12, between the key presses: F1 pushed after frame
    // 5 is read at 6, and the one after frame 9 at 10.
    std::vector<ScreenshotRequest> shots{{4.0 / 60.0, folder_ / "closed.png"},
                                         {8.0 / 60.0, folder_ / "refused.png"},
                                         {12.0 / 60.0, folder_ / "open.png"}};
    ASSERT_EQ(Run(
                  0.3,
                  [&](std::uint64_t frame, double) {
                      if (frame == 5) Key(SDLK_F1, true);  // disabled: stays closed
                      if (frame == 9) {
                          // Enabled before the key is pushed, so the console already accepts F1
                          // when the next frame reads it.
                          console.set_enabled(true);
                          console.register_action("Add Cash", this, [] {});
                          Key(SDLK_F1, true);
                      }
                  },
                  shots),
              0)
        << err_;
    console.reset();
    const Image closed = LoadPng(folder_ / "closed.png");
    const Image refused = LoadPng(folder_ / "refused.png");
    const Image open = LoadPng(folder_ / "open.png");
    // `LoadPng` returns an image of width 0 when the file cannot be read, so a missing picture
    // stops the test here.
    ASSERT_EQ(open.width, WIDTH);
    // ImGui's window: its dark title bar and body over the top left of the screen.
    const Region panel{{WIDTH * 0.05f, HEIGHT * 0.05f}, {WIDTH * 0.9f, HEIGHT * 0.5f}};
    // Value is the largest channel, so all three must be below 0.25.
    const auto dark = [](glm::vec3 c) { return ToHsv(c).v < 0.25f; };
    EXPECT_GT(Share(open, panel, dark), 0.5) << "the console is drawn";
    // Measured against the open picture because the game has dark pixels of its own: with 0.8 dark
    // when open, the refused one must stay under 0.5.
    EXPECT_LT(Share(refused, panel, dark), Share(open, panel, dark) - 0.3)
        << "a disabled console does not open";
    EXPECT_NEAR(Share(refused, panel, dark), Share(closed, panel, dark), 0.05);
}

TEST_F(WindowLoop, TheAdPlaceholderCoversTheGameWhileAnAdShows) {
    REQUIRE_DISPLAY();
    test_support::write_bytes(folder_ / "settings.json",
                              R"({"ad_sdk_key": "k", "ad_units": {"interstitial": ["i"], "banner": ["b"]},
                                  "ads": {"display_seconds": 2.0}})");
    bool shown = false;
    // An ad shown soon after 0.2 s for 2 s is still up at 0.5 s, when the picture is taken.
    std::vector<ScreenshotRequest> shots{{0.5, folder_ / "ad.png"}};
    ASSERT_EQ(Run(
                  0.55,
                  [&](std::uint64_t, double time) {
                      auto& network = cv::sdk::ad_network();
                      // Readiness is polled each frame because the ad has to load first; `shown`
                      // keeps it to one request and later tells a failed load from a failed
                      // drawing.
                      if (!shown && time > 0.2 && network.is_interstitial_ready()) {
                          network.show_interstitial();
                          shown = true;
                      }
                  },
                  shots, folder_ / "settings.json"),
              0)
        << err_;
    ASSERT_TRUE(shown) << "the interstitial never loaded";
    const Image ad = LoadPng(folder_ / "ad.png");
    ASSERT_EQ(ad.width, WIDTH);
    // The dark veil over the court's floor, the blue card in the middle.
    const auto veil = [](glm::vec3 c) { return ToHsv(c).v < 0.12f; };
    EXPECT_GT(Share(ad, {{0, HEIGHT * 0.85f}, {WIDTH, HEIGHT}}, veil), 0.9);
    const auto blue = [](glm::vec3 c) {
        const Hsv h = ToHsv(c);
        return h.h > 200.0f && h.h < 240.0f && h.s > 0.5f;
    };
    // A square of 120 pixels around (270, 384). Greys have hue 0 in `ToHsv` and so never count as
    // blue.
    EXPECT_GT(Share(ad, Around({WIDTH * 0.5f, HEIGHT * 0.4f}, 60.0f), blue), 0.9);
}

}  // namespace
