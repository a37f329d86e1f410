// The win and lose screens and the flying money.
//
//   SuccessCanvas    SuccessCanvasController
//     Panel          Title, Score (YOU / OPPONENT: points and FG %), Bar, Rewarded, Get, Pop
//       Bar          LevelEndMiniGameManager, WinUiMultiplierManager
//         Zone x2 ... one WinUiMultiplierController each, on an arc over the needle's pivot
//         Needle     the turned rectangle (Indicator), Dot1 ... the marks drawn along it, Hub
//       Rewarded     the multiplier and the multiplied amount (where the money flies from)
//       Get          the plain reward, shown 2 s after the screen
//   FailCanvas       FailCanvasController: Panel with Title, Score, TryAgain, BackToTraining
//   FlyingMoneyCanvas  FlyingMoney: ResourceAnimationController, DefaultStart
#include <cmath>
#include <string>

#include "content/templates/FeedbackCanvases.h"
#include "content/templates/LeagueScreens.h"
#include "content/templates/LeagueUi.h"
#include "game/progression/FailCanvasController.h"
#include "game/progression/LevelEndMiniGameManager.h"
#include "game/progression/ResourceAnimationController.h"
#include "game/progression/SuccessCanvasController.h"
#include "game/progression/SuccessEffect.h"
#include "game/progression/WinUiMultiplierController.h"
#include "game/progression/WinUiMultiplierManager.h"
#include "game/services/AnimationCurveAsset.h"
#include "platform/tween/easing.h"

namespace templates {
namespace {

using namespace league_ui;

// The panel under the leaderboard: 910 down from the top to 160 above the bottom.
constexpr float PANEL_TOP = 910.0f;
// In the 1080 x 1920 reference the width leaves 60 free on each side, and the lower edge at 910 +
// 850 = 1760 stays 10 clear of the banner strip, which begins at 1770.
constexpr glm::vec2 PANEL_SIZE{960.0f, 850.0f};

// The multiplier zones, left to right, by needle angle (degrees, counter-clockwise from up); each
// holds the angles a with low < a <= high. The sweep runs from +45 to -45.
struct ZoneRow {
    int multiplier;
    float low;
    float high;
    glm::vec4 tile;
};
// Neighbours share a limit, so no angle of the sweep falls between zones or into two: 28 belongs
// to the x3 zone and 10 to the x5 zone. The outer limits lie one degree past the sweep; with a low
// of -45 the last angle, -45 itself, would belong to no zone.
constexpr ZoneRow ZONES[] = {
    {2, 28.0f, 46.0f, {0.4f, 0.75f, 1.0f, 1.0f}},   {3, 10.0f, 28.0f, {0.78f, 0.55f, 1.0f, 1.0f}},
    {5, -10.0f, 10.0f, {1.0f, 0.72f, 0.2f, 1.0f}},  {3, -28.0f, -10.0f, {0.78f, 0.55f, 1.0f, 1.0f}},
    {2, -46.0f, -28.0f, {0.4f, 0.75f, 1.0f, 1.0f}},
};
// Straight up, the needle's last dot ends at 200 + 15 = 215 and the x5 tile begins at 250 - 33 =
// 217, so they do not touch while the tile has its plain size. Change radius, tile and needle
// length together.
constexpr float ZONE_RADIUS = 250.0f;
constexpr glm::vec2 ZONE_TILE{76.0f, 66.0f};
constexpr float NEEDLE_LENGTH = 200.0f;
constexpr int NEEDLE_DOTS = 8;
// The x5 tile then reaches up to 290 + 250 + 33 = 573, or 579.6 at 1.2 times its size, just below
// the score block, whose lower edge is at 850 - 270 = 580.
constexpr float PIVOT_Y = 290.0f;  // above the panel's bottom

// The sweep eases in and out at both ends, so the needle lingers on the small multipliers.
const AnimationCurveAsset& SweepCurve() {
    // Static because the bar keeps a pointer to the curve after the builder has returned.
    static const AnimationCurveAsset curve = [] {
        AnimationCurveAsset asset;
        // A quarter of the way through, the eased value is about 0.146 instead of 0.25. Over a
        // sweep from +45 to -45 that is an angle of about 32, still in the x2 zone, where an even
        // sweep would be at 22.5 in the x3 zone.
        asset.Curve = [](float t) { return cv::ease(cv::Ease::InOutSine, t); };
        return asset;
    }();
    return curve;
}

// Shared by both result screens. The panel hangs from the canvas's top edge, and its title takes
// the first 100 units, which is where the score block starts.
cv::SceneObject& Panel(cv::SceneObject& canvas, const std::string& title, glm::vec4 titleColor) {
    cv::SceneObject& panel =
        Picture(canvas, "Panel", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, PANEL_SIZE, {0, -PANEL_TOP}},
                "panel_bg")
            .object();
    Caption(panel, "Title", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0, 90}, {0, -10}}, title, 72.0f,
            titleColor);
    return panel;
}

