// The HUD screens of the game scene.
//
//   ZoneProgressCanvas   ProgressBarUiController
//     ZoneProgressPanel: CurrentZone, TargetZone, Bar (Fill), Progress
//   TrainingCanvas       TrainingCanvasController
//     PlayerCard         Card: Cover, Power (CardPowerVisualController), Pose, Salary, Stats, shine
//     LeaguePanel        LeagueName, Marks (five stars, the lit ones are m_progressList)
//     MatchButton        Button, MatchButtonAnimator, Label, shine
//   VersusCanvas         VersusCanvasController
//     VersusHeader: UserInfo, OpponentInfo, "VS", AccuracyRow, StaminaRow (VersusPropHolder)
//     KeepTraining, MatchTime
//   GameplayCanvas       GameplayCanvas: Scoreboard (LeftPoint, Timer, RightPoint)
//   LevelProgressCanvas  ProgressBarCanvasController
#include "content/templates/HudCanvases.h"

#include <string>

#include "content/templates/FeedbackUi.h"
#include "content/templates/ShineStreak.h"
#include "game/presentation/GameplayCanvas.h"
#include "game/presentation/MatchButtonAnimator.h"
#include "game/presentation/ProgressBarCanvasController.h"
#include "game/presentation/ProgressBarUiController.h"
#include "game/presentation/TrainingCanvasController.h"
#include "game/presentation/VersusCanvasController.h"
#include "game/presentation/VersusPropHolder.h"
#include "game/presentation/VersusUIPlayerInfo.h"
#include "game/progression/Card.h"
#include "game/progression/CardPowerVisualController.h"
#include "game/progression/CardSprites.h"
#include "game/progression/PropHolder.h"

namespace templates {
namespace {

namespace ui = feedback_ui;
using Align = cv::ui::Text::Alignment;

constexpr glm::vec4 PANEL_COLOR{0.08f, 0.10f, 0.16f, 0.72f};
constexpr glm::vec4 DARK_TEXT{0.10f, 0.12f, 0.20f, 1.0f};
constexpr glm::vec4 GOLD_TEXT{1.0f, 0.84f, 0.30f, 1.0f};
constexpr glm::vec4 MARK_OFF{0.32f, 0.35f, 0.42f, 1.0f};
// These names stand only for a look: the gray sprite is worn by the keep-training button, which is
// a full button like its green neighbour.
constexpr const char* ENABLE_SPRITE = "btn_med_green_30px";
constexpr const char* DISABLE_SPRITE = "btn_med_gray_30px";

// The left and right columns of the training screen start below the zone progress bar.
constexpr float COLUMN_TOP = 330.0f;
// Also enters the match button's position, which is measured to its centre, so a change here moves
// all three side pieces together.
constexpr float SIDE_MARGIN = 20.0f;

// Sets the alignment after ui::Text, which centres every text it makes. The text still takes no
// touches, so a label may cover the button it names.
cv::ui::Text& Label(cv::SceneObject& parent, const std::string& name, const ui::Place& place,
                    const std::string& text, float size, glm::vec4 color = glm::vec4(1.0f),
                    Align align = Align::Center) {
    cv::ui::Text& t = ui::Text(parent, name, place, text, size, color);
    t.set_alignment(align);
    return t;
}

// Puts the holder on the text's own object, so the text must exist first and should be passed here
// once; a second call would ask for another holder on the same object.
PropHolder& Prop(cv::ui::Text& text) {
    auto& prop = text.object().add_component<PropHolder>();
    prop.m_propText = &text;
    return prop;
}

// Backgrounds never take touches: only the buttons on a screen do.
cv::ui::Image& Backdrop(cv::SceneObject& parent, const std::string& name, const ui::Place& place,
                        const std::string& sprite, glm::vec4 color) {
    // ui::Image leaves the touch setting alone, so a touchable picture must be made through it or
    // ui::Button, not through this helper.
    cv::ui::Image& image = ui::Image(parent, name, place, sprite, color);
    image.set_raycast_target(false);
    return image;
}

// ---- zone progress bar ----------------------------------------------------------------------

constexpr float ZONE_BAR_WIDTH = 600.0f;
// Shared by the bar, its fill and both end sizes given to the controller, so the fill keeps the
// bar's height.
constexpr float ZONE_BAR_HEIGHT = 34.0f;

// Builds the panel and hands the controller pointers to the pieces that change: both zone names,
// the fill and the progress text. The arrow and the backgrounds stay fixed, so no pointer to them
// is kept.
void BuildZoneProgress(cv::SceneObject& canvas, ProgressBarUiController& controller) {
    cv::ui::Image& panel =
        Backdrop(canvas, "ZoneProgressPanel",
                 {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {700, 130}, {0, -180}}, "", PANEL_COLOR);
    cv::SceneObject& p = panel.object();
    // A size on a stretched axis is added to the anchored span: half of the 700-wide panel is 350,
    // less 30 gives 320, so this text runs from 30 to 350. The target zone mirrors it from 350 to
    // 670.
    controller.CurrentZoneText =
        &Label(p, "CurrentZone", {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}, {-30, 56}, {30, -8}}, "", 36.0f,
               glm::vec4(1.0f), Align::Left);
    controller.TargetZoneText =
        &Label(p, "TargetZone", {{0.5f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-30, 56}, {-30, -8}}, "", 36.0f,
               GOLD_TEXT, Align::Right);
    Label(p, "Arrow", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {80, 56}, {0, -8}}, ">", 36.0f, GOLD_TEXT);

