#pragma once
// The league: its teams in playing order. Read from and written to the JSON form the remote
// configuration delivers ({"_opponentTeams": [{"teamId", "players": [{"id", "stats"}]}]}).
//
// A new league holds five empty teams, as the remote form's reader starts from one: a remote text
// without "_opponentTeams" therefore reads as five teams without opponents.
#include <vector>

#include "game/league/OpponentTeam.h"
#include "platform/json/forward.h"

class OpponentTeams {
public:
    static constexpr int DEFAULT_SLOTS = 5;

    OpponentTeams() : _opponentTeams(DEFAULT_SLOTS) {}
    explicit OpponentTeams(std::vector<OpponentTeam> teams) : _opponentTeams(std::move(teams)) {}

    [[nodiscard]] const std::vector<OpponentTeam>& opponentTeams() const { return _opponentTeams; }
    [[nodiscard]] int Length() const { return static_cast<int>(_opponentTeams.size()); }
    // Only for 0 <= index < Length().
    [[nodiscard]] const OpponentTeam& Item(int index) const {
        return _opponentTeams[static_cast<std::size_t>(index)];
    }
    [[nodiscard]] const OpponentTeam& operator[](int index) const { return Item(index); }

    // The last team; an empty team for an empty league.
    [[nodiscard]] OpponentTeam GetLastTeam() const;
    // How many opponents all teams hold together.
    [[nodiscard]] int OpponentCount() const;

    void read(cv::json::Reader& r);
    void write(cv::json::Writer& w) const;
    bool operator==(const OpponentTeams&) const = default;

private:
    std::vector<OpponentTeam> _opponentTeams;
};