// Borrowed pointers to labels that the scene owns; left is the user's side and right the
// opponent's.
struct ScoreLabels {
    cv::ui::Text* left = nullptr;
    cv::ui::Text* right = nullptr;
    cv::ui::Text* leftFg = nullptr;
    cv::ui::Text* rightFg = nullptr;

    // Both result screens name their four labels alike.
    template <typename Screen>
    void WireTo(Screen& screen) const {
        // Being a template, this needs no common base class, only that the screen has these four
        // members.
        screen.m_leftScore = left;
        screen.m_rightScore = right;
        screen.m_leftFGScore = leftFg;
        screen.m_rightFGScore = rightFg;
    }
};

// "YOU 54 - 48 OPPONENT", with each side's field-goal percentage under its points.
ScoreLabels Score(cv::SceneObject& panel) {
    // The block is 960 - 60 = 900 wide, so the columns are centred at 225 and 675. At 360 wide
    // each they leave 90 between them for the dash.
    cv::SceneObject& score =
        ui::Element(panel, "Score", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {-60, 170}, {0, -100}});
    ScoreLabels labels;
    // The last two parameters are references to pointers: the call fills in the caller's labels as
    // it builds the column.
    const auto side = [&score](const char* name, const char* who, float anchor, cv::ui::Text*& points,
                               cv::ui::Text*& fg) {
        cv::SceneObject& column =
            ui::Element(score, name, {{anchor, 0.0f}, {anchor, 1.0f}, {0.5f, 0.5f}, {360, 0}, {0, 0}});
        Caption(column, "Who", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0, 44}, {0, 0}}, who, 36.0f,
                MUTED);
        points = &Caption(column, "Points", {{0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {0, 0}}, "0",
                          80.0f);
        // The number is right-aligned and ends at x = 190, exactly where the unit after it begins,
        // so it grows to the left and "% FG" stays put whether it has one digit or three.
        fg = &Caption(column, "FG", {{0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {200, 40}, {190, 0}}, "0",
                      34.0f, MUTED, Align::Right);
        Caption(column, "FGUnit", {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {160, 40}, {190, 0}}, "% FG",
                34.0f, MUTED, Align::Left);
    };
    side("User", "YOU", 0.25f, labels.left, labels.leftFg);
    side("Opponent", "OPPONENT", 0.75f, labels.right, labels.rightFg);
    Caption(score, "Dash", ui::Stretch(), "-", 80.0f);
    return labels;
}

