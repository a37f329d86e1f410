/*
 * Picks the league in force and derives the current team and opponent from the stored defeat
 * marks. On waking, GetTeamArray has to run before SetCurrentTeam, which walks the league it
 * picked, and the leaderboard is started last. The current team and opponent are copies, so they
 * stay as chosen until SetCurrentTeam runs again, even when a defeat mark is set in between.
 */
#include "game/league/OpponentTeamManager.h"

#include <string>

#include "game/league/OpponentTeamsData.h"
#include "game/league/OpponentVisualsData.h"
#include "game/league/ScrollerController.h"
#include "game/services/RemoteConfigUtility.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/json/record.h"

namespace {

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

void OpponentTeamManager::awake() {
    GetTeamArray();
    SetCurrentTeam();
    // The leaderboard builds its rows from the league chosen above. Scenes without one (small
    // fixtures) have nothing to build.
    if (auto* leaderboard = scene().find_first<ScrollerController>()) leaderboard->InitializeLeaderboard();
}

void OpponentTeamManager::GetTeamArray() {
    const ::OpponentTeams builtIn = m_opponentTeamsData ? m_opponentTeamsData->OpponentTeams
                                                        : ::OpponentTeams(std::vector<OpponentTeam>{});
    const std::string text =
        RemoteConfigUtility::GetInstance().GetRemoteWithKey(RemoteKey::TEAM_DATA, "", true);
    // The built-in league goes in first, so each early return below leaves it in force. Blank
    // remote text counts as no remote league and is not worth a warning.
    _currentOpponentTeams = builtIn;
    if (IsBlank(text)) return;

    auto remote = cv::json::parse_record<::OpponentTeams>(text);
    if (!remote) {
        cv::log::warn("bad remote JSON for TEAM_DATA ({}): using the built-in league", remote.error());
        return;
    }
    // A league nobody can play against would leave the game without an opponent.
    if (remote->OpponentCount() == 0) {
        cv::log::warn("remote TEAM_DATA holds no opponent: using the built-in league");
        return;
    }
    _currentOpponentTeams = std::move(remote).value();
}

// With two teams of five, the first fully defeated and the second with only its first opponent
// marked, the walk stops at the second team's second opponent.
void OpponentTeamManager::SetCurrentTeam() {
    for (const OpponentTeam& team : _currentOpponentTeams.opponentTeams()) {
        bool found = false;
        if (const ::Opponent* next = team.GetNextOpponent(found)) {
            _currentOpponentTeam = team;
            // next points into the league's own team, not into _currentOpponentTeam, so the
            // assignment above leaves it valid.
            _currentOpponent = *next;
            return;
        }
    }
    // The league is finished: the user keeps playing the final boss.
    _currentOpponentTeam = _currentOpponentTeams.GetLastTeam();
    // Reads the team assigned just above, so the two lines cannot change places.
    _currentOpponent = _currentOpponentTeam.GetLastOpponent();
}

::Opponent OpponentTeamManager::Opponent(int index) const {
    // Position 7 is team 1, player 2. A team with fewer than five players leaves gaps and does not
    // shift the positions of later teams. Position -3 would give team 0 and player -3, so the sign
    // of index is checked before either is used.
    const int team = index / TEAM_SIZE;
    const int player = index % TEAM_SIZE;
    if (index >= 0 && team < _currentOpponentTeams.Length()) {
        const std::vector<::Opponent>& players = _currentOpponentTeams.Item(team).players;
        if (player < static_cast<int>(players.size())) return players[static_cast<std::size_t>(player)];
    }
    cv::log::error("league position {} holds no opponent; using an empty one", index);
    return {};
}

const OpponentTeamData* OpponentTeamManager::GetCurrentTeamData() const {
    if (!m_opponentTeamsData) return nullptr;
    return m_opponentTeamsData->GetTeamDataByTeamId(_currentOpponentTeam.teamId);
}

const OpponentVisualData* OpponentTeamManager::GetCurrentOpponentVisual() const {
    if (!m_opponentVisualsData) return nullptr;
    return &m_opponentVisualsData->GetOpponentVisual(_currentOpponent.id);
}

int OpponentTeamManager::GetDefeatedPlayerCount() const {
    int count = 0;
    for (const OpponentTeam& team : _currentOpponentTeams.opponentTeams()) {
        for (const ::Opponent& opponent : team.players) count += opponent.defeated() ? 1 : 0;
    }
    return count;
}

const OpponentTeamData* OpponentTeamManager::GetTeamOfferInfo(int currentTeamId) const {
    if (!m_opponentTeamsData) return nullptr;
    const std::vector<::OpponentTeamData>& all = m_opponentTeamsData->GetAllTeamData();
    bool anyOther = false;
    for (const ::OpponentTeamData& data : all) anyOther = anyOther || data.teamId != currentTeamId;
    // Drawing until another team comes up would never end.
    if (!anyOther) {
        cv::log::error("no team other than {} to offer; no transfer offer", currentTeamId);
        return nullptr;
    }
    const int count = static_cast<int>(all.size());
    while (true) {
        // Drawing again on a hit keeps the other entries equally likely. With four entries and one
        // of them excluded, each draw succeeds three times in four.
        const ::OpponentTeamData& pick = all[static_cast<std::size_t>(cv::random().range(0, count))];
        if (pick.teamId != currentTeamId) return &pick;
    }
}
