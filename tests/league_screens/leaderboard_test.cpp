// The leaderboard in the running game: its rows from the league in force, where the list and the
// user's floating cell stand after start-up, the rank-up after a win, the band following the rank
// as it counts, and the user's team kept out of the rows.
#include <set>

#include "game/league/LeaderboardData.h"
#include "game/league/NameGenerator.h"
#include "league_screens_fixture.h"

namespace league_screens_test {
namespace {

// Start-up: two frames, then the reload, then 0.5 s to the scroll.
constexpr double kScrolled = 0.6;

class Leaderboard : public LeagueScreensTest {
protected:
    cv::ui::ScrollListView& View() { return *List().vScroller; }
    // The cell in sight that shows `rank`, or null.
    cv::SceneObject* CellOfRank(int rank) { return View().cell_for_row(rank - 1); }
    static float Bottom(const cv::SceneObject& o) {
        return o.get_component<cv::ui::RectTransform>()->canvas_rect().min.y;
    }
    // Shows the win screen as the match finish does, then runs `seconds`.
    void Win(double seconds = 3.0) {
        SuccessCanvasController::Instance()->Show([] {}, 30, 20, 50, 40);
        RunFor(seconds);
    }
};

TEST_F(Leaderboard, RowsRunFromTheLastTeamsBossDownToTheFirstOpponent) {
    SetRemote(RemoteKey::TEAM_DATA, LeagueText(8));
    Start();
    const std::vector<OpponentData>& rows = List().Data();
    ASSERT_EQ(rows.size(), 40u);
    const std::vector<std::string> names = NameGenerator::FullNameList();
    // Names come from the full list, which keeps a junior's " Jr. " in the middle.
    const auto known = [](const std::string& name) {
        for (const std::string_view first : NameGenerator::Names) {
            for (const std::string_view last : NameGenerator::Surnames) {
                const std::string plain = std::string(first) + " " + std::string(last);
                const std::string junior = std::string(first) + " Jr. " + std::string(last);
                if (name == plain || name == junior) return true;
            }
        }
        return false;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].Rank, static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i].PlayerId, 40 - static_cast<int>(i));
        EXPECT_EQ(rows[i].TeamId, 8 - static_cast<int>(i) / 5);
        EXPECT_TRUE(known(rows[i].Name)) << rows[i].Name;
        EXPECT_EQ(List().GetNameById(rows[i].PlayerId), rows[i].Name);
    }
    EXPECT_EQ(rows.front().TeamLogo, "logo_nest_giants");
    EXPECT_EQ(rows.front().Color, CellColor::Yellow);
    EXPECT_EQ(rows.back().Color, CellColor::Purple);  // rank 40 closes the pro 1 band
    EXPECT_TRUE(known(List().GetNameById(999))) << "an id without a row gets a fresh name";
}

TEST_F(Leaderboard, NothingStoredPutsTheUserAtTheBottomAndTheCellOverRow40TwoSecondsLater) {
    SetRemote(RemoteKey::TEAM_DATA, LeagueText(8));
    Start();
    EXPECT_EQ(List().PlayerLastIndex(), 40);
    RunFor(kScrolled);
    // 40 is not less than 40 - 4: no jump, the list is simply at its end.
    EXPECT_FALSE(View().jumping());
    EXPECT_FLOAT_EQ(View().scroll_position(), View().max_scroll_position());
    ASSERT_NE(CellOfRank(40), nullptr);
    EXPECT_EQ(Text(You().Index), "40");
    EXPECT_EQ(Text(You().Name), "YOU");

    const glm::vec2 before = Centre(You().object());
    RunFor(1.9);
    EXPECT_EQ(Centre(You().object()), before) << "the cell waits two seconds";
    RunFor(0.2);
    const glm::vec2 cell = Centre(*CellOfRank(40));
    const glm::vec2 you = Centre(You().object());
    EXPECT_NEAR(you.x, cell.x, 0.5f);
    EXPECT_NEAR(you.y, cell.y, 0.5f);
}

TEST_F(Leaderboard, AStoredRankScrollsSoThatTheRowThreeBelowSitsAtTheBottomEdge) {
    SetRemote(RemoteKey::TEAM_DATA, LeagueText(8));
    Store("Player_Last_Index", 10);
    Start();
    RunFor(kScrolled);
    EXPECT_TRUE(View().jumping());
    RunFor(0.5);
    EXPECT_FALSE(View().jumping());
    cv::SceneObject* row13 = CellOfRank(13);
    ASSERT_NE(row13, nullptr);
    EXPECT_NEAR(Bottom(*row13), Bottom(View().object()), 0.5f);
    RunFor(2.1);
    EXPECT_NEAR(Centre(You().object()).y, Centre(*CellOfRank(10)).y, 0.5f);
}

TEST_F(Leaderboard, TheFirstWinKeepsTheRankAndTheSecondMovesOneUp) {
    Start();
    const int bottom = static_cast<int>(List().Data().size());
    ASSERT_EQ(bottom, 80);
    RunFor(3.0);

    Win();
    EXPECT_EQ(Stored("first_win", 1), 0);
    EXPECT_EQ(List().PlayerLastIndex(), bottom);
    EXPECT_FALSE(store_->has_key("Player_Last_Index"));

    Win();
    EXPECT_EQ(List().PlayerLastIndex(), bottom - 1);
    EXPECT_EQ(Stored("Player_Last_Index"), bottom - 1);
    EXPECT_EQ(Text(You().Index), std::to_string(bottom - 1));
    EXPECT_NEAR(Centre(You().object()).y, Centre(*CellOfRank(bottom - 1)).y, 0.5f);
    EXPECT_NEAR(You().transform().local_scale().x, 1.0f, 1e-4f) << "settled back to its size";
}