void Bar(cv::SceneObject& panel, LevelEndMiniGameManager& bar) {
    // The holder has no size and sits on the needle's pivot, so the positions of everything in it
    // are offsets from that pivot.
    cv::SceneObject& holder =
        ui::Element(panel, "Bar", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {0, 0}, {0, PIVOT_Y}});
    auto& zones = holder.add_component<WinUiMultiplierManager>();
    for (const ZoneRow& row : ZONES) {
        // The tile goes to the middle of its zone, in radians: the left x3 zone gives (10 + 28) /
        // 2 = 19 degrees, about 0.33.
        const float middle = (row.low + row.high) * 0.5f * 3.14159265f / 180.0f;
        // Angles grow counter-clockwise from up, so a positive one lies to the left and the sine
        // is negated: 19 degrees lands at about (-81, 236).
        const glm::vec2 at{-std::sin(middle) * ZONE_RADIUS, std::cos(middle) * ZONE_RADIUS};
        // The x2 and x3 names each occur twice, so a lookup by name cannot tell the pair apart;
        // the manager's Controllers list holds them all, left to right.
        cv::ui::Image& tile =
            Picture(holder, "Zone x" + std::to_string(row.multiplier),
                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, ZONE_TILE, at}, GREY_BUTTON, row.tile);
        cv::ui::Text& label =
            Caption(tile.object(), "Label", ui::Stretch(), "x" + std::to_string(row.multiplier), 44.0f);
        auto& zone = tile.object().add_component<WinUiMultiplierController>();
        zone.Tmp = &label;
        // The upper limit goes first here, the reverse of the order in ZoneRow.
        zone.ActiveSpace = {row.high, row.low};
        zone.m_multiplier = row.multiplier;
        zone.ActiveScale = 1.2f;
        zone.ActiveColor = GOLD;
        zone.PassiveColor = glm::vec4(1.0f);
        zones.Controllers.push_back(&zone);
    }

    const ui::Place atPivot{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {12, NEEDLE_LENGTH}, {0, 0}};
    // The needle has no picture of its own; it is a bare rectangle for the bar to turn, and the
    // dots make it visible.
    cv::SceneObject& needle = ui::Element(holder, "Needle", atPivot);
    for (int i = 0; i < NEEDLE_DOTS; ++i) {
        const float size = i + 1 == NEEDLE_DOTS ? 30.0f : 18.0f;
        cv::ui::Image& dot = Picture(holder, "Dot" + std::to_string(i + 1),
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {size, size}, {0, 0}}, "",
                                     i + 1 == NEEDLE_DOTS ? GOLD : glm::vec4(1.0f));
        // The dots are children of the holder, not of the needle, so turning the needle does not
        // carry them along. Each is handed over with its distance from the pivot, 25, 50 and so on
        // up to 200, and starts at the pivot itself.
        bar.IndicatorMarks.push_back(
            {&dot.object().transform(), NEEDLE_LENGTH * static_cast<float>(i + 1) / NEEDLE_DOTS});
    }
    // Added after the dots, so it covers the pivot end of the needle.
    Picture(holder, "Hub", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {56, 56}, {0, 0}}, "coin");
    bar.Indicator = &needle.transform();
    bar.MultiplierManager = &zones;
    bar._curve = &SweepCurve();
    bar._indicatorSpeed = 1.0f;
}

void BuildSuccess(cv::SceneObject& parent) {
    cv::SceneObject& canvas = ui::Canvas(parent, kSuccessCanvas, kResultSortOrder, true);
    cv::SceneObject& panel = Panel(canvas, "VICTORY!", GOLD);
    const ScoreLabels score = Score(panel);

    // This element covers the whole panel, so PIVOT_Y inside it still counts from the panel's
    // bottom edge.
    cv::SceneObject& barObject = ui::Element(panel, "BarHolder", ui::Stretch());
    auto& bar = barObject.add_component<LevelEndMiniGameManager>();
    Bar(barObject, bar);

    cv::ui::Button& rewarded =
        ui::Button(panel, kRewardedButton, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {600, 140}, {0, 130}},
                   GREEN_BUTTON);
    cv::SceneObject& r = rewarded.object();
    Picture(r, "AdIcon", {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {64, 64}, {70, 0}}, "play");
    cv::ui::Text& multiplier = Caption(
        r, "Multiplier", {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {150, 0}, {110, 0}}, "x1", 64.0f, GOLD);
    // Starts at 260, where the multiplier's box (110 + 150) ends, and stops 30 short of the
    // button's right edge: 260 + 600 - 290 = 570.
    cv::ui::Text& amount =
        Caption(r, "Amount", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {-290, 0}, {260, 0}}, "", 60.0f,
                glm::vec4(1.0f), Align::Left);

    // No sprite and a fully transparent colour: only the label is seen, but the whole 460 x 96
    // area is the button. Its top at 116 stays 14 below the rewarded button.
    cv::ui::Button& get =
        ui::Button(panel, kGetButton, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {460, 96}, {0, 20}}, "",
                   glm::vec4(0.0f));
    cv::ui::Text& getText = Caption(get.object(), "Label", ui::Stretch(), "", 46.0f, MUTED);

    // Centred at 200, the middle of the rewarded button (130 + 140 / 2), and added after it so
    // that it shows on top. As a Picture it takes no touches away from the button.
    cv::ui::Image& pop =
        Picture(panel, "Pop", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {160, 160}, {0, 200}}, "star", GOLD);
    auto& effect = pop.object().add_component<SuccessEffect>();
    effect.m_ease = cv::Ease::OutBack;
    effect.m_duration = 0.25f;
    effect.m_targetScale = 1.2f;

    // Added last, when every part it points to has been built.
    auto& controller = canvas.add_component<SuccessCanvasController>();
    controller.m_levelEndMiniGameManager = &bar;
    controller.m_rewardedButton = &rewarded;
    controller.m_getButton = &get;
    controller.m_rewardedAmountText = &amount;
    controller.m_rewardedMultiplierText = &multiplier;
    controller.m_getButtonText = &getText;
    score.WireTo(controller);
    controller.m_successEffect = &effect;
}

