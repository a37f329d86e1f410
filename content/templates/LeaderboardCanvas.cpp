// The leaderboard screen and the match progress bar.
//
//   LeaderboardCanvas   LeaderboardCanvasController, ScrollerController
//     Panel             the board's background
//       LeagueText      "PRO 2 LEAGUE"
//       LeaderboardList ScrollListView (the viewport; rows are LeaderboardRow copies)
//       PlayerCell      the user's floating LeaderboardRow, over the list
//   LeaderboardRow      LeaderboardItem: CellImage, Index, TeamLogo, Name
//   MatchProgressCanvas MatchProgressBarUiController
//     Mark1 ... Mark5   MatchProgressComponent: Link (ProgressBar), Completed, Current
#include <string>

#include "content/LeagueContent.h"
#include "content/templates/LeagueScreens.h"
#include "content/templates/LeagueUi.h"
#include "game/league/LeaderboardCanvasController.h"
#include "game/league/LeaderboardData.h"
#include "game/league/LeaderboardItem.h"
#include "game/league/MatchProgressBarUiController.h"
#include "game/league/MatchProgressComponent.h"
#include "game/league/OpponentTeamManager.h"
#include "game/league/ScrollerController.h"
#include "platform/ui/scroll_list_view.h"

namespace templates {
namespace {

using namespace league_ui;

// The board: seven rows in sight under the league's name, between the money bar and the result
// screens' panel (which starts 900 down).
constexpr int ROWS_IN_SIGHT = 7;
constexpr float LIST_HEIGHT = ROWS_IN_SIGHT * ScrollerController::ROW_HEIGHT;
constexpr float BOARD_TOP = 175.0f;
// Narrow enough that the user's cell, 40 narrower, still fits the screen swollen to 1.3 times.
constexpr float BOARD_WIDTH = 860.0f;
constexpr float TITLE_HEIGHT = 90.0f;
constexpr float BOARD_HEIGHT = TITLE_HEIGHT + LIST_HEIGHT + 30.0f;
constexpr float ROW_INSET = 6.0f;

// A row: the band's sprite behind the rank, the team logo and the name; the user's row has a gold
// frame round it. The list lays its rows out at their places; the user's row is placed by its
// caller.
void BuildRow(cv::SceneObject& row, const LeaderboardData& bands, const OpponentTeamsData& teams,
              bool framed = false) {
    row.set_layer(cv::kUiLayer);
    if (!row.get_component<cv::ui::RectTransform>()) {
        auto& rect = row.add_component<cv::ui::RectTransform>();
        rect.set_anchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rect.set_pivot({0.5f, 1.0f});
        rect.set_size_delta({0.0f, ScrollerController::ROW_HEIGHT});
    }
    if (framed) Picture(row, "Frame", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0, 4}, {0, 0}}, "", GOLD);

    const ui::Place inset{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-2 * ROW_INSET, -ROW_INSET}, {0, 0}};
    cv::ui::Image& cell = Picture(row, "CellImage", inset, bands.GetSpriteByCellColor(CellColor::Blue));
    cv::SceneObject& c = cell.object();
    cv::ui::Text& index = Caption(c, "Index", {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {110, 0}, {10, 0}},
                                  "0", 42.0f, glm::vec4(1.0f), Align::Center);
    cv::ui::Image& logo =
        Picture(c, "TeamLogo", {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {64, 64}, {165, 0}}, "");
    cv::ui::Text& name = Caption(c, "Name", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {-230, 0}, {215, 0}},
                                 "", 40.0f, glm::vec4(1.0f), Align::Left);
    name.reserve(32);

    auto& item = row.add_component<LeaderboardItem>();
    item.Index = &index;
    item.Name = &name;
    item.CellImage = &cell;
    item.TeamLogo = &logo;
    item.m_leaderboardData = &bands;
    item.m_teamsData = &teams;
}

}  // namespace

