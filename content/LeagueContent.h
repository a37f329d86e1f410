#pragma once
// The league of content/data/league.json: the presentation of every team, the built-in league
// (in the same form as the remote TEAM_DATA text) and the opponents' looks.
#include <filesystem>
#include <memory>

#include "game/league/OpponentTeams.h"
#include "game/league/OpponentTeamsData.h"
#include "game/league/OpponentVisualsData.h"
#include "platform/core/result.h"

class LeagueContent {
public:
    // Behind pointers so that the manager's references survive moves of the content.
    std::unique_ptr<OpponentTeamsData> teams = std::make_unique<OpponentTeamsData>();
    std::unique_ptr<OpponentVisualsData> visuals = std::make_unique<OpponentVisualsData>();
};

// The rules a playable league keeps: at least one team, five opponents per team, opponent ids
// above 0 and unique across the league, accuracy and stamina from 0 to 100. The failure names the
// first team and opponent that breaks one.
[[nodiscard]] cv::Status CheckLeague(const OpponentTeams& league);

// A missing or malformed file, a league that breaks CheckLeague, a league team whose teamId has no
// team data, two team data or two looks with the same id, an unknown uniform, a colour that is not
// four numbers from 0 to 1 or a court material without a name is a failure naming the file and
// the member.
cv::Result<LeagueContent> LoadLeagueContent(const std::filesystem::path& file);
