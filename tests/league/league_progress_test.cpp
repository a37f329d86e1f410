// Which league is in force and who the next opponent is: the defeat marks in the store, moving
// through a team to its boss and on, the finished league, and the remote TEAM_DATA text.
#include <gtest/gtest.h>

#include <string>

#include "league_fixture.h"
#include "platform/json/record.h"

namespace league_test {
namespace {

using Progress = LeagueTest;

// With an empty store and no remote text, the manager takes the built-in league and starts at its
// very first opponent.
TEST_F(Progress, AFreshInstallPlaysTheFirstOpponentOfTheFirstTeam) {
    const OpponentTeamManager& manager = Start();
    EXPECT_EQ(manager.GetCurrentOpponent(), BuiltIn()[0].players[0]);
    EXPECT_EQ(manager.GetCurrentOpponentTeam(), BuiltIn()[0]);
    EXPECT_EQ(manager.GetDefeatedPlayerCount(), 0);
    EXPECT_EQ(manager.OpponentTeams(), BuiltIn().opponentTeams()) << "no remote text: the built-in league";
    EXPECT_EQ(OpponentTeamManager::Instance(), &manager);
}

// Plays a whole team the way the game does, in two steps: SetDefeated writes the mark, and
// SetCurrentTeam then chooses again from the marks.
TEST_F(Progress, WinsMoveThroughTheTeamToItsBossAndOnToTheNextTeam) {
    OpponentTeamManager& manager = Start();
    const OpponentTeam& first = BuiltIn()[0];
    const OpponentTeam& second = BuiltIn()[1];

    manager.GetCurrentOpponent().SetDefeated();
    // The mark is visible through another Opponent object with the same id, because it lives in
    // the store and not in the record.
    EXPECT_TRUE(first.players[0].defeated());
    EXPECT_EQ(manager.GetCurrentOpponent(), first.players[0]) << "only SetCurrentTeam moves on";
    manager.SetCurrentTeam();
    EXPECT_EQ(manager.GetCurrentOpponent(), first.players[1]);

    // Beats players 1, 2 and 3 in turn, which leaves index 4, the boss, as the one still unmarked.
    for (int i = 1; i < 4; ++i) {
        manager.GetCurrentOpponent().SetDefeated();
        manager.SetCurrentTeam();
    }
    EXPECT_EQ(manager.GetCurrentOpponent(), first.players[4]) << "the boss comes last";
    EXPECT_FALSE(manager.GetCurrentOpponentTeam().bossDefeated());

    manager.GetCurrentOpponent().SetDefeated();
    EXPECT_TRUE(first.bossDefeated());
    manager.SetCurrentTeam();
    EXPECT_EQ(manager.GetCurrentOpponent(), second.players[0]);
    EXPECT_EQ(manager.GetCurrentOpponentTeam().teamId, second.teamId);
    // The count covers the whole league, so the five wins stay counted after the move to the
    // second team.
    EXPECT_EQ(manager.GetDefeatedPlayerCount(), 5);
}

// A loss leaves no mark, so choosing again, however often, lands on the same opponent.
TEST_F(Progress, ALossChangesNothing) {
    OpponentTeamManager& manager = Start();
    manager.SetCurrentTeam();
    manager.SetCurrentTeam();
    EXPECT_EQ(manager.GetCurrentOpponent(), BuiltIn()[0].players[0]);
    EXPECT_TRUE(store_->entries().empty()) << "choosing writes nothing";
}

TEST_F(Progress, AnOpponentSkippedByHandIsStillPlayedFirst) {
    // Marks are per opponent: the first unmarked one in league order is next, wherever it is.
    Defeat(BuiltIn()[0].players[0].id);
    Defeat(BuiltIn()[0].players[2].id);
    // Players 0 and 2 are marked, so player 1 is next. Start comes after the marks because the
    // choice is made on waking.
    EXPECT_EQ(Start().GetCurrentOpponent(), BuiltIn()[0].players[1]);
}

// When no unmarked opponent is left, the manager stays on the last player of the last team, so
// there is still someone to play.
TEST_F(Progress, WithEveryOpponentDefeatedTheLastBossStays) {
    for (const OpponentTeam& team : BuiltIn().opponentTeams()) {
        for (const Opponent& o : team.players) Defeat(o.id);
    }
    OpponentTeamManager& manager = Start();
    const OpponentTeam last = BuiltIn().GetLastTeam();
    EXPECT_EQ(manager.GetCurrentOpponent(), last.players.back());
    EXPECT_EQ(manager.GetCurrentOpponentTeam(), last);
    EXPECT_EQ(manager.GetDefeatedPlayerCount(), BuiltIn().OpponentCount());

    // Beating the boss again rewrites a mark that already exists, so the number of stored entries
    // must not grow.
    const auto before = store_->entries().size();
    manager.GetCurrentOpponent().SetDefeated();
    manager.SetCurrentTeam();
    EXPECT_EQ(manager.GetCurrentOpponent(), last.players.back());
    EXPECT_EQ(store_->entries().size(), before);
}

TEST_F(Progress, DefeatMarksAreOneIntegerPerOpponentId) {
    const Opponent seventeen{17, {}};
    EXPECT_EQ(seventeen.DefeatedKey(), "Defeated_OpponentId_17");
    EXPECT_FALSE(seventeen.defeated());
    seventeen.SetDefeated();
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(store_->get_int("Defeated_OpponentId_17", -1), 1);
    EXPECT_TRUE(seventeen.defeated());

    ASSERT_TRUE(store_->set_int("Defeated_OpponentId_17", 0));
    EXPECT_FALSE(seventeen.defeated()) << "0 means not defeated";
    ASSERT_TRUE(store_->set_int("Defeated_OpponentId_17", 3));
    EXPECT_TRUE(seventeen.defeated()) << "any other value is a mark";
    EXPECT_FALSE((Opponent{71, {}}).defeated()) << "keys are whole ids, not prefixes";
}

// Position 7 is team 7 / 5 = 1, player 7 % 5 = 2. Positions 4 and 5 check the step from one team
// to the next.
TEST_F(Progress, FlatPositionsCountFivePerTeam) {
    const OpponentTeamManager& manager = Start();
    EXPECT_EQ(manager.Opponent(7), BuiltIn()[1].players[2]) << "the third opponent of the second team";
    EXPECT_EQ(manager.Opponent(0), BuiltIn()[0].players[0]);
    EXPECT_EQ(manager.Opponent(4), BuiltIn()[0].players[4]);
    EXPECT_EQ(manager.Opponent(5), BuiltIn()[1].players[0]);

    cv::log::Capture log;
    // This is the first position past the end: a league of two teams has positions 0 to 9, so it
    // would be 10.
    const int beyond = BuiltIn().Length() * 5;
    EXPECT_EQ(manager.Opponent(beyond), Opponent{});
    // In C++ -1 / 5 is 0, so a range check on the team index alone would accept this position.
    EXPECT_EQ(manager.Opponent(-1), Opponent{});
    EXPECT_EQ(log.count(cv::log::Level::Error), 2u);
}

// ---------------------------------------------------------------------------------------------
// The remote league

TEST_F(Progress, ARemoteLeagueWithOtherIdsStartsAtItsFirstUnmarkedOpponent) {
    // The remote ids run from 501 to 510. Ids that differ from the built-in ones matter because
    // both leagues share the same marks in the store.
    const OpponentTeams remote = MakeLeague(2, 501);
    Defeat(BuiltIn()[0].players[0].id);  // a mark of the built-in league
    Defeat(501);
    Defeat(502);
    // The text getter reads TEAM_DATA versioned: the value for app version 1.0.
    SetRemote("team_data_v1.0", cv::json::write_record(remote));

    // Start has to follow SetRemote, as the manager reads the text while it is being created.
    // Three marks are in the store, but 501 and 502 are the two that belong to this league, so 503
    // is next and the count is 2.
    OpponentTeamManager& manager = Start();
    EXPECT_EQ(manager.OpponentTeams(), remote.opponentTeams());
    EXPECT_EQ(manager.GetCurrentOpponent().id, 503);
    EXPECT_EQ(manager.GetDefeatedPlayerCount(), 2) << "only the league in force counts";
    EXPECT_TRUE(store_->has_key("Defeated_OpponentId_" + std::to_string(BuiltIn()[0].players[0].id)))
        << "other marks stay in the store";
}

// The text is a valid league, so the missing version in the key is the sole reason it is passed
// over.
TEST_F(Progress, AnUnversionedRemoteKeyIsNotALeague) {
    SetRemote("team_data", cv::json::write_record(MakeLeague(1, 900)));
    EXPECT_EQ(Start().OpponentTeams(), BuiltIn().opponentTeams());
}

// Whatever is wrong with the text, the built-in league is played. Blank text counts as no text and
// stays silent, while the other cases leave a warning.
TEST_F(Progress, BadRemoteLeagueTextFallsBackToTheBuiltInLeague) {
    struct Case {
        const char* what;
        std::string text;
        const char* line;  // the warning, or null for none
    };
    // Two warnings are told apart: text that cannot be read as a league, and text that reads well
    // but has nobody to play. An empty object belongs to the second kind, since it reads as five
    // teams without players.
    const Case cases[] = {
        {"blank", "  \n ", nullptr},
        {"malformed", R"({"_opponentTeams": [)", "bad remote JSON for TEAM_DATA"},
        {"not an object", "[1, 2, 3]", "bad remote JSON for TEAM_DATA"},
        {"stat of the wrong type",
         R"({"_opponentTeams":[{"teamId":1,"players":[{"id":1,"stats":{"accuracy":"x"}}]}]})",
         "bad remote JSON for TEAM_DATA"},
        {"no list", "{}", "remote TEAM_DATA holds no opponent"},
        {"empty list", R"({"_opponentTeams": []})", "remote TEAM_DATA holds no opponent"},
        {"teams without players", R"({"_opponentTeams": [{"teamId": 3}, {"teamId": 4, "players": []}]})",
         "remote TEAM_DATA holds no opponent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetRemote("team_data_v1.0", c.text);
        // A new capture for each case keeps the counts separate. It is set up before Start because
        // the warnings are logged while the manager wakes.
        cv::log::Capture log;
        OpponentTeamManager& manager = Start();
        EXPECT_EQ(manager.OpponentTeams(), BuiltIn().opponentTeams());
        EXPECT_EQ(manager.GetCurrentOpponent(), BuiltIn()[0].players[0]);
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line, cv::log::Level::Warning));
            EXPECT_TRUE(log.contains("using the built-in league", cv::log::Level::Warning));
        } else {
            EXPECT_EQ(log.count(cv::log::Level::Warning), 0u);
        }
        EXPECT_EQ(log.count(cv::log::Level::Error), 0u) << "a fallback, not a fault";
        // Each round makes another manager through Start, so this one is removed to keep them from
        // piling up in the scene.
        engine_->scene().destroy(manager.object());
    }
}

TEST_F(Progress, TheLeagueIsChosenOnceWhenTheManagerIsCreated) {
    OpponentTeamManager& manager = Start();
    SetRemote("team_data_v1.0", cv::json::write_record(MakeLeague(1, 700)));
    // SetCurrentTeam chooses again, but within the league taken at creation, so a text that
    // arrives later does not swap opponents in the middle of a session.
    manager.SetCurrentTeam();
    EXPECT_EQ(manager.GetCurrentOpponent(), BuiltIn()[0].players[0])
        << "the next start of the app applies it";
}

TEST_F(Progress, AnEmptyBuiltInLeagueGivesAnEmptyOpponentInsteadOfFailing) {
    // The league is emptied before Start, since the manager picks from it on waking. There is no
    // further league to fall back on here, so an opponent with default values stands in.
    league_.teams->OpponentTeams = OpponentTeams(std::vector<OpponentTeam>{});
    const OpponentTeamManager& manager = Start();
    EXPECT_EQ(manager.GetCurrentOpponent(), Opponent{});
    EXPECT_EQ(manager.GetDefeatedPlayerCount(), 0);
}

}  // namespace
}  // namespace league_test
