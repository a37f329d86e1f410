/*
 * Looks up a team's presentation by id, strictly with null for a miss or leniently with the first
 * entry instead, and can renumber the built-in league from the same list.
 */
#include "game/league/OpponentTeamsData.h"

const OpponentTeamData* OpponentTeamsData::GetMyTeamData(int teamId) const {
    for (const ::OpponentTeamData& data : _opponentTeamDatas) {
        if (data.teamId == teamId) return &data;
    }
    return nullptr;
}

const OpponentTeamData* OpponentTeamsData::GetTeamDataByTeamId(int teamId) const {
    if (const ::OpponentTeamData* data = GetMyTeamData(teamId)) return data;
    return _opponentTeamDatas.empty() ? nullptr : &_opponentTeamDatas.front();
}

void OpponentTeamsData::SetTeamIds() {
    constexpr std::size_t OWN_TEAMS = 2;
    if (_opponentTeamDatas.size() <= OWN_TEAMS) return;
    // Six entries leave four choices, so five built-in teams take entries 2, 3, 4, 5 and 2 again.
    const std::size_t choices = _opponentTeamDatas.size() - OWN_TEAMS;
    std::vector<OpponentTeam> teams = OpponentTeams.opponentTeams();
    for (std::size_t i = 0; i < teams.size(); ++i)
        teams[i].teamId = _opponentTeamDatas[OWN_TEAMS + i % choices].teamId;
    OpponentTeams = ::OpponentTeams(std::move(teams));
}
