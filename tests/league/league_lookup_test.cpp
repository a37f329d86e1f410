// Team and opponent helpers and the presentation look-ups: next and last opponents, team data by
// id, opponent looks, transfer offer teams and the team id authoring aid.
#include <gtest/gtest.h>

#include <set>

#include "league_fixture.h"

namespace league_test {
namespace {

using Lookups = LeagueTest;

// The team is a local value with ids 1 to 5 and no manager is running. The helpers still react to
// Defeat because an opponent looks its mark up in the store by id.
TEST_F(Lookups, TeamHelpersFollowTheDefeatMarks) {
    const OpponentTeam team = MakeLeague(1).Item(0);
    bool success = true;
    EXPECT_EQ(team.GetNextOpponent(), team.players[0]);
    // The overload with a flag returns a pointer into the team, or null when nobody is left. The
    // one without it returns an opponent in every case, falling back to the first.
    EXPECT_EQ(team.GetNextOpponent(success), &team.players[0]);
    EXPECT_TRUE(success);

    Defeat(team.players[0].id);
    Defeat(team.players[1].id);
    EXPECT_EQ(team.GetNextOpponent(), team.players[2]);
    EXPECT_FALSE(team.bossDefeated());
    Defeat(team.players[4].id);
    EXPECT_TRUE(team.bossDefeated()) << "only the last opponent decides";
    // A beaten boss does not close the team for this helper: players 0, 1 and 4 are marked, so
    // player 2 is still next.
    EXPECT_EQ(team.GetNextOpponent(), team.players[2]);

    Defeat(team.players[2].id);
    Defeat(team.players[3].id);
    EXPECT_EQ(team.GetNextOpponent(), team.players[0]) << "all defeated: the first";
    EXPECT_EQ(team.GetNextOpponent(success), nullptr);
    EXPECT_FALSE(success);
    EXPECT_EQ(team.GetLastOpponent(), team.players[4]);
}

TEST_F(Lookups, EmptyTeamsAndLeaguesGiveEmptyRecords) {
    const OpponentTeam empty;
    // The flag starts as true, so finding it false proves that the call wrote it.
    bool success = true;
    EXPECT_EQ(empty.GetLastOpponent(), Opponent{});
    EXPECT_EQ(empty.GetLastOpponent().id, 0);
    EXPECT_EQ(empty.GetNextOpponent(), Opponent{});
    EXPECT_EQ(empty.GetNextOpponent(success), nullptr);
    EXPECT_FALSE(success);
    EXPECT_FALSE(empty.bossDefeated());
    // The empty list is passed explicitly because a default OpponentTeams holds five teams.
    EXPECT_EQ(OpponentTeams(std::vector<OpponentTeam>{}).GetLastTeam(), OpponentTeam{});
    EXPECT_EQ(MakeLeague(3).GetLastTeam().teamId, 3);
}

// The two look-ups differ only for an unknown id: one gives the first entry, the other null.
// Addresses are compared, so both must return the entry in the list itself and not a copy.
TEST_F(Lookups, TeamDataByIdFallsBackToTheFirstEntryOrToNone) {
    const OpponentTeamsData& data = *league_.teams;
    const auto& all = data.GetAllTeamData();
    ASSERT_GE(all.size(), 3u);
    const OpponentTeamData& third = all[2];
    EXPECT_EQ(data.GetTeamDataByTeamId(third.teamId), &third);
    EXPECT_EQ(data.GetMyTeamData(third.teamId), &third);
    EXPECT_EQ(data.GetTeamDataByTeamId(-42), &all.front());
    EXPECT_EQ(data.GetMyTeamData(-42), nullptr);
    EXPECT_EQ(&data.OpponentTeamData(), &data.GetAllTeamData());

    const OpponentTeamsData none;
    EXPECT_EQ(none.GetTeamDataByTeamId(1), nullptr);
}

TEST_F(Lookups, TheCurrentTeamAndOpponentComeWithTheirPresentation) {
    // The mark is set before Start because the manager picks its opponent as it wakes. With the
    // first opponent beaten, the look expected below is that of the second.
    Defeat(BuiltIn()[0].players[0].id);
    const OpponentTeamManager& manager = Start();
    const OpponentTeamData* team = manager.GetCurrentTeamData();
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->teamId, BuiltIn()[0].teamId);

