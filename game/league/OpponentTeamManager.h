#pragma once
// The league in force, the defeat marks and the opponent of the next match.
//
// When created it picks the league once (the remote TEAM_DATA text when it holds a readable
// league, else the built-in one) and chooses the current opponent: the first opponent in league
// order without a defeat mark. After a won match the match flow marks that opponent defeated and
// calls SetCurrentTeam() again. Once every opponent is defeated the user keeps playing the last
// team's boss.
//
// Progress is only the defeat marks in the store, one per opponent id, so a league text that lists
// other ids starts over from its own first unmarked opponent.
#include <string_view>

#include "game/league/Opponent.h"
#include "game/league/OpponentTeam.h"
#include "game/league/OpponentTeams.h"
#include "game/presentation/Singleton.h"

struct OpponentTeamData;
struct OpponentVisualData;
class OpponentTeamsData;
class OpponentVisualsData;

class OpponentTeamManager : public Singleton<OpponentTeamManager> {
public:
    static constexpr std::string_view DefeatedPrefKey = "Defeated_OpponentId_";
    // Opponents per team in the flat league positions of Opponent(index).
    static constexpr int TEAM_SIZE = 5;

    // Authored assets, set by the game scene's builder before the manager wakes.
    const OpponentTeamsData* m_opponentTeamsData = nullptr;
    const OpponentVisualsData* m_opponentVisualsData = nullptr;

    // The teams of the league in force.
    [[nodiscard]] const std::vector<OpponentTeam>& OpponentTeams() const {
        return _currentOpponentTeams.opponentTeams();
    }
    // The league in force as a whole.
    [[nodiscard]] const ::OpponentTeams& CurrentOpponentTeams() const { return _currentOpponentTeams; }
    // The opponent at a flat league position: team index / 5, player index % 5. An empty opponent
    // (id 0) with an error line outside the league.
    [[nodiscard]] ::Opponent Opponent(int index) const;

    [[nodiscard]] const OpponentTeam& GetCurrentOpponentTeam() const { return _currentOpponentTeam; }
    [[nodiscard]] const ::Opponent& GetCurrentOpponent() const { return _currentOpponent; }
    // The current team's presentation (the first team data when none has its id; null without any).
    [[nodiscard]] const OpponentTeamData* GetCurrentTeamData() const;
    // The current opponent's looks (the default look when it has no entry; null without the asset).
    [[nodiscard]] const OpponentVisualData* GetCurrentOpponentVisual() const;
    // Opponents of the league in force that carry a defeat mark.
    [[nodiscard]] int GetDefeatedPlayerCount() const;
    // A random team other than `currentTeamId`, for a transfer offer; null with an error line when
    // the team data holds no other team.
    [[nodiscard]] const OpponentTeamData* GetTeamOfferInfo(int currentTeamId) const;

    // Chooses the league in force (see above).
    void GetTeamArray();
    // Chooses the current team and opponent from the defeat marks.
    void SetCurrentTeam();

protected:
    void awake() override;

private:
    ::OpponentTeams _currentOpponentTeams{std::vector<OpponentTeam>{}};
    OpponentTeam _currentOpponentTeam;
    ::Opponent _currentOpponent;
};