    cv::ui::Image& bar = Backdrop(
        p, "Bar", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {ZONE_BAR_WIDTH, ZONE_BAR_HEIGHT}, {0, 18}}, "",
        {0.0f, 0.0f, 0.0f, 0.55f});
    // Starts with no width and has its pivot on the left edge, so a growing width extends it to
    // the right from the bar's start.
    cv::ui::Image& fill = Backdrop(bar.object(), "Fill",
                                   {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {0, ZONE_BAR_HEIGHT}, {0, 0}},
                                   "", {0.30f, 0.85f, 0.40f, 1.0f});
    controller.FillBar = fill.object().get_component<cv::ui::RectTransform>();
    // The two end sizes of the fill, empty and full. They differ only in width, 0 against 600, and
    // the full one must match the bar or the fill would stop short of it or run past it.
    controller.Min = {0.0f, ZONE_BAR_HEIGHT};
    controller.Max = {ZONE_BAR_WIDTH, ZONE_BAR_HEIGHT};
    // A child of the bar, not of the fill, so the figure stays centred over the full 600 units
    // however narrow the fill is.
    controller.ProgressText = &Label(bar.object(), "Progress", ui::Stretch(), "0/0", 30.0f);
}

// ---- player card ----------------------------------------------------------------------------

constexpr glm::vec2 CARD_SIZE{280.0f, 440.0f};

// A small figure with its caption under it, for the card's bottom row.
PropHolder& StatTile(cv::SceneObject& card, const std::string& name, const std::string& caption, float x) {
    // `x` is the tile's centre from the card's middle. With 116-wide tiles at -62 and 62 they
    // cover -120 to -4 and 4 to 120, which leaves 8 between them and 20 to each edge of the
    // 280-wide card.
    cv::SceneObject& tile =
        ui::Element(card, name, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {116, 86}, {x, 16}});
    cv::ui::Text& value = Label(tile, "Value", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0, 48}, {0, 0}},
                                "0", 38.0f, DARK_TEXT);
    Label(tile, "Caption", {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0, 32}, {0, 4}}, caption, 22.0f,
          DARK_TEXT);
    // Returns the holder of the figure only; the caption is fixed text.
    return Prop(value);
}

