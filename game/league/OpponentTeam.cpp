/*
 * Finds a team's next opponent by walking its players in order against the stored defeat marks.
 * The team keeps no progress itself, so every copy of it gives the same answer.
 */
#include "game/league/OpponentTeam.h"

#include "platform/json/reader.h"
#include "platform/json/writer.h"

bool OpponentTeam::bossDefeated() const {
    return !players.empty() && players.back().defeated();
}

Opponent OpponentTeam::GetNextOpponent() const {
    bool success = false;
    if (const Opponent* next = GetNextOpponent(success)) return *next;
    return players.empty() ? Opponent{} : players.front();
}

// The pointer leads into players, so it must not outlive the team or a change to that vector.
const Opponent* OpponentTeam::GetNextOpponent(bool& success) const {
    for (const Opponent& opponent : players) {
        if (!opponent.defeated()) {
            success = true;
            return &opponent;
        }
    }
    success = false;
    return nullptr;
}

Opponent OpponentTeam::GetLastOpponent() const {
    return players.empty() ? Opponent{} : players.back();
}

void OpponentTeam::read(cv::json::Reader& r) {
    r.member("teamId", teamId);
    r.member("players", players);
}

void OpponentTeam::write(cv::json::Writer& w) const {
    w.member("teamId", teamId);
    w.member("players", players);
}
