#include "content/templates/FeedbackCanvases.h"
#include "content/templates/FeedbackUi.h"
#include "game/presentation/PauseCanvasController.h"
#include "game/presentation/SettingsButtonComponent.h"
#include "game/presentation/SettingsUIController.h"

namespace templates {

namespace {

// One toggle: the button's own image is the background (green on, grey off), with the icon on
// its left and, on a light plate so the label's colours read, the label and the state in words.
SettingsButtonComponent& Toggle(cv::SceneObject& panel, const char* name, float y) {
    namespace ui = feedback_ui;
    cv::ui::Button& button = ui::Button(
        panel, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {680, 150}, {0, y}}, "btn_med_green_30px");
    cv::SceneObject& o = button.object();
    cv::ui::Image& icon =
        ui::Image(o, "Icon", {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {90, 0}}, "");
    icon.set_raycast_target(false);
    cv::ui::Image& plate =
        ui::Image(o, "Plate", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-210, -36}, {80, 4}}, "plate");
    plate.set_raycast_target(false);
    cv::ui::Text& label = ui::Text(
        plate.object(), "Label", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-180, 0}, {-60, 0}}, "", 56.0f);
    label.set_alignment(cv::ui::Text::Alignment::Left);
    cv::ui::Text& state = ui::Text(plate.object(), "State",
                                   {{1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {130, 0}, {-24, 0}}, "", 52.0f);
    state.set_alignment(cv::ui::Text::Alignment::Right);
    auto& toggle = o.add_component<SettingsButtonComponent>();
    toggle.m_icon = &icon;
    toggle.m_text = &label;
    toggle.m_state = &state;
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

void AddPauseCanvas(cv::SceneObject& parent) {
    namespace ui = feedback_ui;
    cv::SceneObject& canvas = ui::Canvas(parent, kPauseCanvas, kPauseSortOrder, true);
    canvas.add_component<PauseCanvasController>();
    ui::Image(canvas, "Veil", ui::Stretch(), "", {0.0f, 0.0f, 0.0f, 0.55f});
    // Above the middle, over the sky and the hoop: the player stays in view below it, and in
    // landscape, where the screen is a third as tall, it still fits.
    cv::ui::Image& panel = ui::Image(
        canvas, "Panel", {{0.5f, 0.62f}, {0.5f, 0.62f}, {0.5f, 0.5f}, {760, 420}, {0, 0}}, "panel_bg");
    cv::SceneObject& p = panel.object();
    ui::Image(p, "Icon", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {120, 120}, {0, -85}}, "ic_pause");
    ui::Text(p, "Title", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {700, 100}, {0, -15}}, "PAUSED", 80.0f);
    ui::Text(p, "Hint", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {700, 70}, {0, 80}},
             "Tap or press Esc to resume", 44.0f, {0.82f, 0.86f, 0.95f, 1.0f});
}

}  // namespace templates
