/*
 * Keeps the league text and the user's floating cell current, passing rank, logo and category
 * changes on to whichever of the two the scene supplies.
 */
#include "game/league/LeaderboardCanvasController.h"

#include "game/league/LeaderboardItem.h"

std::string LeaderboardCanvasController::LeagueName(int category) {
    static constexpr const char* GROUPS[] = {"ROOKIE", "REGULAR", "PRO", "LEGEND"};
    constexpr int STEPS = 5;
    // Category 1 and anything off the scale read as the first rookie league.
    const int value = category >= 2 && category <= PLAYER_CATEGORY_MAX ? category : 1;
    // Categories count from 1, so one is taken off before dividing. Category 12 gives 11 / 5 = 2
    // and 11 % 5 + 1 = 2, "PRO 2 LEAGUE"; 20 gives "LEGEND 5 LEAGUE". GROUPS must grow if
    // PLAYER_CATEGORY_MAX ever passes 20.
    const int group = (value - 1) / STEPS;
    const int step = (value - 1) % STEPS + 1;
    return std::string(GROUPS[group]) + " " + std::to_string(step) + " LEAGUE";
}

void LeaderboardCanvasController::awake() {
    CanvasController::awake();
    // The cell calls CategoryChanged only when its category differs from the last one, so the
    // starting text has to be fetched here.
    if (PlayerCell) CategoryChanged(PlayerCell->PlayerCategory());
}

void LeaderboardCanvasController::SetYourData(int index) {
    if (PlayerCell) PlayerCell->SetPlayerCell("YOU", index);
}

void LeaderboardCanvasController::TeamChanged() {
    if (PlayerCell) PlayerCell->SetTeamLogo();
}

void LeaderboardCanvasController::CategoryChanged(PlayerCategory category) {
    if (LeagueText) LeagueText->set_text(LeagueName(ToInt(category)));
}
