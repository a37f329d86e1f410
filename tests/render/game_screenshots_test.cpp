// The game in a window, photographed: the training intro, the meter while a hold charges it, and
// a ball in flight. Each check looks for its colour where the scene says the thing is (the rim and
// the ball projected through the main camera, the meter's bar from its rect transform), and for
// the court floor along the bottom of the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>

#include "app/window_runner.h"
#include "game/game_flow/State.h"
#include "game/game_flow/StateMachine.h"
#include "game/shooting/Ball.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/input/pointer_input.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "tests/render/render_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace render_test;

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// What the scene held at a screenshot's frame.
struct Seen {
    std::string state;
    std::optional<glm::vec3> rim;  // screen x, y and depth
    std::optional<Region> bar;
    float meterAlpha = 0.0f;
    std::optional<glm::vec3> ball;  // an active (thrown) ball
};

Seen Look() {
    Seen seen;
    cv::Scene& scene = cv::Engine::current().scene();
    if (StateMachine::Instance && StateMachine::Instance->CurrentState()) {
        seen.state = StateMachine::Instance->CurrentState()->Name();
    }
    const cv::Camera* camera = cv::Camera::main();
    const glm::vec2 screen = cv::screen_size();
    if (camera) {
        if (const cv::SceneObject* rim = scene.find_object("Rim")) {
            seen.rim = camera->world_to_screen(rim->transform().position(), screen);
        }
        for (const Ball* ball : scene.find_all<Ball>()) {
            if (ball->IsActive)
                seen.ball = camera->world_to_screen(ball->object().transform().position(), screen);
        }
    }
    if (const cv::SceneObject* bar = scene.find_object("Bar")) {
        if (const auto* rt = bar->get_component<cv::ui::RectTransform>()) {
            const cv::ui::Rect r = cv::ui::screen_rect(*rt);
            seen.bar = Region{r.min, r.max};
        }
    }
    if (const cv::SceneObject* meter = scene.find_object("ShootBarCanvas")) {
        if (const auto* group = meter->get_component<cv::ui::CanvasGroup>()) seen.meterAlpha = group->alpha();
    }
    return seen;
}

std::string Describe(const Seen& s) {
    std::ostringstream o;
    o << "state " << s.state;
    if (s.rim) o << ", rim at (" << s.rim->x << ", " << s.rim->y << ") depth " << s.rim->z;
    if (s.bar)
        o << ", bar (" << s.bar->min.x << ", " << s.bar->min.y << ")-(" << s.bar->max.x << ", "
          << s.bar->max.y << ")";
    o << ", meter alpha " << s.meterAlpha;
    if (s.ball) o << ", ball at (" << s.ball->x << ", " << s.ball->y << ")";
    return o.str();
}

class GameScreenshots : public ::testing::Test {
protected:
    struct Shot {
        double seconds;
        std::string name;
        Seen seen;
        bool taken = false;
        Image image;
    };

    // Runs the game windowed, frame time fixed at 1/60 s so the pictures repeat, with `script`
    // (window pixels) and a screenshot at each time.
    void Run(const std::string& script, std::vector<Shot>& shots, double seconds) {
        test_support::write_bytes(folder_ / "input.txt", script);
        RunOptions run;
        run.headless = false;
        run.dataDir = folder_ / "data";
        run.input = folder_ / "input.txt";
        run.report = folder_ / "report.json";
        WindowRunOptions window;
        window.width = WIDTH;
        window.height = HEIGHT;
        window.seconds = seconds;
        window.frameDt = 1.0 / 60.0;
        window.vsync = false;
        for (const Shot& s : shots) window.screenshots.push_back({s.seconds, folder_ / (s.name + ".png")});
        window.afterFrame = [&shots](std::uint64_t, double time) {
            for (Shot& s : shots) {
                if (!s.taken && time + 1e-6 >= s.seconds) {
                    s.seen = Look();
                    s.taken = true;
                }
            }
        };
        std::ostringstream out, err;
        ASSERT_EQ(RunWindowed(run, window, out, err), 0) << err.str();
        for (Shot& s : shots) {
            ASSERT_TRUE(s.taken) << s.name;
            s.image = LoadPng(folder_ / (s.name + ".png"));
            ASSERT_EQ(s.image.width, WIDTH) << s.name;
            ASSERT_EQ(s.image.height, HEIGHT) << s.name;
        }
    }

    // The court floor fills most of the bottom of the picture, in front of the shooter.
    static void ExpectFloorAtTheBottom(const Shot& s) {
        const double floor = Share(s.image, {{0, HEIGHT * 0.85f}, {WIDTH, HEIGHT}}, IsFloor);
        EXPECT_GT(floor, 0.4) << s.name << ": court floor share of the bottom band; " << Describe(s.seen);
    }