TEST_F(Leaderboard, AtRankOneARankUpDoesNothing) {
    Store("Player_Last_Index", 1);
    Start();
    RunFor(3.0);
    const glm::vec2 before = Centre(You().object());
    List().PlayerRankUp();
    RunFor(2.0);
    EXPECT_EQ(List().PlayerLastIndex(), 1);
    EXPECT_EQ(List().PlayerNextIndex(), 1);
    EXPECT_EQ(Stored("Player_Last_Index"), 1);
    EXPECT_EQ(Text(You().Index), "1");
    EXPECT_EQ(Centre(You().object()), before);
}

// Rank 21 is the last of the pro 5 band (purple), rank 20 the first of legend 1 (yellow).
TEST_F(Leaderboard, CountingAcrossABandBorderSwitchesTheLeagueAndTheSpriteAtTheBorder) {
    Store("Player_Last_Index", 21);
    Store("first_win", 0);
    Start();
    RunFor(3.0);
    const LeaderboardData& bands = *List().m_leaderboardData;
    const std::string purple = bands.GetSpriteByCellColor(CellColor::Purple);
    const std::string yellow = bands.GetSpriteByCellColor(CellColor::Yellow);
    ASSERT_NE(purple, yellow);
    EXPECT_EQ(Text(Board().LeagueText), "PRO 5 LEAGUE");
    EXPECT_EQ(CellSprite(You()), purple);

    SuccessCanvasController::Instance()->Show([] {}, 30, 20, 50, 40);
    bool sawBorderWhileScrolling = false;
    for (int frame = 0; frame < 180; ++frame) {
        Frame();
        const std::string rank = Text(You().Index);
        SCOPED_TRACE(rank);
        if (rank == "21") {
            EXPECT_EQ(Text(Board().LeagueText), "PRO 5 LEAGUE");
            EXPECT_EQ(CellSprite(You()), purple);
        } else {
            ASSERT_EQ(rank, "20");
            EXPECT_EQ(Text(Board().LeagueText), "LEGEND 1 LEAGUE");
            EXPECT_EQ(CellSprite(You()), yellow);
            sawBorderWhileScrolling = sawBorderWhileScrolling || View().jumping();
        }
    }
    EXPECT_TRUE(sawBorderWhileScrolling) << "the switch comes during the count, not after it";
    EXPECT_EQ(List().PlayerLastIndex(), 20);
}

TEST_F(Leaderboard, TheLeagueTextFollowsTheStoredRankFromTheStart) {
    struct Case {
        int rank;
        const char* league;
    };
    for (const Case c : {Case{80, "ROOKIE 1 LEAGUE"}, Case{36, "PRO 2 LEAGUE"}, Case{1, "LEGEND 5 LEAGUE"}}) {
        SCOPED_TRACE(c.rank);
        TearDown();
        SetUp();
        Store("Player_Last_Index", c.rank);
        Start();
        RunFor(0.1);
        EXPECT_EQ(Text(Board().LeagueText), c.league);
    }
}

TEST_F(Leaderboard, RowsOfTheUsersOwnTeamShowTheReplacementTeam) {
    Store("selected_team", 3);
    Start();
    RunFor(kScrolled);
    // Every team but the first entry and those the built-in league plays: Courtvale Academy.
    EXPECT_EQ(List().FindNoMemberTeamId(), 101);
    std::set<int> teams;
    for (const OpponentData& row : List().Data()) {
        teams.insert(row.TeamId);
        if (row.TeamId == 101) {
            EXPECT_EQ(row.TeamLogo, "logo_courtvale_academy");
        }
    }
    EXPECT_FALSE(teams.contains(3));
    EXPECT_TRUE(teams.contains(101));
    // The cells in sight were filled again.
    for (std::size_t i = 0; i < View().active_cell_count(); ++i) {
        const cv::ui::ScrollListCell cell = View().active_cell(i);
        const auto* item = cell.object->get_component<LeaderboardItem>();
        EXPECT_EQ(item->TeamLogo->sprite(), List().Data()[static_cast<std::size_t>(cell.row)].TeamLogo);
    }
    EXPECT_EQ(You().TeamLogo->sprite(), "logo_ny_falcons");
}

TEST_F(Leaderboard, AUserOfTheReplacementTeamMeetsTheDefaultTeamInItsPlace) {
    Start();
    RunFor(kScrolled);
    List().TeamChanged(3);
    List().TeamChanged(101);
    int defaults = 0;
    for (const OpponentData& row : List().Data()) {
        EXPECT_NE(row.TeamId, 3);
        EXPECT_NE(row.TeamId, 101);
        defaults += row.TeamId == 100 ? 1 : 0;
    }
    EXPECT_EQ(defaults, 10) << "team 3 plays twice in the built-in league";
}

TEST_F(Leaderboard, OnlyTheRowsInSightHaveCells) {
    Start();
    RunFor(kScrolled);
    EXPECT_LE(View().cell_count(), 9u) << "seven rows in sight and the spare";
    EXPECT_GE(View().active_cell_count(), 7u);
}

}  // namespace
}  // namespace league_screens_test
