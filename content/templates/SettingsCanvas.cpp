#include "content/templates/FeedbackCanvases.h"
#include "content/templates/FeedbackUi.h"
#include "game/presentation/SettingsButtonComponent.h"
#include "game/presentation/SettingsUIController.h"

namespace templates {

namespace {

// One toggle: the button's own image is the background, with an icon and a label on it.
SettingsButtonComponent& Toggle(cv::SceneObject& panel, const char* name, float y) {
    namespace ui = feedback_ui;
    cv::ui::Button& button = ui::Button(
        panel, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {680, 150}, {0, y}}, "btn_med_green_30px");
    cv::SceneObject& o = button.object();
    cv::ui::Image& icon =
        ui::Image(o, "Icon", {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {90, 0}}, "");
    icon.set_raycast_target(false);
    cv::ui::Text& label =
        ui::Text(o, "Label", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-200, 0}, {60, 0}}, "", 60.0f);
    auto& toggle = o.add_component<SettingsButtonComponent>();
    toggle.m_icon = &icon;
    toggle.m_text = &label;
    toggle.m_buttonImage = o.get_component<cv::ui::Image>();
    toggle.m_button = &button;
    return toggle;
}

}  // namespace

void AddSettingsCanvas(cv::SceneObject& parent) {
    namespace ui = feedback_ui;
    cv::SceneObject& canvas = ui::Canvas(parent, kSettingsCanvas, kSettingsSortOrder, true);
    auto& controller = canvas.add_component<SettingsUIController>();

    // The dimmed backdrop takes every touch while the panel is open.
    ui::Image(canvas, "Backdrop", ui::Stretch(), "", {0.0f, 0.0f, 0.0f, 0.6f});
    cv::ui::Image& panel = ui::Image(
        canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {860, 1000}, {0, 0}}, "panel_bg");
    cv::SceneObject& p = panel.object();
    ui::Text(p, "Title", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {700, 120}, {0, -90}}, "SETTINGS", 76.0f);

    controller.m_soundButtonComponent = &Toggle(p, kSoundToggle, 230.0f);
    controller.m_musicButtonComponent = &Toggle(p, kMusicToggle, 50.0f);
    controller.m_hapticButtonComponent = &Toggle(p, kHapticToggle, -130.0f);

    cv::ui::Button& close =
        ui::Button(p, kSettingsClose, {{1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {110, 110}, {-70, -70}}, "",
                   {0.85f, 0.25f, 0.25f, 1.0f});
    ui::Text(close.object(), "X", ui::Stretch(), "X", 64.0f);
    controller.m_closeButton = &close;
    controller.m_version =
        &ui::Text(p, "Version", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {400, 70}, {0, 70}}, "v", 40.0f,
                  {0.7f, 0.7f, 0.7f, 1.0f});
}

}  // namespace templates
