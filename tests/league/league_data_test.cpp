// The authored league and its file: the rules every league keeps, checked on the shipped data
// and on broken copies of it; the JSON form shared with the remote TEAM_DATA text.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "league_fixture.h"
#include "platform/core/material.h"
#include "platform/json/record.h"

namespace league_test {
namespace {

// The rules are checked by hand first, so a failure names the team and the opponent. The same
// league then goes through CheckLeague, which has to agree with the hand checks.
TEST(AuthoredLeague, KeepsTheLeagueRules) {
    auto league = LoadLeagueContent(AuthoredLeagueFile());
    ASSERT_TRUE(league) << league.error();
    const OpponentTeams& teams = league->teams->OpponentTeams;
    ASSERT_GE(teams.Length(), 2) << "a league worth playing through";

    // This set lives outside the team loop because ids must be unique across the whole league, not
    // just within a team. A defeat mark is keyed by opponent id alone, so two opponents with one
    // id would count as beaten together.
    std::set<int> opponentIds;
    std::set<int> teamDataIds;
    // The ids are gathered up front so that each league team can be looked up below. Duplicates
    // would vanish in the set; EveryTeamIsPresentable checks for those.
    for (const OpponentTeamData& data : league->teams->GetAllTeamData()) teamDataIds.insert(data.teamId);
    for (int t = 0; t < teams.Length(); ++t) {
        SCOPED_TRACE("team " + std::to_string(t));
        ASSERT_EQ(teams[t].players.size(), 5u);
        EXPECT_TRUE(teamDataIds.count(teams[t].teamId))
            << "team id " << teams[t].teamId << " has presentation data";
        for (const Opponent& o : teams[t].players) {
            EXPECT_GT(o.id, 0);
            // insert returns false in second when the id is already in the set, so a repeat is
            // reported at its second appearance.
            EXPECT_TRUE(opponentIds.insert(o.id).second) << "opponent id " << o.id << " is unique";
            EXPECT_GE(o.stats.accuracy, 0);
            EXPECT_LE(o.stats.accuracy, 100);
            EXPECT_GE(o.stats.stamina, 0);
            EXPECT_LE(o.stats.stamina, 100);
        }
    }
    EXPECT_TRUE(CheckLeague(teams).ok());
}

// This covers the presentation entries, whether or not a league team refers to them.
TEST(AuthoredLeague, EveryTeamIsPresentable) {
    auto league = LoadLeagueContent(AuthoredLeagueFile());
    ASSERT_TRUE(league) << league.error();
    const auto& all = league->teams->GetAllTeamData();
    // The first two entries are the user's own teams, and SetTeamIds gives out ids from the third
    // entry on. With two entries there would be no id to assign to an opposing team.
    ASSERT_GT(all.size(), 2u) << "the user's own teams and at least one to play against";
    std::set<int> ids;
    std::set<std::string> names;
    for (const OpponentTeamData& data : all) {
        SCOPED_TRACE(data.name);
        EXPECT_TRUE(ids.insert(data.teamId).second);
        EXPECT_TRUE(names.insert(data.name).second) << "names tell teams apart on the offer cards";
        EXPECT_FALSE(data.uniformName.empty());
        // A null material has to stop the test here, because the next two lines dereference it.
        ASSERT_NE(data.courtMaterial, nullptr);
        EXPECT_FALSE(data.courtMaterial->name().empty());
        EXPECT_TRUE(data.courtMaterial->has_color("_BaseColor"));
        EXPECT_NE(data.primaryColor, data.secondaryColor) << "a kit of two colours";
    }
    // The offer screen needs at least one team other than the user's.
    EXPECT_GE(ids.size(), 2u);
}

// Each case breaks one rule in an otherwise valid league and looks for a part of the error text.
// The text has to name the place as well as the rule, since that is what someone editing the file
// has to go by.
TEST(CheckLeague, NamesTheFirstBrokenRule) {
    struct Case {
        const char* what;
        // The edit works on the plain vector of teams, which is wrapped in an OpponentTeams just
        // before the check.
        std::function<void(std::vector<OpponentTeam>&)> breakIt;
        const char* message;
    };
    // MakeLeague(2) hands out ids 1 to 5 and 6 to 10. In the repeated id case the second team's
    // third opponent changes from 8 to 5, the id of the first team's last opponent, and the error
    // points at the later of the two places.
    const Case cases[] = {
        {"no team", [](auto& t) { t.clear(); }, "at least one team"},
        {"four players", [](auto& t) { t[1].players.pop_back(); },
         "_opponentTeams[1]: a team has 5 opponents, found 4"},
        {"six players",
         [](auto& t) {
             // Id 99 is outside the 1 to 10 already in use, so the extra player cannot trip the
             // repeated id rule and the count is what gets reported.
             t[0].players.push_back({99, {}});
         },
         "found 6"},
        {"repeated id", [](auto& t) { t[1].players[2].id = t[0].players[4].id; },
         "_opponentTeams[1].players[2]: opponent id 5 is used twice"},
        {"id 0", [](auto& t) { t[0].players[0].id = 0; }, "players[0]: opponent ids start at 1"},
        {"accuracy 101", [](auto& t) { t[1].players[4].stats.accuracy = 101; },
         "players[4]: accuracy and stamina"},
        {"stamina -1", [](auto& t) { t[0].players[3].stats.stamina = -1; },
         "players[3]: accuracy and stamina"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The league is built anew for each case, so one case's damage does not leak into the
        // next.
        std::vector<OpponentTeam> teams = MakeLeague(2).opponentTeams();
        c.breakIt(teams);
        const cv::Status status = CheckLeague(OpponentTeams(teams));
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.error().find(c.message), std::string::npos) << status.error();
    }
    // The unbroken league passes, which shows that the failures above come from the edits and not
    // from the starting data.
    EXPECT_TRUE(CheckLeague(MakeLeague(2)).ok());
    // The limits themselves are allowed.
    std::vector<OpponentTeam> edges = MakeLeague(1).opponentTeams();
    // Accuracy comes first and stamina second. Together the two players put each stat at 0 and at
    // 100, the outer values still accepted, next to the refused 101 and -1 above.
    edges[0].players[0].stats = {0, 100};
    edges[0].players[1].stats = {100, 0};
    EXPECT_TRUE(CheckLeague(OpponentTeams(edges)).ok());
}

// A small valid league file; each case breaks one thing.
nlohmann::json SmallLeagueFile() {
    // Builds one entry of the teams list. The court name is derived from the team name, so Pumas
    // gets CourtPumas, and no logo is written, which ReadsEveryField relies on.
    auto team = [](int id, const char* name, const char* uniform) {
        return nlohmann::json{
            {"teamId", id},
            {"name", name},
            {"uniformName", uniform},
            {"primaryColor", {1, 0, 0, 1}},
            {"secondaryColor", {0, 0, 1, 1}},
            {"courtMaterial", {{"name", std::string("Court") + name}, {"color", {0.8, 0.6, 0.4, 1}}}}};
    };
    // Five players with ids 1 to 5 make exactly one full team, all with accuracy 50 and stamina
    // 60.
    nlohmann::json players = nlohmann::json::array();
    for (int id = 1; id <= 5; ++id)
        players.push_back({{"id", id}, {"stats", {{"accuracy", 50}, {"stamina", 60}}}});
    // Team 100 has presentation data but no place in the league, while the one league team refers
    // to team 1. Opponent 3 alone has a look of its own, so the other four fall back to the
    // default entry.
    return {{"teams", {team(100, "Home", "NoTeam"), team(1, "Pumas", "LA_Pumas")}},
            {"league", {{"_opponentTeams", {{{"teamId", 1}, {"players", players}}}}}},
            {"opponentVisuals",
             {{"default", {{"id", 0}, {"sprite", "portrait_default"}}},
              {"opponents", {{{"id", 3}, {"sprite", "p3"}, {"skinColor", 2}, {"hairColor", 5}}}}}}};
}

// Reads the small file from disk and follows its values into the league, the presentation data and
// the looks.
TEST(LeagueFile, ReadsEveryField) {
    TempFolder folder;
    write_bytes(folder / "league.json", SmallLeagueFile().dump());
    auto league = LoadLeagueContent(folder / "league.json");
    ASSERT_TRUE(league) << league.error();
    // GetMyTeamData returns null for an unknown id. GetTeamDataByTeamId would hand back the first
    // entry instead and hide a team that was not read.
    const OpponentTeamData* pumas = league->teams->GetMyTeamData(1);
    ASSERT_NE(pumas, nullptr);
    EXPECT_EQ(pumas->name, "Pumas");
    EXPECT_EQ(pumas->uniformName, "LA_Pumas");
    EXPECT_EQ(pumas->primaryColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(pumas->courtMaterial->name(), "CourtPumas");
    EXPECT_FLOAT_EQ(pumas->courtMaterial->get_color("_BaseColor").x, 0.8f);
    EXPECT_TRUE(pumas->logo.empty()) << "a team may have no logo";
    ASSERT_EQ(league->teams->OpponentTeams.Length(), 1);
    // Index 2 is the third player, id 3, with the 50 and 60 that every player in the small file
    // has.
    EXPECT_EQ(league->teams->OpponentTeams[0].players[2], (Opponent{3, {50, 60}}));
    const OpponentVisualData& three = league->visuals->GetOpponentVisual(3);
    EXPECT_EQ(three.sprite, "p3");
    // The file gives looks as numbers: skin colour 2 reads as Black and hair colour 5 as Blonde.
    EXPECT_EQ(three.visual, (OpponentVisual{SkinColor::Black, HairColor::Blonde}));
    EXPECT_EQ(league->visuals->GetOpponentVisual(4).sprite, "portrait_default");
}

// Each case edits the parsed JSON rather than the text, so the file stays well formed and the
// refusal is about its content.
TEST(LeagueFile, RefusesBrokenContentNamingTheMember) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        const char* message;
    };
    // Some edits break two rules at once, and the expected message fixes which one is reported.
    // Renaming team 1 to 100 also leaves the league team without data, yet the duplicate id is
    // named; emptying teams does the same, yet the missing teams are named.
    const Case cases[] = {
        {"unknown uniform", [](auto& f) { f["teams"][1]["uniformName"] = "Lakers"; }, "teams[1].uniformName"},
        {"no court", [](auto& f) { f["teams"][0].erase("courtMaterial"); }, "teams[0].courtMaterial"},
        {"court without a name", [](auto& f) { f["teams"][0]["courtMaterial"]["name"] = ""; },
         "teams[0].courtMaterial.name"},
        {"colour of three",
         [](auto& f) {
             // A colour needs four components, as in the valid 1, 0, 0, 1; three are refused
             // rather than filled up with a default alpha.
             f["teams"][1]["primaryColor"] = {1, 0, 0};
         },
         "teams[1].primaryColor"},
        {"colour above 1",
         [](auto& f) {
             // The second component is 2, one step outside the range, while the count of four is
             // right.
             f["teams"][1]["secondaryColor"] = {0, 2, 0, 1};
         },
         "teams[1].secondaryColor"},
        {"team id twice", [](auto& f) { f["teams"][1]["teamId"] = 100; }, "team id 100 is given twice"},
        {"league team without data", [](auto& f) { f["league"]["_opponentTeams"][0]["teamId"] = 7; },
         "team id 7 has no entry in teams"},
        {"four opponents", [](auto& f) { f["league"]["_opponentTeams"][0]["players"].erase(0); }, "found 4"},
        {"stat as text",
         [](auto& f) { f["league"]["_opponentTeams"][0]["players"][1]["stats"]["accuracy"] = "high"; },
         "league._opponentTeams[0].players[1].stats.accuracy"},
        {"two looks for one opponent",
         [](auto& f) {
             // Opponent 3 already has a look in the small file. GetOpponentVisual takes the first
             // entry with an id, so a second one would never be shown; loading refuses it instead.
             f["opponentVisuals"]["opponents"].push_back({{"id", 3}, {"sprite", "again"}});
         },
         "opponent 3 has two looks"},
        {"hair colour 0", [](auto& f) { f["opponentVisuals"]["opponents"][0]["hairColor"] = 0; },
         "hairColor"},
        {"no teams", [](auto& f) { f["teams"] = nlohmann::json::array(); }, "at least one team"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json file = SmallLeagueFile();
        c.breakIt(file);
        write_bytes(folder / "league.json", file.dump());
        auto league = LoadLeagueContent(folder / "league.json");
        // The error text is read on the next lines, so a load that wrongly succeeds has to end the
        // test here.
        ASSERT_FALSE(league);
        // The message names the file as well as the member inside it.
        EXPECT_NE(league.error().find("league.json"), std::string::npos) << league.error();
        EXPECT_NE(league.error().find(c.message), std::string::npos) << league.error();
    }
    // Text cut off in the middle and a file that does not exist both come back as a failed result,
    // not as an exception.
    write_bytes(folder / "league.json", "{\"teams\": [");
    EXPECT_FALSE(LoadLeagueContent(folder / "league.json"));
    EXPECT_FALSE(LoadLeagueContent(folder / "missing.json"));
}

// With ids counting from 11, the first team holds 11 to 15 and the second starts at 16. Its first
// player has accuracy 40 + 0 = 40 and stamina 50 + 1 = 51, the values compared below.
TEST(LeagueJson, UsesTheFieldNamesAsKeysBothWays) {
    const OpponentTeams league = MakeLeague(2, 11);
    const nlohmann::json written = nlohmann::json::parse(cv::json::write_record(league));
    ASSERT_TRUE(written.contains("_opponentTeams"));
    EXPECT_EQ(written["_opponentTeams"][1]["teamId"], 2);
    // The whole object is compared, so an extra or renamed key fails as well as a wrong value.
    EXPECT_EQ(written["_opponentTeams"][1]["players"][0],
              (nlohmann::json{{"id", 16}, {"stats", {{"accuracy", 40}, {"stamina", 51}}}}));

    // Reading the written text back has to give an equal league, so no field may be lost in either
    // direction.
    auto back = cv::json::parse_record<OpponentTeams>(written.dump());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value(), league);
}

TEST(LeagueJson, ANewLeagueHoldsFiveEmptyTeams) {
    const OpponentTeams fresh;
    ASSERT_EQ(fresh.Length(), 5);
    for (const OpponentTeam& team : fresh.opponentTeams()) EXPECT_TRUE(team.players.empty());
    // So a text without the list reads as five teams nobody can play.
    auto read = cv::json::parse_record<OpponentTeams>("{}");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Length(), 5);
    // The length alone would make this look like a playable league. Counting opponents tells it
    // apart, and such a text sent as TEAM_DATA is turned down for holding no opponent.
    EXPECT_EQ(read->OpponentCount(), 0);
}

}  // namespace
}  // namespace league_test