    const OpponentVisualData* look = manager.GetCurrentOpponentVisual();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look, &league_.visuals->GetOpponentVisual(BuiltIn()[0].players[1].id));
}

TEST_F(Lookups, AnOpponentWithoutALookGetsTheDefault) {
    OpponentVisualsData visuals;
    visuals._defaultData = {0, "portrait_default", {}};
    // Id 4 appears twice on purpose, to pin down that the first entry wins. Loading a file would
    // refuse such a list, so the data is built directly.
    visuals._opponentVisuals = {
        {4, "four", {SkinColor::White, HairColor::Red}}, {4, "second four", {}}, {9, "nine", {}}};
    EXPECT_EQ(visuals.GetOpponentVisual(4).sprite, "four") << "the first entry with the id";
    EXPECT_EQ(visuals.GetOpponentVisual(9).sprite, "nine");
    EXPECT_EQ(&visuals.GetOpponentVisual(5), &visuals._defaultData);
}

// Offers are drawn at random, so the test repeats the draw often enough for every other team to
// turn up and for an offer of the user's own team to show.
TEST_F(Lookups, TransferOffersNeverOfferTheUsersOwnTeam) {
    const OpponentTeamManager& manager = Start();
    const int own = league_.teams->GetAllTeamData().front().teamId;
    std::set<int> offered;
    for (int i = 0; i < 300; ++i) {
        const OpponentTeamData* offer = manager.GetTeamOfferInfo(own);
        ASSERT_NE(offer, nullptr);
        ASSERT_NE(offer->teamId, own);
        offered.insert(offer->teamId);
    }
    EXPECT_EQ(offered.size(), league_.teams->GetAllTeamData().size() - 1) << "every other team comes up";
}

TEST_F(Lookups, WithNoOtherTeamThereIsNoOfferRatherThanAnEndlessDraw) {
    // A single entry remains, and its id is the one to be excluded, so no draw could ever succeed.
    league_.teams->_opponentTeamDatas.resize(1);
    const OpponentTeamManager& manager = Start();
    // The capture starts after the manager is up, so the one error counted belongs to the offer
    // call.
    cv::log::Capture log;
    EXPECT_EQ(manager.GetTeamOfferInfo(league_.teams->_opponentTeamDatas[0].teamId), nullptr);
    EXPECT_EQ(log.count(cv::log::Level::Error), 1u);
}

// The first two of the four entries are skipped, which leaves 7 and 8 to be dealt out in turn:
// teams 0 to 4 get 7, 8, 7, 8, 7.
TEST_F(Lookups, SetTeamIdsCyclesThroughTheTeamsAfterTheFirstTwo) {
    OpponentTeamsData data;
    data.OpponentTeams = MakeLeague(5);
    for (const int id : {100, 101, 7, 8}) data._opponentTeamDatas.push_back({.teamId = id});
    data.SetTeamIds();
    std::vector<int> ids;
    for (const OpponentTeam& team : data.OpponentTeams.opponentTeams()) ids.push_back(team.teamId);
    EXPECT_EQ(ids, (std::vector<int>{7, 8, 7, 8, 7}));
    EXPECT_EQ(data.OpponentTeams[2].players, MakeLeague(5)[2].players) << "only the team ids change";

    // With just two entries nothing is left after the skipped ones, so the teams keep their ids 1
    // and 2.
    OpponentTeamsData onlyOwn;
    onlyOwn.OpponentTeams = MakeLeague(2);
    onlyOwn._opponentTeamDatas = {{.teamId = 100}, {.teamId = 101}};
    onlyOwn.SetTeamIds();
    EXPECT_EQ(onlyOwn.OpponentTeams, MakeLeague(2)) << "nothing to assign from";
}

}  // namespace
}  // namespace league_test