// Lays out the card from its cover down, then adds the Card component to the cover's own object
// and points it at the pieces. The card keeps the address of `sprites`, so they must outlive it.
void BuildPlayerCard(cv::SceneObject& canvas, const CardSprites& sprites) {
    cv::ui::Image& cover =
        Backdrop(canvas, kPlayerCard,
                 {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, CARD_SIZE, {SIDE_MARGIN, -COLUMN_TOP}},
                 sprites.m_rookieCard, glm::vec4(1.0f));
    cv::SceneObject& card = cover.object();

    cv::ui::Image& pose = Backdrop(
        card, "Pose", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {200, 200}, {36, -22}}, "", glm::vec4(1.0f));

    // The figure fills this holder, and the holder's transform goes to the power visual, so moving
    // or scaling it carries the figure along. The "POWER" caption hangs on the card itself and
    // stays put.
    cv::SceneObject& power =
        ui::Element(card, "Power", {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {136, 80}, {78, -62}});
    cv::ui::Text& powerValue = Label(power, "Value", ui::Stretch(), "0", 64.0f, DARK_TEXT);
    Label(card, "PowerCaption", {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {120, 30}, {78, -114}}, "POWER",
          24.0f, DARK_TEXT);
    auto& powerVisual = power.add_component<CardPowerVisualController>();
    powerVisual.m_powerText = &powerValue;
    powerVisual.m_textHolder = &power.transform();
    powerVisual.m_colors = {{0.62f, 0.10f, 0.10f, 1.0f},
                            {0.10f, 0.20f, 0.55f, 1.0f},
                            {0.08f, 0.42f, 0.20f, 1.0f},
                            {0.45f, 0.12f, 0.52f, 1.0f}};

    // The bottom rows are stacked by hand, measured up from the card's lower edge: tiles 16 to
    // 102, points 106 to 154, salary 156 to 204. A taller row needs those above it moved up.
    cv::SceneObject& salary =
        ui::Element(card, "Salary", {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {-32, 48}, {0, 156}});
    Backdrop(salary, "CashIcon", {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {46, 46}, {24, 0}}, "ic_cash",
             glm::vec4(1.0f));
    // The row is 280 - 32 = 248 wide. Taking 56 off the width and moving the centre right by half
    // of that, 28, keeps the right edge in place and starts the figure at 56, clear of the icon,
    // which ends at 47.
    cv::ui::Text& salaryValue =
        Label(salary, "Value", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-56, 0}, {28, 0}}, "0", 32.0f,
              DARK_TEXT, Align::Right);

    // All-time points grow without end: a row of their own, the figure right-aligned.
    cv::SceneObject& points =
        ui::Element(card, "TotalPts", {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {-32, 48}, {0, 106}});
    Label(points, "Caption", {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {70, 0}, {0, 0}}, "PTS", 24.0f,
          DARK_TEXT, Align::Left);
    // Same arrangement as the salary figure: 70 units less width and a shift of 35 leave the
    // caption's 70 units free on the left.
    cv::ui::Text& pointsValue =
        Label(points, "Value", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-70, 0}, {35, 0}}, "0", 32.0f,
              DARK_TEXT, Align::Right);

    auto& c = card.add_component<Card>();
    c.m_totalPTSProp = &Prop(pointsValue);
    // The two tiles are created here, while the other holders are added to texts that already
    // exist.
    c.m_accuracyProp = &StatTile(card, "Accuracy", "ACC", -62.0f);
    c.m_staminaProp = &StatTile(card, "Stamina", "STM", 62.0f);
    c.m_salaryProp = &Prop(salaryValue);
    c.m_generalPowerProp = &Prop(powerValue);
    c.m_cardCover = &cover;
    c.m_accuracyEffectOnGeneralPower = 0.5f;
    c.m_cardSprites = &sprites;
    c.m_cardSS = &pose;
    c.m_cardPowerVisualController = &powerVisual;
    // Created last: the card takes its streak when it is made.
    AddShineStreak(card, {180.0f, 560.0f}, {-260.0f, 0.0f}, {260.0f, 0.0f}, 0.55f);
}

// ---- training canvas ------------------------------------------------------------------------

constexpr int MARK_COUNT = 5;
constexpr float MARK_SIZE = 46.0f;
constexpr float MARK_SPACING = 54.0f;

// Each mark is a dim star with a bright one stretched over it, so lighting a mark means activating
// the bright child, and the dim star remains when it is off.
void BuildLeague(cv::SceneObject& canvas, TrainingCanvasController& controller) {
    cv::ui::Image& panel =
        Backdrop(canvas, "LeaguePanel",
                 {{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {300, 150}, {-SIDE_MARGIN, -COLUMN_TOP}},
                 "panel_bg", glm::vec4(1.0f));
    cv::SceneObject& p = panel.object();
    controller.m_leagueName =
        &Label(p, "LeagueName", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {-20, 60}, {0, -14}}, "", 46.0f,
               GOLD_TEXT);
    for (int i = 0; i < MARK_COUNT; ++i) {
        // Centres the row for any count: with five marks, i = 0 gives (0 - 2) x 54 = -108, i = 2
        // gives 0 and i = 4 gives 108. Stars 46 wide leave gaps of 8, and the row takes 262 of the
        // panel's 300 units.
        const float x = (static_cast<float>(i) - (MARK_COUNT - 1) * 0.5f) * MARK_SPACING;
        cv::ui::Image& slot = Backdrop(
            p, "Mark" + std::to_string(i + 1),
            {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {MARK_SIZE, MARK_SIZE}, {x, 22}}, "star", MARK_OFF);
        cv::ui::Image& lit = Backdrop(slot.object(), "On", ui::Stretch(), "star", glm::vec4(1.0f));
        // All marks start unlit, so a league with no progress needs no clearing first.
        lit.object().set_active(false);
        // Pushed from left to right, so entry i is the bright star of the object named "Mark" plus
        // i + 1.
        controller.m_progressList.push_back(&lit.object());
    }
}

