// The team selection manager and the transfer offer screen.
//
//   TeamSelectionManager   TeamSelectionManager (the selectable teams, DefaultTeam id 100)
//   TeamSelectionCanvas    TeamSelectionUiController
//     Dim, Title, Subtitle
//     LeftCard / RightCard  Caption ("STAY" / "MOVE"), SelectedFrame, and the card button
//       LeftTeam / RightTeam  Button over the team's background, TeamCardComponent:
//                             TeamLogo, TeamJersey, TeamName, CashAmount
//     Select               the confirm button
#include "content/LeagueContent.h"
#include "content/templates/LeagueScreens.h"
#include "content/templates/LeagueUi.h"
#include "game/league/OpponentTeamsData.h"
#include "game/league/TeamCardComponent.h"
#include "game/league/TeamSelectionManager.h"
#include "game/league/TeamSelectionUiController.h"

namespace templates {
namespace {

using namespace league_ui;

constexpr glm::vec2 CARD{460.0f, 720.0f};
constexpr float CARD_X = 250.0f;
constexpr float CARD_Y = 60.0f;  // above the screen's middle

TeamCardComponent& Card(cv::SceneObject& canvas, const char* name, const char* buttonName,
                        const char* caption, float x) {
    cv::SceneObject& holder =
        ui::Element(canvas, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, CARD, {x, CARD_Y}});
    Caption(holder, "Caption", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}, {0, 70}, {0, 20}}, caption, 48.0f,
            GOLD);
    // Behind the card, a little larger: the chosen card's glow.
    cv::SceneObject& frame =
        Picture(holder, "SelectedFrame", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {36, 36}, {0, 0}},
                GREY_BUTTON, GOLD)
            .object();
    cv::ui::Button& button = ui::Button(holder, buttonName, ui::Stretch(), "");
    cv::SceneObject& b = button.object();
    cv::ui::Image& logo =
        Picture(b, "TeamLogo", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {170, 170}, {0, -40}}, "");
    cv::ui::Image& jersey =
        Picture(b, "TeamJersey", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {250, 250}, {0, 0}}, "");
    cv::ui::Text& teamName =
        Caption(b, "TeamName", {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {-30, 110}, {0, 150}}, "", 42.0f,
                {0.1f, 0.12f, 0.2f, 1.0f});
    cv::ui::Text& cash =
        Caption(b, "CashAmount", {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {-30, 90}, {0, 50}}, "", 56.0f,
                {0.1f, 0.12f, 0.2f, 1.0f});

    auto& card = b.add_component<TeamCardComponent>();
    card.TeamName = &teamName;
    card.CashAmount = &cash;
    card.Background = b.get_component<cv::ui::Image>();
    card.TeamLogo = &logo;
    card.TeamJersey = &jersey;
    card.SelfButton = &button;
    card.SelectedFrame = &frame;
    frame.set_active(false);
    return card;
}

}  // namespace

void AddTeamSelection(cv::SceneObject& parent, const LeagueContent& league) {
    auto& manager =
        parent.scene().create_object(kTeamSelectionManager, &parent).add_component<TeamSelectionManager>();
    manager.TeamInfoList = league.teams.get();
    manager.DefaultTeam = league.teams->GetMyTeamData(TeamSelectionManager::DEFAULT_TEAM_ID);

    cv::SceneObject& canvas = ui::Canvas(parent, kTeamSelectionCanvas, kTeamSelectionSortOrder, true);
    // Darker than the result screens' dim: the whole training screen lies under it.
    Dimmer(canvas, 0.8f);
    Caption(canvas, "Title", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0, 110}, {0, -230}},
            "TRANSFER OFFER", 84.0f, GOLD);
    Caption(canvas, "Subtitle", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0, 60}, {0, -340}},
            "Stay with your team or make the move", 40.0f, MUTED);

    auto& controller = canvas.add_component<TeamSelectionUiController>();
    controller.LeftTeam = &Card(canvas, "LeftCard", kLeftTeamButton, "STAY", -CARD_X);
    controller.RightTeam = &Card(canvas, "RightCard", kRightTeamButton, "MOVE", CARD_X);
    controller.SelectButton = &LabelledButton(
        canvas, kSelectButton, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {560, 150}, {0, 260}}, GREEN_BUTTON,
        "SELECT", 64.0f);
}

}  // namespace templates
