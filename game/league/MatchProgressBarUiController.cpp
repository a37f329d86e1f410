/*
 * Fills the row of marks from the league's current team each time the canvas is shown, so the
 * defeat marks are read afresh at every showing. Without a league manager the marks stay as they
 * were.
 */
#include "game/league/MatchProgressBarUiController.h"

#include "game/league/MatchProgressComponent.h"
#include "game/league/OpponentTeamManager.h"

void MatchProgressBarUiController::Show(std::function<void()> onComplete) {
    if (const OpponentTeamManager* league = OpponentTeamManager::Instance())
        Init(league->GetCurrentOpponentTeam(), league->GetCurrentOpponent());
    CanvasController::Show(std::move(onComplete));
}

void MatchProgressBarUiController::Init(const OpponentTeam& team, const Opponent& currentOpponentPlayer) {
    for (std::size_t i = 0; i < ProgressComponents.size(); ++i) {
        MatchProgressComponent* mark = ProgressComponents[i];
        if (!mark) continue;
        // A team text with fewer opponents than marks leaves the rest out of sight.
        const bool used = i < team.players.size();
        mark->object().set_active(used);
        // Ids are compared because currentOpponentPlayer is the league's separate copy, not an
        // element of team.players.
        if (used) mark->Init(team.players[i], team.players[i].id == currentOpponentPlayer.id);
    }
}
