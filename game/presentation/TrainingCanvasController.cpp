/*
 * Fills the training screen from the current opponent team and the user's stats, then shows it.
 * ShowIfNotFirstTime is the gate: with no upgrade bought it only resets the marks and name,
 * otherwise it goes through Show, which refreshes both and rewires the match button. Unset scene
 * references are skipped throughout.
 */
#include "game/presentation/TrainingCanvasController.h"

#include <string>

#include "game/game_flow/StateMachine.h"
#include "game/league/OpponentTeamManager.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/progression/PlayerCategory.h"
#include "game/progression/UpgradeCanvasController.h"
#include "game/services/OrvellEvents.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

void TrainingCanvasController::ShowIfNotFirstTime(StateMachine& machine) {
    if (UpgradeCanvasController::GetUserUpgradeCount() <= 0) {
        ResetProgress();
        return;
    }
    Show(machine);
}

void TrainingCanvasController::Show(StateMachine& stateMachine) {
    SetProgress();
    SetLeagueName();
    if (m_matchButton) {
        // Show runs on each visit, so earlier listeners are dropped first; otherwise one press
        // would run the action several times.
        m_matchButton->on_click().clear();
        StateMachine* machine = &stateMachine;
        _matchClick = m_matchButton->on_click().listen([this, machine] {
            OrvellEvents::MatchButtonPressed();
            machine->SetState(machine->VersusState);
            Hide();
        });
    }
    // The base overload without a machine does the showing, after the contents are up to date.
    CanvasController::Show();
}

void TrainingCanvasController::SetProgress() {
    const OpponentTeamManager* league = OpponentTeamManager::Instance();
    const std::vector<Opponent>* players = league ? &league->GetCurrentOpponentTeam().players : nullptr;
    for (std::size_t i = 0; i < m_progressList.size(); ++i) {
        if (!m_progressList[i]) continue;
        // The index is checked before the read because the marks and the players may differ in
        // number: with 5 marks and 3 players, marks 3 and 4 go off. Without a league every mark
        // goes off.
        const bool defeated = players && i < players->size() && (*players)[i].defeated();
        m_progressList[i]->set_active(defeated);
    }
}

void TrainingCanvasController::ResetProgress() {
    SetLeagueName();
    for (cv::SceneObject* mark : m_progressList) {
        if (mark) mark->set_active(false);
    }
}

void TrainingCanvasController::SetLeagueName() {
    if (!m_leagueName) return;
    const StateMachine* machine = StateMachine::Instance;
    const PlayerStats* stats = machine && machine->UserPlayer ? machine->UserPlayer->PlayerStats() : nullptr;
    // Without a machine, user or stats the label falls back to Rookie1.
    const int value = stats ? stats->PlayerCategory : static_cast<int>(PlayerCategory::Rookie1);
    // A value off the scale reads as its number, as the enumeration's own text would.
    const std::string_view name = PlayerCategoryName(static_cast<PlayerCategory>(value));
    m_leagueName->set_text(name.empty() ? std::to_string(value) : std::string(name));
}