void BuildMatchButton(cv::SceneObject& canvas, TrainingCanvasController& controller) {
    // The pivot is the centre, so half the width, 160, is added to the margin to put the right
    // edge 20 units from the screen's side. Vertically it covers 410 to 550, above the 380 units
    // left to the upgrade buttons.
    cv::ui::Button& button = ui::Button(
        canvas, kMatchButton,
        {{1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {320, 140}, {-SIDE_MARGIN - 160, 480}}, ENABLE_SPRITE);
    Label(button.object(), "Label", ui::Stretch(), "MATCH", 60.0f);
    auto& animator = button.object().add_component<MatchButtonAnimator>();
    // At this scale about its centre the button is 358.4 wide, half of it 179.2, and the centre
    // lies 180 from the side, so it just stays on the screen. A larger scale needs a larger
    // margin.
    animator.m_targetScale = 1.12f;
    animator.m_swellingEase = cv::Ease::InOutSine;
    animator.m_swellDuration = 0.45f;
    animator._shineEffect =
        &AddShineStreak(button.object(), {120.0f, 220.0f}, {-260.0f, 0.0f}, {260.0f, 0.0f}, 0.45f);
    controller.m_matchButton = &button;
}

// ---- versus ---------------------------------------------------------------------------------

// The header sits under the match progress bar's marks (to 300 down), which the screen shows with
// it, and above the two buttons even on a landscape screen 1080 units tall.
constexpr float VERSUS_HEADER_TOP = 320.0f;
// Must hold everything hung from the header's top: the names end 124 down, the accuracy row covers
// 136 to 216 and the stamina row 216 to 296, which leaves 14. On a screen 1080 units tall the
// header ends 630 down and the buttons start at 720.
constexpr float VERSUS_HEADER_HEIGHT = 310.0f;

// One half of the header, from its side to the middle: the longest generated names ("Desmond Jr.
// Lindqvist") still fit on one line of a 9:20 screen.
VersusUIPlayerInfo& PlayerInfo(cv::SceneObject& header, const std::string& name, bool left) {
    // Serves as the pivot too, so the inset of 30 is measured from the outer edge on both halves.
    // In a header 1040 wide the left box runs from 30 to 510 and the right one from 530 to 1010.
    const float side = left ? 0.0f : 1.0f;
    const Align align = left ? Align::Left : Align::Right;
    cv::SceneObject& info = ui::Element(header, name,
                                        {{left ? 0.0f : 0.5f, 1.0f},
                                         {left ? 0.5f : 1.0f, 1.0f},
                                         {side, 1.0f},
                                         {-40, 110},
                                         {left ? 30.0f : -30.0f, -14}});
    // The level takes the top 40 of the 110 units and the name the bottom 56, so 14 stay free
    // between them.
    auto& component = info.add_component<VersusUIPlayerInfo>();
    component.m_playerLevel =
        &Label(info, "Level", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0, 40}, {0, 0}}, "", 30.0f,
               GOLD_TEXT, align);
    component.m_playerName = &Label(info, "Name", {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0, 56}, {0, 0}},
                                    "", 34.0f, glm::vec4(1.0f), align);
    return component;
}

