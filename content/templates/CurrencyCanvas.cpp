/*
 * Builds the money counter and settings button on their own canvas, then hands the label, counter
 * transform and button to the controller that drives them.
 */
#include "content/templates/FeedbackCanvases.h"
#include "content/templates/FeedbackUi.h"
#include "game/progression/CurrencyCanvasController.h"

namespace templates {

void AddCurrencyCanvas(cv::SceneObject& parent) {
    namespace ui = feedback_ui;
    cv::SceneObject& canvas = ui::Canvas(parent, kCurrencyCanvas, kCurrencySortOrder, true);
    auto& controller = canvas.add_component<CurrencyCanvasController>();

    // Hung from the top centre: 110 high and centred 100 below the edge, it spans 45 to 155 units
    // down.
    const ui::Place top{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {440, 110}, {0, -100}};
    cv::ui::Image& background = ui::Image(canvas, kMoneyCounter, top, "", {0.08f, 0.1f, 0.16f, 0.75f});
    ui::Image(background.object(), "CashIcon", {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {90, 90}, {60, 0}},
              "ic_cash");
    // Stretched over the counter, so -130 shrinks its width: 440 - 130 = 310, running from 115 to
    // 425 and clearing the icon, which ends at 105.
    cv::ui::Text& label =
        ui::Text(background.object(), "MoneyLabel",
                 {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-130, 0}, {50, 0}}, "0", 64.0f);

    cv::ui::Button& settings =
        ui::Button(canvas, kSettingsButton,
                   {{1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {120, 120}, {-90, -100}}, "ic_settings");

    controller.m_moneyField = &label;
    controller.m_moneyBgTransform = &background.object().transform();
    controller.SettingsButton = &settings;
}

}  // namespace templates
