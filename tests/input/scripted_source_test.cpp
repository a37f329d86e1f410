// The scripted source played through a real engine and pointer input: which frame each event
// lands in, clicks, pause switches.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input_script.h"
#include "platform/input/pointer_input.h"
#include "platform/input/scripted_pointer_source.h"

namespace {

// Plays parsed scripts through an engine and its pointer input and checks in which frame each
// event shows. A frame call polls the source and leaves the result in cv::pointer(), which the
// tests read straight afterwards. Frame 0 runs at time 0 and later frames at the sum of the steps
// before them, so with this step an event at t seconds is due at frame t x 60, rounded up. Clicks
// find their point through a resolver and pause lines call a switch; both are set on the source
// before the first frame runs.
constexpr double FRAME = 1.0 / 60.0;

// The pointer as it stood in one frame, copied so that later frames cannot change the record.
struct Seen {
    std::uint64_t frame = 0;
    double time = 0.0;
    cv::PointerFrame pointer;
};

class ScriptedSource : public ::testing::Test {
protected:
    // The source is handed to the input, and the reference returned is for setting a resolver or a
    // pause switch on it before frames run.
    cv::ScriptedPointerSource& play(const std::string& text) {
        auto script = cv::InputScript::parse(text);
        EXPECT_TRUE(script) << script.error();
        return input_.emplace_source<cv::ScriptedPointerSource>(std::move(script).value());
    }

    // Runs frames and keeps what the pointer said in each.
    std::vector<Seen> run(int frames, double dt = FRAME) {
        // On a fresh engine the index equals the frame number, so seen[60] is frame 60. After
        // earlier frames the two would be apart.
        std::vector<Seen> seen;
        for (int i = 0; i < frames; ++i) {
            engine_.frame(dt);
            // Read after the frame has run; the clock still gives the number of that frame.
            seen.push_back({engine_.clock().frame, engine_.clock().time, cv::pointer()});
        }
        return seen;
    }

