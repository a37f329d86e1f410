// The floating texts of play on phone screens held upright (9:16 and the taller 9:20) and on a
// landscape one: the perfect and money texts of a basket and the exhaustion warning stay inside the
// screen's safe margin at every moment of their animations, keep off the hoop, and never overlap
// one another; the layout's geometry keeps the same promises for hoops anywhere on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_flow/StateMachine.h"
#include "game/presentation/AnimatedTextCanvasController.h"
#include "game/presentation/FloatingTextLayout.h"
#include "game/presentation/SlowDownText.h"
#include "game/presentation/WorldScaleText.h"
#include "game/progression/MoneyText.h"
#include "game/shooting/Basket.h"
#include "game/shooting/HoopPointDetector.h"
#include "platform/core/camera.h"
#include "platform/input/pointer_input.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "tests/render_ui/render_ui_fixture.h"
#include "tests/support/game_scene.h"

namespace {

using cv::ui::Rect;

// The windows the game is tried in: 9:16, the taller 9:20 and landscape.
struct Screen {
    const char* name;
    glm::vec2 size;
};
constexpr Screen kScreens[] = {
    {"540 x 960", {540.0f, 960.0f}}, {"432 x 960", {432.0f, 960.0f}}, {"960 x 540", {960.0f, 540.0f}}};

// Sharing more than an edge.
bool Overlap(const Rect& a, const Rect& b) {
    const Rect both = cv::ui::intersect(a, b);
    return both.width() > 0.0f && both.height() > 0.0f;
}

Rect Inset(glm::vec2 size, float by) {
    return Rect{glm::vec2(by), size - glm::vec2(by)};
}

bool Inside(const Rect& r, const Rect& area) {
    return r.min.x >= area.min.x && r.min.y >= area.min.y && r.max.x <= area.max.x && r.max.y <= area.max.y;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + ") - (" +
           std::to_string(r.max.x) + ", " + std::to_string(r.max.y) + ")";
}

class FloatingTexts : public ::testing::Test, protected test_support::GameScene {
protected:
    void SetUp() override {
        begin_game_test();
        const auto started = start_game();
        ASSERT_TRUE(started) << started.error();
        start_training();
        run_game_frames(30);
    }
    void TearDown() override { end_game_test(); }

    cv::Scene& Scene() const { return engine_->scene(); }

    struct Drawn {
        std::string name;
        Rect rect;  // pixels, min top-left
    };
    // What the floating texts draw on a screen of `size`, each as the bounds of its vertices.
    std::vector<Drawn> Build(glm::vec2 size) const {
        cv::render::UiBuilder builder{render_ui_test::atlas()};
        cv::render::UiDrawList list;
        builder.build(Scene(), static_cast<int>(size.x), static_cast<int>(size.y), list);
        std::vector<Drawn> out;
        for (const char* name : {"PerfectText", "MoneyText", "SlowDownText", "SlowDownHint"}) {
            for (const cv::ui::Text* text : Scene().find_all<cv::ui::Text>()) {
                if (text->object().name() != name) continue;
                const cv::render::UiSpan* span = list.span_of(text);
                if (!span || span->vertex_count == 0) continue;
                render_ui_test::Bounds b;
                for (std::uint32_t i = 0; i < span->vertex_count; ++i)
                    b.add(list.vertices[span->first_vertex + i].position);
                out.push_back({name, Rect{b.min, b.max}});
            }
        }
        return out;
    }

    Rect Hoop(glm::vec2 size) const {
        return FloatingTextLayout::HoopOnScreen(*cv::Camera::main(),
                                                StateMachine::Instance->Basket->transform().position(), size);
    }

    // Every text inside the safe margin, none over the hoop, no two over each other.
    void ExpectLaidOut(const Screen& screen, const std::string& when, std::size_t expected) {
        SCOPED_TRACE(std::string(screen.name) + ", " + when);
        const std::vector<Drawn> drawn = Build(screen.size);
        EXPECT_EQ(drawn.size(), expected);
        // A pixel of rounding either way.
        const float margin = FloatingTextLayout::MARGIN * std::min(screen.size.x, screen.size.y) - 1.0f;
        const Rect safe = Inset(screen.size, margin);
        const Rect hoop = Hoop(screen.size);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_TRUE(Inside(drawn[i].rect, safe)) << drawn[i].name << " at " << Describe(drawn[i].rect);
            EXPECT_FALSE(Overlap(drawn[i].rect, hoop))
                << drawn[i].name << " at " << Describe(drawn[i].rect) << " over the hoop " << Describe(hoop);
            for (std::size_t k = i + 1; k < drawn.size(); ++k) {
                // The hint is the warning's own second line.
                if (drawn[i].name == "SlowDownText" && drawn[k].name == "SlowDownHint") continue;
                EXPECT_FALSE(Overlap(drawn[i].rect, drawn[k].rect))
                    << drawn[i].name << " at " << Describe(drawn[i].rect) << " and " << drawn[k].name
                    << " at " << Describe(drawn[k].rect);
            }
        }
    }
};