// `y` places the row's top edge, negative going down from the header's top. The figures take 35%
// of the width at each end and follow the screen's width, while the caption keeps its 300 units in
// the middle.
VersusPropHolder& ComparisonRow(cv::SceneObject& header, const std::string& name, const std::string& caption,
                                float y) {
    cv::SceneObject& row =
        ui::Element(header, name, {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {-60, 80}, {0, y}});
    Label(row, "Caption", {{0.5f, 0.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {300, 0}, {0, 0}}, caption, 34.0f,
          {0.75f, 0.78f, 0.85f, 1.0f});
    cv::ui::Text& player = Label(row, "Player", {{0.0f, 0.0f}, {0.35f, 1.0f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                                 "0", 60.0f, glm::vec4(1.0f), Align::Left);
    cv::ui::Text& opponent =
        Label(row, "Opponent", {{0.65f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, "0", 60.0f,
              glm::vec4(1.0f), Align::Right);
    auto& holder = row.add_component<VersusPropHolder>();
    holder.m_green = {0.35f, 0.92f, 0.45f, 1.0f};
    holder.m_red = {1.0f, 0.38f, 0.32f, 1.0f};
    holder.m_gray = {0.80f, 0.82f, 0.86f, 1.0f};
    // The holder gets the figures through their PropHolders, not as texts, the same way the card
    // gets its own.
    holder.m_playerProp = &Prop(player);
    holder.m_opponentProp = &Prop(opponent);
    return holder;
}

// `x` is the button's centre from the middle of the screen. With 430-wide buttons at -230 and 230
// the gap between them is 30, and together they span 890 units. The base at 200 clears the banner
// strip below.
cv::ui::Button& VersusButton(cv::SceneObject& canvas, const char* name, const char* text, const char* sprite,
                             float x) {
    cv::ui::Button& button =
        ui::Button(canvas, name, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {430, 160}, {x, 200}}, sprite);
    Label(button.object(), "Label", ui::Stretch(), text, 46.0f);
    return button;
}

}  // namespace

// The controller is added before the panel exists and its pointers are filled during the build, so
// nothing run by add_component itself can rely on them.
void AddZoneProgressCanvas(cv::SceneObject& parent) {
    cv::SceneObject& canvas = ui::Canvas(parent, kZoneProgressCanvas, kZoneProgressSortOrder, true);
    auto& controller = canvas.add_component<ProgressBarUiController>();
    BuildZoneProgress(canvas, controller);
}

// Only the league and the button report to the training controller; the card carries its own
// component. `cardSprites` is kept by address and must live as long as the card.
void AddTrainingCanvas(cv::SceneObject& parent, const CardSprites& cardSprites) {
    cv::SceneObject& canvas = ui::Canvas(parent, kTrainingCanvas, kTrainingCanvasSortOrder, true);
    auto& controller = canvas.add_component<TrainingCanvasController>();
    BuildPlayerCard(canvas, cardSprites);
    BuildLeague(canvas, controller);
    BuildMatchButton(canvas, controller);
}

// The header stretches with the screen, 20 units short of each side, while the two buttons keep
// their size around the middle. The controller receives the info blocks, the comparison rows and
// the buttons; the "VS" text is fixed.
void AddVersusCanvas(cv::SceneObject& parent) {
    cv::SceneObject& canvas = ui::Canvas(parent, kVersusCanvas, kVersusSortOrder, true);
    auto& controller = canvas.add_component<VersusCanvasController>();
    cv::ui::Image& header = Backdrop(
        canvas, "VersusHeader",
        {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {-40, VERSUS_HEADER_HEIGHT}, {0, -VERSUS_HEADER_TOP}},
        "panel_bg", glm::vec4(1.0f));
    cv::SceneObject& h = header.object();
    controller.m_userInfo = &PlayerInfo(h, "UserInfo", true);
    controller.m_opponentInfo = &PlayerInfo(h, "OpponentInfo", false);
    Label(h, "Versus", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {140, 60}, {0, -8}}, "VS", 56.0f,
          GOLD_TEXT);
    // The offsets differ by 80, exactly one row's height, so the rows touch without overlapping.
    controller.m_versusACCPropHolder = &ComparisonRow(h, "AccuracyRow", "ACCURACY", -136.0f);
    controller.m_versusSTMPropHolder = &ComparisonRow(h, "StaminaRow", "STAMINA", -216.0f);
    controller.m_keepTrainingButton =
        &VersusButton(canvas, kKeepTrainingButton, "KEEP TRAINING", DISABLE_SPRITE, -230.0f);
    controller.m_matchTimeButton =
        &VersusButton(canvas, kMatchTimeButton, "MATCH TIME", ENABLE_SPRITE, 230.0f);
}

// The captions are fixed, and the controller gets only the two points and the timer. On each side
// the caption covers 14 to 54 down the 150-unit board and the point 54 to 134, both centred 110
// units in from the edge.
void AddGameplayCanvas(cv::SceneObject& parent) {
    cv::SceneObject& canvas = ui::Canvas(parent, kGameplayCanvas, kGameplaySortOrder, true);
    auto& controller = canvas.add_component<GameplayCanvas>();
    cv::ui::Image& board =
        Backdrop(canvas, "Scoreboard", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {680, 150}, {0, -180}},
                 "panel_bg", glm::vec4(1.0f));
    cv::SceneObject& b = board.object();
    Label(b, "LeftCaption", {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 1.0f}, {180, 40}, {110, -14}}, "YOU", 30.0f,
          GOLD_TEXT);
    controller.m_leftPoint =
        &Label(b, "LeftPoint", {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.0f}, {180, 80}, {110, 16}}, "0", 64.0f);
    Label(b, "RightCaption", {{1.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {180, 40}, {-110, -14}}, "OPP", 30.0f,
          {1.0f, 0.55f, 0.45f, 1.0f});
    controller.m_rightPoint = &Label(
        b, "RightPoint", {{1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {180, 80}, {-110, 16}}, "0", 64.0f);
    controller.m_timer =
        &Label(b, "Timer", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 90}, {0, 0}}, "12 : 00", 62.0f);
}