    // The rim is near the top centre and drawn in its orange where the camera sees it.
    static void ExpectRimInPlace(const Shot& s) {
        ASSERT_TRUE(s.seen.rim) << s.name << ": no rim or no main camera; " << Describe(s.seen);
        const glm::vec3 rim = *s.seen.rim;
        EXPECT_GT(rim.z, 0.0f) << "the rim is in front of the camera";
        EXPECT_NEAR(rim.x, WIDTH * 0.5f, WIDTH * 0.2f) << "centred";
        EXPECT_LT(rim.y, HEIGHT * 0.5f) << "in the top half";
        const double orange = Share(s.image, Around({rim.x, rim.y}, 28.0f), IsOrange);
        EXPECT_GT(orange, 0.03) << s.name << ": rim orange around the projected rim; " << Describe(s.seen);
        // And not everywhere: the sky above the backboard is not orange.
        EXPECT_LT(Share(s.image, {{0, 0}, {WIDTH, HEIGHT * 0.08f}}, IsOrange), 0.02) << s.name;
    }

    test_support::TempFolder folder_{"render"};
};

// A hold from 0.7 s to 1.3 s: the intro's first hold starts training and charges the meter; the
// release throws the ball 0.16 to 0.2 s later.
const char* const HOLD_SCRIPT = "0.7 down 270 576\n1.3 up\n";

TEST_F(GameScreenshots, TrainingIntroShowsTheCourtAndTheHoop) {
    REQUIRE_DISPLAY();
    std::vector<Shot> shots{{0.4, "intro"}};
    Run("", shots, 0.5);
    const Shot& intro = shots[0];
    EXPECT_EQ(intro.seen.state, "TrainingIntroState");
    ExpectFloorAtTheBottom(intro);
    ExpectRimInPlace(intro);
    // No hold yet: no meter on the screen.
    EXPECT_FLOAT_EQ(intro.seen.meterAlpha, 0.0f);
}

TEST_F(GameScreenshots, AHoldShowsTheMeterAndTheReleaseThrowsTheBall) {
    REQUIRE_DISPLAY();
    std::vector<Shot> shots{{1.2, "meter"}, {1.6, "flight"}};
    Run(HOLD_SCRIPT, shots, 1.65);

    const Shot& meter = shots[0];
    ExpectFloorAtTheBottom(meter);
    ExpectRimInPlace(meter);
    ASSERT_TRUE(meter.seen.bar) << Describe(meter.seen);
    EXPECT_GT(meter.seen.meterAlpha, 0.9f) << Describe(meter.seen);
    const Region bar = *meter.seen.bar;
    EXPECT_GT(bar.max.x - bar.min.x, 4.0f) << Describe(meter.seen);
    EXPECT_GT(bar.max.y - bar.min.y, 40.0f) << Describe(meter.seen);
    // Bottom up: the yellow fill (a little under a quarter after half a second of charge), then
    // the green band from 0.42 to 0.72 of the bar, with the white perfect band inside it.
    const auto part = [&bar](float from, float to) {
        const float h = bar.max.y - bar.min.y;
        return Region{{bar.min.x, bar.max.y - h * to}, {bar.max.x, bar.max.y - h * from}};
    };
    EXPECT_GT(Share(meter.image, part(0.02f, 0.12f), IsYellow), 0.6) << "the fill; " << Describe(meter.seen);
    EXPECT_GT(Share(meter.image, part(0.45f, 0.62f), IsGreen), 0.6)
        << "the green band; " << Describe(meter.seen);
    EXPECT_LT(Share(meter.image, part(0.80f, 0.98f), IsGreen), 0.05)
        << "above the band; " << Describe(meter.seen);
    EXPECT_LT(Share(meter.image, part(0.80f, 0.98f), IsYellow), 0.05)
        << "not filled yet; " << Describe(meter.seen);

    const Shot& flight = shots[1];
    ASSERT_TRUE(flight.seen.ball) << "no ball in flight; " << Describe(flight.seen);
    const glm::vec3 ball = *flight.seen.ball;
    EXPECT_GT(ball.z, 0.0f);
    EXPECT_GT(ball.x, 0.0f);
    EXPECT_LT(ball.x, WIDTH);
    EXPECT_GT(ball.y, 0.0f);
    EXPECT_LT(ball.y, HEIGHT);
    EXPECT_GT(Share(flight.image, Around({ball.x, ball.y}, 10.0f), IsOrange), 0.15)
        << "ball orange where the ball is; " << Describe(flight.seen);
    ExpectFloorAtTheBottom(flight);
}

}  // namespace
