#include "content/templates/FeedbackCanvases.h"
#include "content/templates/FeedbackUi.h"
#include "content/templates/HudCanvases.h"
#include "content/templates/Templates.h"
#include "game/presentation/AnimatedTextCanvasController.h"
#include "game/presentation/FloatingTextLayout.h"
#include "game/presentation/SlowDownText.h"
#include "game/presentation/StrikeText.h"
#include "game/presentation/WorldScaleText.h"
#include "game/progression/MoneyText.h"

namespace templates {

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kWarning{1.0f, 0.36f, 0.25f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.82f, 0.0f, 1.0f};
constexpr glm::vec4 kMoneyGreen{0.42f, 0.95f, 0.45f, 1.0f};
constexpr glm::vec4 kOutline{0.08f, 0.06f, 0.12f, 0.9f};
// Ems: about three pixels at the reference screen's font sizes.
constexpr float kOutlineWidth = 0.07f;
// Over the training screen's panels, under the result and league screens.
constexpr int kFloatingTextSortOrder = kTrainingCanvasSortOrder + 1;
// Canvas units from the stamina bar's centre to the warning's: its hint line clears the bar, and
// in landscape the warning stays under the hoop.
constexpr float SLOW_DOWN_ABOVE_BAR = 145.0f;

// A text standing in the world (metres), not on a canvas.
cv::ui::Text& WorldText(cv::SceneObject& parent, const std::string& name, const std::string& text,
                        glm::vec4 color) {
    cv::SceneObject& o = parent.scene().create_object(name, &parent);
    // Hidden until its first basket: at full size it would stand at the court's centre, where the
    // versus view looks.
    o.transform().set_local_scale(glm::vec3(0.0f));
    auto& t = o.add_component<cv::ui::Text>();
    t.set_text(text);
    t.set_font_size(1.0f);
    t.set_color(color);
    t.set_alignment(cv::ui::Text::Alignment::Center);
    t.set_raycast_target(false);
    t.set_outline(kOutline, kOutlineWidth);
    return t;
}

}  // namespace

void AddAnimatedTextCanvas(cv::SceneObject& parent) {
    namespace ui = feedback_ui;
    cv::SceneObject& holder = parent.scene().create_object(kAnimatedTexts, &parent);

    cv::SceneObject& canvas = ui::Canvas(holder, kAnimatedTextCanvas, kAnimatedTextSortOrder, true);
    auto& controller = canvas.add_component<AnimatedTextCanvasController>();

    // Low on the screen, over the stamina bar it points to: the hoop stays in view while the player
    // rests, and the pulse stays clear of the perfect and money texts beside the hoop.
    cv::ui::Text& slow = ui::Text(canvas, "SlowDownText",
                                  {kStaminaBarAnchor,
                                   kStaminaBarAnchor,
                                   {0.5f, 0.5f},
                                   {800, 140},
                                   {0, kStaminaBarHeight + SLOW_DOWN_ABOVE_BAR}},
                                  "SLOW DOWN!", 96.0f, kWarning);
    slow.set_outline(kOutline, kOutlineWidth);
    cv::ui::Text& hint =
        ui::Text(slow.object(), "SlowDownHint", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 1.0f}, {800, 60}, {0, 0}},
                 "rest to refill your stamina \u2193", 44.0f, kWhite);
    hint.set_outline(kOutline, kOutlineWidth);
    auto& slowText = slow.object().add_component<SlowDownText>();
    slowText.m_animEase = cv::Ease::OutBack;
    slowText.m_duration = 0.35f;
    slowText.m_targetScale = 1.15f;

    cv::ui::Text& strike =
        ui::Text(canvas, "StrikeText", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 120}, {0, 600}}, "x1",
                 80.0f, kWhite);
    strike.set_outline(kOutline, kOutlineWidth);
    auto& strikeText = strike.object().add_component<StrikeText>();
    strikeText.m_animEase = cv::Ease::OutBack;
    strikeText.m_duration = 0.3f;
    strikeText.m_targetScale = 1.0f;
    strikeText.m_maxStrikeCountColor = kGold;

    // The perfect and money texts stand by the hoop, in metres.
    cv::SceneObject& world = parent.scene().create_object("WorldTexts", &holder);
    cv::ui::Text& perfect = WorldText(world, "PerfectText", "PERFECT!", kGold);
    perfect.set_screen_placement(cv::ui::Text::ScreenPlacement{.em = 0.075f});
    auto& perfectText = perfect.object().add_component<WorldScaleText>();
    perfectText.m_animEase = cv::Ease::OutBack;
    perfectText.m_duration = 0.45f;
    perfectText.m_targetScale = 1.0f;

    cv::ui::Text& money = WorldText(world, "MoneyText", "+0", kMoneyGreen);
    money.set_screen_placement(cv::ui::Text::ScreenPlacement{.em = 0.06f});
    auto& moneyText = money.object().add_component<MoneyText>();
    moneyText.m_text = &money;
    moneyText.m_animEase = cv::Ease::OutBack;
    moneyText.m_duration = 0.5f;
    moneyText.m_targetScale = 0.8f;

    // The world texts are drawn beside the hoop, not at their world points (the money text's stands
    // off the court's side).
    auto& layout = world.add_component<FloatingTextLayout>();
    layout.m_perfectText = &perfect;
    layout.m_moneyText = &money;
    layout.m_sortOrder = kFloatingTextSortOrder;

    controller.m_slowdownText = &slowText;
    controller.m_strikeText = &strikeText;
    controller.m_perfectText = &perfectText;
    controller.m_moneyText = &moneyText;
}

}  // namespace templates