    // Has to stay above input_, whose initialiser adds the module to this engine: members are
    // built in the order they are declared.
    cv::Engine engine_;
    cv::PointerInput& input_ = engine_.add_module<cv::PointerInput>(engine_.clock());
};

// Returns the engine's frame number of the first press, or -1 when none was seen.
int first_frame_down(const std::vector<Seen>& seen) {
    for (const Seen& s : seen) {
        if (s.pointer.down) return static_cast<int>(s.frame);
    }
    return -1;
}

// The time is kept as text, so it takes the same way through the parser as a line of a script.
struct LandingCase {
    double dt;
    const char* time;
    int frame;
};

TEST(ScriptedSourceLanding, AnEventLandsInTheFirstFrameThatReachesItsTime) {
    // The frame is the time divided by the step, rounded up. 1.01 s x 60 is 60.6, so the event
    // waits for frame 61, and 0.35 / 0.1 is 3.5, so it waits for frame 4. A small tolerance lets a
    // time that is a hair past a frame still land in it; 0.00001 s is already too much and goes to
    // frame 1.
    const LandingCase cases[] = {
        {FRAME, "0", 0},         {FRAME, "1.0", 60},  // frame 60 runs at 60 x 1/60 s
        {FRAME, "1.01", 61},                          // between frames: the later one
        {FRAME, "0.0000005", 0},                      // within the tolerance of frame 0
        {FRAME, "0.00001", 1},   {0.02, "1.0", 50},   // 50 x 0.02f falls a hair short of 1.0: still frame 50
        {0.02, "0.98", 49},      {0.1, "0.35", 4},
    };
    for (const LandingCase& c : cases) {
        // A new engine for each row, so that frames count from 0 again.
        cv::Engine engine;
        auto& input = engine.add_module<cv::PointerInput>(engine.clock());
        auto script = cv::InputScript::parse(std::string(c.time) + " down 5 6\n");
        ASSERT_TRUE(script);
        input.emplace_source<cv::ScriptedPointerSource>(std::move(script).value());
        int landed = -1;
        // Ends at the first press. The limit of 200 is well past the latest frame expected, 61, so
        // a lost event fails the check instead of looping on.
        for (int i = 0; i < 200 && landed < 0; ++i) {
            engine.frame(c.dt);
            if (cv::pointer().down) landed = static_cast<int>(engine.clock().frame);
            if (landed < 0) {
                // Nothing may be held before the press itself has been seen.
                EXPECT_FALSE(cv::pointer().held) << c.time;
            }
        }
        EXPECT_EQ(landed, c.frame) << "dt " << c.dt << ", time " << c.time;
        EXPECT_EQ(cv::pointer().position, glm::vec2(5, 6));
    }
}

TEST_F(ScriptedSource, HoldsFromPressToRelease) {
    // At 60 frames a second these times are frames 60, 63 and 90; the 100 frames run go past the
    // release.
    play("1 down 10 10\n1.05 move 20 30\n1.5 up\n");
    const auto seen = run(100);
    EXPECT_EQ(first_frame_down(seen), 60);
    for (const Seen& s : seen) {
        // Held covers frames 60 to 89. In frame 90 the release shows as up and held is already
        // false.
        const bool pressed = s.frame >= 60 && s.frame < 90;
        EXPECT_EQ(s.pointer.held, pressed) << s.frame;
        EXPECT_EQ(s.pointer.down, s.frame == 60) << s.frame;
        EXPECT_EQ(s.pointer.up, s.frame == 90) << s.frame;
    }
    EXPECT_EQ(seen[62].pointer.position, glm::vec2(10, 10));
    EXPECT_EQ(seen[63].pointer.position, glm::vec2(20, 30));  // 1.05 s is frame 63
    EXPECT_EQ(seen[95].pointer.position, glm::vec2(20, 30));  // released where it was
}

TEST_F(ScriptedSource, PressAndReleaseWithinOneFrame) {
    // 0.99 x 60 is 59.4, so the press waits for frame 60, where the release is due too. Both edges
    // show in that frame, and held is false because it tells the state after the last event.
    play("0.99 down 5 6\n1.0 up\n");  // frame 59 runs at 0.983 s, frame 60 at 1.0 s
    const auto seen = run(62);
    const cv::PointerFrame& f = seen[60].pointer;
    EXPECT_TRUE(f.down);
    EXPECT_TRUE(f.up);
    EXPECT_FALSE(f.held);
    EXPECT_EQ(f.position, glm::vec2(5, 6));
    EXPECT_FALSE(seen[59].pointer.down || seen[59].pointer.held);
    EXPECT_FALSE(seen[61].pointer.down || seen[61].pointer.held || seen[61].pointer.up);
}

TEST_F(ScriptedSource, ALongFramePlaysEverythingDueInOrder) {
    play("0.1 down 1 1\n0.2 move 2 2\n0.3 up\n0.4 down 3 3\n");
    engine_.frame(FRAME);  // frame 0 at time 0
    // The length passed counts from the next frame on: this one still runs at 1/60 s, and the next
    // at 1/60 + 0.3 s.
    engine_.frame(0.3);    // frame 1 at time 1/60: nothing due yet
    EXPECT_FALSE(cv::pointer().down);
    engine_.frame(FRAME);  // frame 2 at about 0.317 s: three events due
    EXPECT_TRUE(cv::pointer().down);
    EXPECT_TRUE(cv::pointer().up);
    EXPECT_FALSE(cv::pointer().held);
    // The move between press and release is not lost: the frame reports the last position reached.
    EXPECT_EQ(cv::pointer().position, glm::vec2(2, 2));
    // These four frames run from about 0.333 s to 0.383 s, all short of the second press at 0.4 s.
    for (int frame = 3; frame <= 6; ++frame) {
        engine_.frame(FRAME);
        EXPECT_FALSE(cv::pointer().down || cv::pointer().held) << frame;
    }
    engine_.frame(FRAME);  // frame 7 at 0.4 s
    EXPECT_TRUE(cv::pointer().down);
    EXPECT_TRUE(cv::pointer().held);
    EXPECT_EQ(cv::pointer().position, glm::vec2(3, 3));
}

TEST_F(ScriptedSource, ClickPressesOnTheElementAndReleasesNextFrame) {
    auto& source = play("1 click Match Button\n");
    std::vector<std::string> asked;
    source.set_element_resolver([&](std::string_view name) -> std::optional<glm::vec2> {
        // Notes each lookup. The single entry expected below shows that the name is resolved once,
        // for the press, and that the release asks for nothing.
        asked.emplace_back(name);
        if (name == "Match Button") return glm::vec2{540, 1700};
        return std::nullopt;
    });
    const auto seen = run(63);
    EXPECT_EQ(asked, std::vector<std::string>{"Match Button"});
    EXPECT_TRUE(seen[60].pointer.down);
    EXPECT_TRUE(seen[60].pointer.held);
    EXPECT_FALSE(seen[60].pointer.up);
    EXPECT_EQ(seen[60].pointer.position, glm::vec2(540, 1700));
    EXPECT_TRUE(seen[61].pointer.up);
    EXPECT_FALSE(seen[61].pointer.held);
    EXPECT_EQ(seen[61].pointer.position, glm::vec2(540, 1700));
    EXPECT_FALSE(seen[62].pointer.up || seen[62].pointer.held);
    EXPECT_TRUE(source.finished());
}

TEST_F(ScriptedSource, ADownDueBeforeTheClickReleasesReleasesItFirst) {
    // The click would let go in frame 61, but the press on the next line is due in frame 60 as
    // well. Frame 60 therefore plays press, release, press: down and up are both set, and held
    // stays true at the second press's point.
    auto& source = play("1 click Play\n1 down 5 5\n2 up\n");
    source.set_element_resolver([](std::string_view) { return std::optional<glm::vec2>{glm::vec2{1, 1}}; });
    const auto seen = run(62);
    EXPECT_TRUE(seen[60].pointer.down);
    EXPECT_TRUE(seen[60].pointer.up);
    EXPECT_TRUE(seen[60].pointer.held);
    EXPECT_EQ(seen[60].pointer.position, glm::vec2(5, 5));
    EXPECT_TRUE(seen[61].pointer.held);  // the click's release does not end the new press
    EXPECT_FALSE(seen[61].pointer.up);
}

TEST_F(ScriptedSource, UnknownElementSkipsTheClickWithAnErrorLine) {
    struct Case {
        bool with_resolver;
    };
    // A resolver that finds nothing and no resolver at all have to end the same way.
    for (const Case c : {Case{true}, Case{false}}) {
        cv::Engine engine;
        auto& input = engine.add_module<cv::PointerInput>(engine.clock());
        auto script = cv::InputScript::parse("# menu\n0.5 click Nowhere\n");
        ASSERT_TRUE(script);
        auto& source = input.emplace_source<cv::ScriptedPointerSource>(std::move(script).value());
        if (c.with_resolver) source.set_element_resolver([](std::string_view) { return std::nullopt; });
        cv::log::Capture capture;
        bool pressed = false;
        for (int i = 0; i < 40; ++i) {
            engine.frame(FRAME);
            pressed = pressed || cv::pointer().down || cv::pointer().held;
        }
        EXPECT_FALSE(pressed);
        EXPECT_TRUE(
            capture.contains("input script line 2: no UI element named 'Nowhere' to click: click skipped",
                             cv::log::Level::Error));
        // One line only: the click is dropped and not tried again in the frames after it.
        EXPECT_EQ(capture.count(cv::log::Level::Error), 1u);
        // A skipped click still counts as played, so a wrong name does not keep the script from
        // finishing.
        EXPECT_TRUE(source.finished());
    }
}

// The name is the rest of the line, so a script can hold any length and any bytes: the error line
// shows the start of it, escaped.
TEST_F(ScriptedSource, AnUnknownClickNameIsShownShortAndEscaped) {
    struct Case {
        std::string name;
        std::string shown;
    };
    // Names are cut after 64 characters, as the 5000 letters show. Control bytes are escaped, the
    // valid UTF-8 pair for an accented e stays as it is, and the lone \xff is escaped because it
    // is not valid UTF-8.
    const Case cases[] = {
        {std::string(5000, 'N'), std::string(64, 'N') + "..."},
        {"Menu\x1b[2J\x07", "Menu\\x1b[2J\\x07"},
        {"Caf\xc3\xa9 \xff", "Caf\xc3\xa9 \\xff"},
    };
    for (const Case& c : cases) {
        cv::Engine engine;
        auto& input = engine.add_module<cv::PointerInput>(engine.clock());
        auto script = cv::InputScript::parse("0.1 click " + c.name + "\n");
        ASSERT_TRUE(script);
        auto& source = input.emplace_source<cv::ScriptedPointerSource>(std::move(script).value());
        source.set_element_resolver([](std::string_view) { return std::nullopt; });
        cv::log::Capture capture;
        // 0.1 s is frame 6, within these ten frames.
        for (int i = 0; i < 10; ++i) engine.frame(FRAME);
        ASSERT_EQ(capture.count(cv::log::Level::Error), 1u) << c.shown;
        EXPECT_EQ(capture.lines().back().text,
                  "input script line 1: no UI element named '" + c.shown + "' to click: click skipped");
    }
}

// Records whether the game was paused when its frame hook ran.
class PauseProbe : public cv::Component {
public:
    // Keeps the address of the flag and not its value, so update sees each change. The flag has to
    // live for as long as frames run.
    explicit PauseProbe(const bool& paused) : paused_(&paused) {}
    std::vector<std::pair<std::uint64_t, bool>> seen;

protected:
    void update() override { seen.emplace_back(cv::Time::frame_count(), *paused_); }

private:
    const bool* paused_;
};

TEST_F(ScriptedSource, PauseSwitchRunsAtInputPollOfItsFrame) {
    bool paused = false;
    std::vector<std::pair<std::uint64_t, bool>> switched;
    auto& source = play("1 pause on\n2 pause off\n");
    // Sets the flag the probe reads and notes the frame of the call, so both sides can be compared
    // by frame number.
    source.set_pause_switch([&](bool on) {
        paused = on;
        switched.emplace_back(cv::Time::frame_count(), on);
    });
    auto& probe = engine_.scene().create_object("probe").add_component<PauseProbe>(paused);
    // Runs past both switches, which are due at frames 60 and 120.
    run(130);
    const std::vector<std::pair<std::uint64_t, bool>> expected{{60, true}, {120, false}};
    EXPECT_EQ(switched, expected);
    // The frame's hooks already see the switch: it ran at step 1.
    for (const auto& [frame, seen_paused] : probe.seen) {
        // True from frame 60 up to 119. The probe still runs in those frames, as this switch does
        // no more than set the flag.
        EXPECT_EQ(seen_paused, frame >= 60 && frame < 120) << frame;
    }
    EXPECT_TRUE(source.finished());
}

TEST_F(ScriptedSource, PauseWithoutASwitchWritesAnErrorLine) {
    // No switch is set on the source, so the line due in frame 0 has nothing to call and is
    // reported instead.
    play("0 pause on\n");
    cv::log::Capture capture;
    run(2);
    EXPECT_TRUE(capture.contains("input script line 1: pause on ignored: the game has no pause switch",
                                 cv::log::Level::Error));
}

}  // namespace