void AddLeaderboardCanvas(cv::SceneObject& parent, const LeaderboardData& bands,
                          const LeagueContent& league) {
    cv::SceneObject& canvas = ui::Canvas(parent, kLeaderboardCanvas, kLeaderboardSortOrder, true);
    const OpponentTeamsData& teams = *league.teams;
    // Under the board and the result screens beside it, the match lies dimmed.
    Dimmer(canvas);

    cv::SceneObject& board =
        Picture(canvas, "Panel",
                {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {BOARD_WIDTH, BOARD_HEIGHT}, {0, -BOARD_TOP}},
                "panel_bg")
            .object();
    cv::ui::Text& league_text =
        Caption(board, "LeagueText", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0, TITLE_HEIGHT}, {0, -6}},
                "", 58.0f, GOLD);

    const ui::Place list{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {-40, LIST_HEIGHT}, {0, -TITLE_HEIGHT}};
    cv::ui::Image& viewport = ui::Image(board, kLeaderboardList, list, "", glm::vec4(0.0f));
    auto& view = viewport.object().add_component<cv::ui::ScrollListView>();

    // The user's cell: a row of its own over the list, outside the list's mask so that it may
    // swell past its edges.
    // Pivot in the middle, so that it swells about its centre.
    cv::SceneObject& you = ui::Element(board, kPlayerCell,
                                       {{0.0f, 1.0f},
                                        {1.0f, 1.0f},
                                        {0.5f, 0.5f},
                                        {-40, ScrollerController::ROW_HEIGHT},
                                        {0, -TITLE_HEIGHT - ScrollerController::ROW_HEIGHT * 0.5f}});
    BuildRow(you, bands, teams, true);

    auto& controller = canvas.add_component<LeaderboardCanvasController>();
    controller.PlayerCell = you.get_component<LeaderboardItem>();
    controller.LeagueText = &league_text;

    auto& scroller = canvas.add_component<ScrollerController>();
    scroller.vScroller = &view;
    scroller.m_leaderboardData = &bands;
    scroller.m_teamsData = &teams;
    scroller.CellTemplate = cv::Template{
        kLeaderboardRow, [&bands, &teams](cv::SceneObject& row) { BuildRow(row, bands, teams); }};
}

void AddMatchProgressCanvas(cv::SceneObject& parent) {
    constexpr int MARKS = OpponentTeamManager::TEAM_SIZE;
    constexpr float MARK = 96.0f;
    constexpr float SPACING = 150.0f;
    cv::SceneObject& canvas = ui::Canvas(parent, kMatchProgressCanvas, kMatchProgressSortOrder, true);
    auto& controller = canvas.add_component<MatchProgressBarUiController>();
    // In the versus screen's free top, which the money bar leaves during the versus.
    cv::SceneObject& row =
        Picture(canvas, "Marks",
                {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {SPACING * MARKS + 40, MARK + 50}, {0, -230}},
                "panel_bg")
            .object();
    for (int i = 0; i < MARKS; ++i) {
        const float x = (static_cast<float>(i) - (MARKS - 1) * 0.5f) * SPACING;
        cv::SceneObject& mark = ui::Element(row, "Mark" + std::to_string(i + 1),
                                            {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {MARK, MARK}, {x, 0}});
        // The link to the next mark lights up once this one is beaten; the last mark has none.
        cv::ui::Image* link = nullptr;
        if (i + 1 < MARKS) {
            link = &Picture(mark, "Link",
                            {{1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.5f}, {SPACING - MARK, 12}, {0, 0}}, "",
                            {0.3f, 0.85f, 0.4f, 1.0f});
        }
        // The ring of the next opponent behind its slot.
        cv::ui::Image& current = Picture(
            mark, "Current", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {MARK + 20, MARK + 20}, {0, 0}},
            GREY_BUTTON, GOLD);
        Picture(mark, "Slot", ui::Stretch(), "panel_bg", {0.32f, 0.35f, 0.42f, 1.0f});
        Caption(mark, "Number", ui::Stretch(), i + 1 == MARKS ? "BOSS" : std::to_string(i + 1),
                i + 1 == MARKS ? 28.0f : 44.0f);
        cv::ui::Image& done = Picture(mark, "Completed", ui::Stretch(), "check", {0.3f, 0.9f, 0.4f, 1.0f});

        auto& component = mark.add_component<MatchProgressComponent>();
        component.CompletedIcon = &done.object();
        component.CurrentPlayer = &current.object();
        component.ProgressBar = link ? &link->object() : nullptr;
        controller.ProgressComponents.push_back(&component);
    }
}

}  // namespace templates
