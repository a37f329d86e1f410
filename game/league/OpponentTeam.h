#pragma once
// One team of the league: five opponents in playing order, the last one its boss.
#include <vector>

#include "game/league/Opponent.h"
#include "platform/json/forward.h"

struct OpponentTeam {
    // The team's presentation data (OpponentTeamData::teamId).
    int teamId = 0;
    std::vector<Opponent> players;

    // Whether the last opponent (the boss) is defeated; false for a team without opponents.
    [[nodiscard]] bool bossDefeated() const;
    // The first undefeated opponent, or the first opponent when all are defeated; an empty
    // Opponent for a team without opponents.
    [[nodiscard]] Opponent GetNextOpponent() const;
    // The first undefeated opponent with success true, or null with success false.
    [[nodiscard]] const Opponent* GetNextOpponent(bool& success) const;
    // The last opponent; an empty Opponent (id 0) for a team without opponents.
    [[nodiscard]] Opponent GetLastOpponent() const;

    void read(cv::json::Reader& r);
    void write(cv::json::Writer& w) const;
    bool operator==(const OpponentTeam&) const = default;
};