// A script's points are of the 1080 x 1920 headless screen in every window: each axis is scaled to
// the screen the frame plays on, so the same script presses the same place of the picture.
TEST(ScriptedSourceScreen, PointsAreOfTheHeadlessScreenScaledToTheRealOne) {
    // The screen's size and where the script's two points are expected on it.
    struct Case {
        glm::vec2 screen;
        glm::vec2 down;
        glm::vec2 moved;
    };
    // In the landscape row X is scaled by 960/1080 and Y by 540/1920: the press at 540, 960 lands
    // on 480, 270 and the move to 108, 1728 on 96, 486.
    const Case cases[] = {
        {{1080, 1920}, {540, 960}, {108, 1728}},  // headless: as written
        {{540, 960}, {270, 480}, {54, 864}},      // the default window: half
        {{960, 540}, {480, 270}, {96, 486}},      // landscape: each axis its own scale
    };
    for (const Case& c : cases) {
        cv::Engine engine;
        auto& input = engine.add_module<cv::PointerInput>(engine.clock());
        ASSERT_TRUE(input.set_screen_size(c.screen));
        auto script = cv::InputScript::parse("0 down 540 960\n0.05 move 108 1728\n");
        ASSERT_TRUE(script) << script.error();
        input.emplace_source<cv::ScriptedPointerSource>(std::move(script).value());
        engine.frame(FRAME);
        EXPECT_EQ(cv::pointer().position, c.down) << c.screen.x << "x" << c.screen.y;
        // 0.05 s is frame 3, and these four frames go up to frame 4, so the move has been played.
        for (int i = 0; i < 4; ++i) engine.frame(FRAME);
        EXPECT_EQ(cv::pointer().position, c.moved) << c.screen.x << "x" << c.screen.y;
    }
}