// Builds a track at full length, a short fill over its left end and an indicator, all in one strip
// so that their x positions share the same origin, the strip's centre.
void AddLevelProgressCanvas(cv::SceneObject& parent) {
    cv::SceneObject& canvas = ui::Canvas(parent, kLevelProgressCanvas, kLevelProgressSortOrder, true);
    auto& controller = canvas.add_component<ProgressBarCanvasController>();
    // The bar grows from 40 to 40 x 14.2 = 568 units, the indicator crosses the same span.
    constexpr float BAR_START_WIDTH = 40.0f;
    // Starts 330 down, just where the level number above it ends (270 + 60). Its 640 units leave
    // room for half the 44-wide indicator beyond either end of the track.
    cv::SceneObject& strip =
        ui::Element(canvas, "Strip", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {640, 90}, {0, -330}});
    Backdrop(strip, "Track",
             {{0.5f, 0.5f},
              {0.5f, 0.5f},
              {0.5f, 0.5f},
              {BAR_START_WIDTH * ProgressBarCanvasController::BarLength, 18},
              {0, 0}},
             "", {0.0f, 0.0f, 0.0f, 0.5f});
    // The pivot is on the left edge, placed at -568 / 2 = -284, so stretching the fill moves only
    // its right end and it stays on the track.
    cv::ui::Image& progress =
        Backdrop(strip, "Progress",
                 {{0.5f, 0.5f},
                  {0.5f, 0.5f},
                  {0.0f, 0.5f},
                  {BAR_START_WIDTH, 18},
                  {-BAR_START_WIDTH * ProgressBarCanvasController::BarLength * 0.5f, 0}},
                 "", {1.0f, 0.78f, 0.16f, 1.0f});
    cv::ui::Image& indicator =
        Backdrop(strip, "PlayerIndicator", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {44, 44}, {0, 0}},
                 "star", glm::vec4(1.0f));
    cv::ui::Text& level =
        Label(canvas, "Level", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {200, 60}, {0, -270}}, "1", 44.0f);
    controller.progressTransform = &progress.object().transform();
    controller.playerIndicator = &indicator.object().transform();
    controller.levelText = &level;
    // The same -284 as the fill's left edge, so both start from one point; change the two
    // expressions together.
    controller.indicatorStart = -BAR_START_WIDTH * ProgressBarCanvasController::BarLength * 0.5f;
    // Comes last, once the transforms, the text and the start position are set, so the call finds
    // them in place.
    controller.Progress(0.0f);
}

// Takes over the training canvas's need for upgrade tracks already in the scene. The order of
// creation is not the order of layers: the gameplay canvas is made after the versus screen but has
// the lowest sort order, 5 against 35.
void AddHudCanvases(cv::SceneObject& parent, const CardSprites& cardSprites) {
    AddZoneProgressCanvas(parent);
    AddTrainingCanvas(parent, cardSprites);
    AddVersusCanvas(parent);
    AddGameplayCanvas(parent);
    AddLevelProgressCanvas(parent);
}

}  // namespace templates
