// The training screen in real windows of 9:16 and 9:20: while the bot plays (baskets, perfect
// texts, money texts, the meter charging, the stamina bar draining), everything the UI pass draws
// stays inside the window, the upgrade cards keep a margin from its sides, and the stamina bar
// stays off the cards. The draw list is built from the window's own scene and size after each
// checked frame, so these are the bounds of what is on the screen.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "app/window_runner.h"
#include "content/templates/UpgradeCanvas.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/ui_atlas.h"
#include "platform/render/ui_builder.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "tests/render/render_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

struct Window {
    const char* name;
    int width;
    int height;
};
constexpr Window kWindows[] = {{"540 x 960 (9:16)", 540, 960}, {"432 x 960 (9:20)", 432, 960}};

// Pixels the upgrade cards keep from the window's sides.
constexpr float CARD_MARGIN = 8.0f;

struct Box {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    bool empty() const { return min.x > max.x; }
    void add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

std::string Describe(const Box& b) {
    std::ostringstream o;
    o << "(" << b.min.x << ", " << b.min.y << ") - (" << b.max.x << ", " << b.max.y << ")";
    return o.str();
}

// What one frame drew: the worst spill past the window per graphic name, and the cards' and the
// stamina bar's drawn boxes.
struct FrameLook {
    double time = 0.0;
    int drawn = 0;
    std::map<std::string, Box> outside;
    Box cards;
    Box staminaBar;
};

FrameLook Look(const cv::render::UiAtlas& atlas, double time, glm::ivec2 window) {
    FrameLook look;
    look.time = time;
    cv::Scene& scene = cv::Engine::current().scene();
    cv::render::UiBuilder builder{atlas};
    cv::render::UiDrawList list;
    builder.build(scene, window.x, window.y, list);
    const cv::SceneObject* upgrades = scene.find_object(templates::kUpgradeCanvas);
    const cv::SceneObject* stamina = scene.find_object("StaminaBarCanvas");
    for (const cv::ui::Graphic* graphic : scene.find_all<cv::ui::Graphic>()) {
        const cv::render::UiSpan* span = list.span_of(graphic);
        if (!span || span->vertex_count == 0) continue;
        if (cv::ui::clip_state(graphic->object()).clipped) continue;  // kept on its element by a mask
        ++look.drawn;
        Box box;
        for (std::uint32_t i = 0; i < span->vertex_count; ++i)
            box.add(list.vertices[span->first_vertex + i].position);
        if (box.min.x < -1.0f || box.min.y < -1.0f || box.max.x > window.x + 1.0f ||
            box.max.y > window.y + 1.0f)
            look.outside[graphic->object().name()] = box;
        const cv::ui::Canvas* canvas = cv::ui::canvas_of(graphic->object());
        const cv::SceneObject* root = canvas ? &canvas->root().object() : nullptr;
        if (upgrades && root == upgrades) {
            look.cards.add(box.min);
            look.cards.add(box.max);
        }
        if (stamina && root == stamina) {
            look.staminaBar.add(box.min);
            look.staminaBar.add(box.max);
        }
    }
    return look;
}

class LayoutInWindow : public ::testing::TestWithParam<Window> {
protected:
    test_support::TempFolder folder_{"render_layout"};
};

TEST_P(LayoutInWindow, TextsCardsAndMeterStayInsideTheWindow) {
    REQUIRE_DISPLAY();
    const Window& w = GetParam();
    cv::render::UiAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.build(cv::render::UiAtlasOptions{}, &error)) << error;

    RunOptions run;
    run.headless = false;
    run.dataDir = folder_ / "data";
    run.report = folder_ / "report.json";
    run.autoplay = true;
    run.seed = 7;
    WindowRunOptions window;
    window.width = w.width;
    window.height = w.height;
    window.seconds = 14.0;
    window.frameDt = 1.0 / 60.0;
    window.vsync = false;
    std::vector<FrameLook> looks;
    window.afterFrame = [&](std::uint64_t frame, double time) {
        if (frame % 6 == 0) looks.push_back(Look(atlas, time, {w.width, w.height}));
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunWindowed(run, window, out, err), 0) << err.str();

    ASSERT_GT(looks.size(), 100u);
    int withCards = 0;
    int withBoth = 0;
    for (const FrameLook& look : looks) {
        SCOPED_TRACE(std::string(w.name) + " at " + std::to_string(look.time) + " s");
        EXPECT_GT(look.drawn, 3);
        for (const auto& [name, box] : look.outside) ADD_FAILURE() << name << " drawn at " << Describe(box);
        if (look.cards.empty()) continue;
        ++withCards;
        EXPECT_GE(look.cards.min.x, CARD_MARGIN) << Describe(look.cards);
        EXPECT_LE(look.cards.max.x, w.width - CARD_MARGIN) << Describe(look.cards);
        if (look.staminaBar.empty()) continue;
        ++withBoth;
        // Screen y grows downwards: the bar ends above the cards' top.
        EXPECT_LT(look.staminaBar.max.y, look.cards.min.y)
            << "bar " << Describe(look.staminaBar) << ", cards " << Describe(look.cards);
    }
    // The run spends most of its time in training with the cards shown.
    EXPECT_GT(withCards, static_cast<int>(looks.size()) / 2);
    EXPECT_GT(withBoth, 0);
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, LayoutInWindow, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& shape) {
                             return "W" + std::to_string(shape.param.width) + "x" +
                                    std::to_string(shape.param.height);
                         });

}  // namespace
