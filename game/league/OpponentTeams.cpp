/*
 * Sums up the league and maps it to JSON as a single list member. OpponentCount tells a league of
 * empty teams, which has a length but nobody to play, from a playable one.
 */
#include "game/league/OpponentTeams.h"

#include "platform/json/reader.h"
#include "platform/json/writer.h"

OpponentTeam OpponentTeams::GetLastTeam() const {
    return _opponentTeams.empty() ? OpponentTeam{} : _opponentTeams.back();
}

int OpponentTeams::OpponentCount() const {
    int count = 0;
    for (const OpponentTeam& team : _opponentTeams) count += static_cast<int>(team.players.size());
    return count;
}

void OpponentTeams::read(cv::json::Reader& r) {
    r.member("_opponentTeams", _opponentTeams);
}

void OpponentTeams::write(cv::json::Writer& w) const {
    w.member("_opponentTeams", _opponentTeams);
}