void BuildFail(cv::SceneObject& parent) {
    cv::SceneObject& canvas = ui::Canvas(parent, kFailCanvas, kResultSortOrder, true);
    cv::SceneObject& panel = Panel(canvas, "DEFEAT", {1.0f, 0.45f, 0.4f, 1.0f});
    const ScoreLabels score = Score(panel);
    // Begins 30 below the score block, which ends 100 + 170 = 270 down the panel.
    Caption(panel, "Hint", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {-60, 60}, {0, -300}},
            "Train harder or try the match again", 38.0f, MUTED);
    cv::ui::Button& tryAgain = LabelledButton(
        panel, kTryAgainButton, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {600, 150}, {0, 230}},
        GREEN_BUTTON, "TRY AGAIN", 64.0f);
    cv::ui::Button& back = LabelledButton(panel, kBackToTrainingButton,
                                          {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {600, 130}, {0, 60}},
                                          GREY_BUTTON, "BACK TO TRAINING", 52.0f);

    auto& controller = canvas.add_component<FailCanvasController>();
    controller.m_tryAgain = &tryAgain;
    controller.m_backToTraining = &back;
    score.WireTo(controller);
}

}  // namespace

void AddResultScreens(cv::SceneObject& parent) {
    BuildSuccess(parent);
    BuildFail(parent);
}

void AddFlyingMoney(cv::SceneObject& parent) {
    cv::SceneObject& canvas = ui::Canvas(parent, kFlyingMoneyCanvas, kFlyingMoneySortOrder, false);
    // The group is used without a check, so this relies on ui::Canvas having put one on the
    // canvas. This canvas sorts above the result screens, and their buttons would be blocked if it
    // caught touches.
    canvas.get_component<cv::ui::CanvasGroup>()->set_blocks_raycasts(false);
    cv::SceneObject& holder = ui::Element(canvas, "FlyingMoney", ui::Stretch());
    holder.add_component<cv::ui::CanvasGroup>().set_blocks_raycasts(false);
    cv::SceneObject& start =
        ui::Element(holder, "DefaultStart", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, -200}});

    auto& money = holder.add_component<ResourceAnimationController>();
    // Static because the controller keeps only a pointer to the template, which has to stay valid
    // after this function returns.
    static const cv::Template icon{"FlyingMoneyIcon", [](cv::SceneObject& root) {
                                       root.set_layer(cv::kUiLayer);
                                       auto& rect = root.add_component<cv::ui::RectTransform>();
                                       rect.set_size_delta({84.0f, 84.0f});
                                       auto& image = root.add_component<cv::ui::Image>();
                                       image.set_sprite("ic_cash");
                                       image.set_raycast_target(false);
                                   }};
    money.ResourceIcon = &icon;
    money.DefaultStartPoint = &start.transform();
    // The money bar's counter, built before this: where the icons land and what bounces.
    if (cv::SceneObject* bar = parent.find_child(kCurrencyCanvas)) {
        // If the bar or its counter is not found, nothing is reported and both fields keep the
        // values the controller gave them.
        if (cv::SceneObject* counter = bar->find_child(kMoneyCounter)) {
            money.Target = &counter->transform();
            money.transformToAnim = &counter->transform();
        }
    }
}

}  // namespace templates
