#include "content/templates/FeedbackCanvases.h"
#include "content/templates/FeedbackUi.h"
#include "game/presentation/AnimatedTextCanvasController.h"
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
    return t;
}

}  // namespace

void AddAnimatedTextCanvas(cv::SceneObject& parent) {
    namespace ui = feedback_ui;
    cv::SceneObject& holder = parent.scene().create_object(kAnimatedTexts, &parent);

    cv::SceneObject& canvas = ui::Canvas(holder, kAnimatedTextCanvas, kAnimatedTextSortOrder, true);
    auto& controller = canvas.add_component<AnimatedTextCanvasController>();

    cv::ui::Text& slow =
        ui::Text(canvas, "SlowDownText", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 140}, {0, 420}},
                 "SLOW DOWN!", 96.0f, kWarning);
    auto& slowText = slow.object().add_component<SlowDownText>();
    slowText.m_animEase = cv::Ease::OutBack;
    slowText.m_duration = 0.35f;
    slowText.m_targetScale = 1.15f;

    cv::ui::Text& strike =
        ui::Text(canvas, "StrikeText", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 120}, {0, 600}}, "x1",
                 80.0f, kWhite);
    auto& strikeText = strike.object().add_component<StrikeText>();
    strikeText.m_animEase = cv::Ease::OutBack;
    strikeText.m_duration = 0.3f;
    strikeText.m_targetScale = 1.0f;
    strikeText.m_maxStrikeCountColor = kGold;

    // The perfect and money texts stand by the hoop, in metres.
    cv::SceneObject& world = parent.scene().create_object("WorldTexts", &holder);
    cv::ui::Text& perfect = WorldText(world, "PerfectText", "PERFECT!", kGold);
    auto& perfectText = perfect.object().add_component<WorldScaleText>();
    perfectText.m_animEase = cv::Ease::OutBack;
    perfectText.m_duration = 0.45f;
    perfectText.m_targetScale = 1.0f;

    cv::ui::Text& money = WorldText(world, "MoneyText", "+0", kMoneyGreen);
    auto& moneyText = money.object().add_component<MoneyText>();
    moneyText.m_text = &money;
    moneyText.m_animEase = cv::Ease::OutBack;
    moneyText.m_duration = 0.5f;
    moneyText.m_targetScale = 0.8f;

    controller.m_slowdownText = &slowText;
    controller.m_strikeText = &strikeText;
    controller.m_perfectText = &perfectText;
    controller.m_moneyText = &moneyText;
}

}  // namespace templates
