#pragma once
// The league's authored data: the built-in league and the presentation of every team.
#include <vector>

#include "game/league/OpponentTeamData.h"
#include "game/league/OpponentTeams.h"

class OpponentTeamsData {
public:
    // The built-in league, in force when the remote configuration has none.
    ::OpponentTeams OpponentTeams{std::vector<OpponentTeam>{}};
    std::vector<::OpponentTeamData> _opponentTeamDatas;

    [[nodiscard]] const std::vector<::OpponentTeamData>& OpponentTeamData() const {
        return _opponentTeamDatas;
    }
    [[nodiscard]] const std::vector<::OpponentTeamData>& GetAllTeamData() const { return _opponentTeamDatas; }

    // The first team data with that id, or null.
    [[nodiscard]] const ::OpponentTeamData* GetMyTeamData(int teamId) const;
    // The first team data with that id, or the first entry when none has it (null for an empty list).
    [[nodiscard]] const ::OpponentTeamData* GetTeamDataByTeamId(int teamId) const;

    // Authoring aid: gives the i-th built-in team the id of entry i of the team data list without
    // its first two entries (the user's own teams), wrapping around. Does nothing when that leaves
    // no entry.
    void SetTeamIds();
};
