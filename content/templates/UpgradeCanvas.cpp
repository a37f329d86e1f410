// The upgrade screen: one button per track, each its track's object.
//
//   UpgradeCanvas   UpgradeCanvasController
//     Stamina / Income / Accuracy   Image, Button, the track
//       Title, Value (PropHolder), Next ("\u2192 11"), MoneyIcon, Price, Rewarded ("FREE"),
//       MatchLimit overlay; UpgradeCardNudge answers a tap the card cannot sell
#include "content/templates/UpgradeCanvas.h"

#include "content/templates/FeedbackUi.h"
#include "game/progression/AccuracyUpgrader.h"
#include "game/progression/IncomeUpgrader.h"
#include "game/progression/PropHolder.h"
#include "game/progression/StaminaUpgrader.h"
#include "game/progression/UpgradeCanvasController.h"
#include "game/progression/UpgradeCardNudge.h"

namespace templates {
namespace {

constexpr const char* ENABLE_SPRITE = "btn_med_green_30px";
constexpr const char* DISABLE_SPRITE = "btn_med_gray_30px";

// Canvas units of the 1080 x 1920 reference screen. The buttons stand on the banner strip
// (150 high) and end well below where the court is pressed to shoot (420 up from the bottom).
constexpr float BUTTON_WIDTH = 320.0f;
constexpr float BUTTON_HEIGHT = 210.0f;
constexpr float BUTTON_BOTTOM = 170.0f;
constexpr float BUTTON_SPACING = 355.0f;
// An unaffordable card stays opaque over the player's legs, only a little dimmed, and its value
// is near black on the grey face.
constexpr glm::vec4 CARD_DISABLED_TINT{0.92f, 0.92f, 0.92f, 1.0f};
constexpr glm::vec4 CARD_DISABLED_VALUE_COLOR{0.08f, 0.09f, 0.12f, 1.0f};

template <typename Track>
void AddTrack(cv::SceneObject& canvas, const char* name, const char* title, float x) {
    namespace ui = feedback_ui;
    const ui::Place place{
        {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {BUTTON_WIDTH, BUTTON_HEIGHT}, {x, BUTTON_BOTTOM}};
    cv::ui::Button& button = ui::Button(canvas, name, place, DISABLE_SPRITE);
    button.set_disabled_tint(CARD_DISABLED_TINT);
    cv::SceneObject& o = button.object();

    ui::Text(o, "Title", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0, 56}, {0, -8}}, title, 40.0f);
    cv::ui::Text& value =
        ui::Text(o, "Value", {{0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0, 66}, {0, 22}}, "", 60.0f);
    auto& prop = value.object().add_component<PropHolder>();
    prop.m_propText = &value;
    // What the next level gives, between the value and the price.
    cv::ui::Text& next = ui::Text(o, "Next", {{0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0, 34}, {0, -26}},
                                  "", 32.0f, {1.0f, 0.93f, 0.55f, 1.0f});

    cv::ui::Image& icon =
        ui::Image(o, "MoneyIcon", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {56, 56}, {-80, 40}}, "ic_cash");
    icon.set_raycast_target(false);
    cv::ui::Text& price =
        ui::Text(o, "Price", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {190, 60}, {30, 40}}, "", 46.0f);

    // Shown in the rewarded look only: the next level for a video instead of money.
    cv::ui::Image& rewarded =
        ui::Image(o, "Rewarded", {{1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {110, 54}, {-45, 0}}, "",
                  {0.96f, 0.72f, 0.12f, 1.0f});
    rewarded.set_raycast_target(false);
    ui::Text(rewarded.object(), "Label", ui::Stretch(), "FREE", 34.0f);
    rewarded.object().set_active(false);

    // The match limit: a press on the button under it says why nothing is sold.
    cv::ui::Image& limit =
        ui::Image(o, "MatchLimit", {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0, 84}, {0, 0}}, "",
                  {0.0f, 0.0f, 0.0f, 0.72f});
    limit.set_raycast_target(false);
    ui::Text(limit.object(), "Label", ui::Stretch(), "PLAY MATCH", 36.0f);
    limit.object().set_active(false);

    auto& track = o.add_component<Track>();
    track.PropHolder = &prop;
    track.m_moneyField = &price;
    track.m_enableButtonSprite = ENABLE_SPRITE;
    track.m_disableButtonSprite = DISABLE_SPRITE;
    track.m_upgradeButton = &button;
    track.m_rewardedText = &rewarded.object();
    track.m_moneyIcon = &icon.object();
    track.m_matchLimitBacground = &limit.object();
    track.m_nextValueField = &next;

    auto& nudge = o.add_component<UpgradeCardNudge>();
    nudge.Button = &button;
    nudge.MissingMoney = [&track] { return track.GetMissingMoney(); };
}

}  // namespace

void AddUpgradeCanvas(cv::SceneObject& parent) {
    namespace ui = feedback_ui;
    cv::SceneObject& canvas = ui::Canvas(parent, kUpgradeCanvas, kUpgradeSortOrder, true);
    auto& controller = canvas.add_component<UpgradeCanvasController>();
    controller.EnableTextColor = {1.0f, 1.0f, 1.0f, 1.0f};
    controller.DisableTextColor = CARD_DISABLED_VALUE_COLOR;

    AddTrack<StaminaUpgrader>(canvas, kStaminaTrack, "STAMINA", -BUTTON_SPACING);
    AddTrack<IncomeUpgrader>(canvas, kIncomeTrack, "INCOME", 0.0f);
    AddTrack<AccuracyUpgrader>(canvas, kAccuracyTrack, "ACCURACY", BUTTON_SPACING);
}

}  // namespace templates