TEST_F(FloatingTexts, APerfectBasketAndTheWarningStayOnTheScreenOffTheHoopAndApart) {
    const auto* texts = AnimatedTextCanvasController::Instance();
    ASSERT_NE(texts, nullptr);
    const auto* detector = Scene().find_first<HoopPointDetector>();
    ASSERT_NE(detector, nullptr);
    ASSERT_NE(cv::Camera::main(), nullptr);
    for (const Screen& screen : kScreens) {
        ASSERT_TRUE(engine_->module<cv::PointerInput>()->set_screen_size(screen.size));
        texts->SlowdownText()->ShowText();
        // The widest money figure a long career reaches.
        texts->PerfectText()->InitText(detector->m_perfectTextSpawnPosHolder->position());
        texts->MoneyText()->InitText(detector->m_moneyTextSpawnPosHolder->position(), 999999);
        // Through the grow, the overshoot of its ease, the stay and the money text's rise.
        for (int frame = 1; frame <= 54; ++frame) {
            run_game_frames(1);
            if (frame % 6 == 0) ExpectLaidOut(screen, "frame " + std::to_string(frame), 4);
        }
        // The largest the random end scales and the ease's overshoot can make them.
        texts->PerfectText()->transform().set_local_scale(glm::vec3(1.6f));
        texts->MoneyText()->transform().set_local_scale(glm::vec3(1.6f));
        run_game_frames(0);
        ExpectLaidOut(screen, "at their largest", 4);
        texts->SlowdownText()->HideText();
        texts->PerfectText()->HideText();
        texts->MoneyText()->HideText();
    }
}

// Hoops of a zone change's camera moves: centred, at either edge, filling the width, out of view.
TEST(FloatingTextLayoutPlace, BoxesStayInTheSafeAreaOffTheHoopAndApart) {
    struct Case {
        const char* name;
        glm::vec2 screen;
        Rect hoop;  // pixels
    };
    const Case cases[] = {
        {"centred 9:16", {540, 960}, {{185, 170}, {355, 350}}},
        {"left 9:16", {540, 960}, {{20, 150}, {200, 330}}},
        {"right 9:20", {432, 960}, {{250, 170}, {420, 350}}},
        {"centred 9:20", {432, 960}, {{130, 170}, {302, 350}}},
        {"centred landscape", {960, 540}, {{420, 80}, {540, 200}}},
        {"wide hoop 9:16", {540, 960}, {{60, 300}, {480, 560}}},
        {"hoop off the top", {540, 960}, {{270, 0}, {270, 0}}},
        {"screen-wide hoop near the top", {540, 960}, {{0, 0}, {540, 200}}},
    };
    for (const Case& c : cases) {
        for (const float rise : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE(std::string(c.name) + ", rise " + std::to_string(rise));
            const FloatingTextLayout::Boxes boxes = FloatingTextLayout::Place(c.hoop, c.screen, rise);
            const Rect perfect{boxes.perfect.min * c.screen, boxes.perfect.max * c.screen};
            const Rect money{boxes.money.min * c.screen, boxes.money.max * c.screen};
            const Rect safe =
                Inset(c.screen, FloatingTextLayout::MARGIN * std::min(c.screen.x, c.screen.y) - 0.01f);
            for (const Rect& box : {perfect, money}) {
                EXPECT_TRUE(Inside(box, safe)) << Describe(box);
                EXPECT_GT(box.width(), 0.15f * c.screen.x) << Describe(box);
                EXPECT_GT(box.height(), 0.0f) << Describe(box);
                EXPECT_FALSE(Overlap(box, c.hoop)) << Describe(box) << " over the hoop";
            }
            EXPECT_FALSE(Overlap(perfect, money)) << Describe(perfect) << " and " << Describe(money);
        }
    }
}

}  // namespace
