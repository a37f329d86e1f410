// Team selection: the user's team, the offer every TRANSFER_OFFER_RANGE won matches with the cash
// pair of its turn, the two cards and the confirm, and what a confirmed team changes.
#include <cmath>
#include <limits>

#include "game/game_flow/Court.h"
#include "game/game_flow/LevelManager.h"
#include "game/league/OpponentTeamData.h"
#include "game/league/OpponentTeamsData.h"
#include "game/league/TeamCardComponent.h"
#include "league_screens_fixture.h"
#include "platform/core/material.h"
#include "platform/core/renderer.h"
#include "tests/store/store_fixture.h"

namespace league_screens_test {
namespace {

using Pair = TeamSelectionManager::CashPair;

// The accessors look their singletons up on each call, so a test that tears the game down and
// starts it again in a loop reaches the new instances rather than a reference to the old ones.
class TeamSelection : public LeagueScreensTest {
protected:
    static TeamSelectionManager& Manager() { return *TeamSelectionManager::Instance; }
    static TeamSelectionUiController& Offer() { return *TeamSelectionUiController::Instance(); }
    // One won match's offer check, as the win screen makes it, and the offer screen's fade.
    void Won(int matches = 1) {
        // The wins follow each other with no time between them; only the last is followed by a
        // wait. Callers therefore keep a batch within one offer range: from 0, Won(10) meets a
        // multiple of 10 on its last call alone.
        for (int i = 0; i < matches; ++i) Manager().OnTeamDefeated();
        RunFor(0.4);
    }
    const OpponentTeamData& Team(int id) const { return *content_->league.teams->GetMyTeamData(id); }
    static cv::Renderer& UserMesh() { return *StateMachine::Instance->UserPlayer->GetCharacterMesh(); }
};

TEST_F(TeamSelection, AFreshInstallPlaysForTheDefaultTeam) {
    Start();
    ASSERT_NE(Manager().TeamInfo(), nullptr);
    EXPECT_EQ(Manager().TeamInfo()->teamId, 100);
    EXPECT_EQ(TeamSelectionManager::GetTeamId(), 100);
    // The default is answered without being written. The key first appears when a card is
    // confirmed, even if that card keeps team 100.
    EXPECT_FALSE(store_->has_key("selected_team"));
    EXPECT_EQ(Manager().OfferCashPairs(), TeamSelectionManager::BuiltInCashPairs());
}

TEST_F(TeamSelection, AStoredTeamNobodyCarriesFallsBackToTheDefault) {
    // The id has to be in the store before Start, and 4242 belongs to no team in the league data.
    Store("selected_team", 4242);
    Start();
    EXPECT_EQ(Manager().TeamInfo()->teamId, 100);
}

TEST_F(TeamSelection, WinsOneToNineBringNoOfferAndTheTenthOffers80Or200) {
    Start();
    Won(9);
    EXPECT_FALSE(Shown(Offer()));
    EXPECT_EQ(Stored("offer_counter"), 9);
    EXPECT_TRUE(Analytics("shown_select_team_offer").empty());

    // The count carries on from 9, and 10 is the first multiple of the default range.
    Won();
    ASSERT_TRUE(Shown(Offer()));
    EXPECT_EQ(Stored("offer_counter"), 10);
    EXPECT_EQ(Text(Offer().LeftTeam->TeamName), "Courtvale City");
    EXPECT_EQ(Text(Offer().LeftTeam->CashAmount), "+ <sprite=\"cash\" index=0>80");
    EXPECT_EQ(Text(Offer().RightTeam->CashAmount), "+ <sprite=\"cash\" index=0>200");
    EXPECT_NE(Text(Offer().RightTeam->TeamName), "Courtvale City");
    // The offer opens with neither card chosen, which is also why its select button starts out
    // disabled.
    EXPECT_FALSE(Offer().LeftTeam->SelectedFrame->active_self());
    EXPECT_FALSE(Offer().RightTeam->SelectedFrame->active_self());
    // The size is asserted, not just expected, because the next line indexes the first event.
    ASSERT_EQ(Analytics("shown_select_team_offer").size(), 1u);
    EXPECT_EQ(Analytics("shown_select_team_offer")[0]["parameters"], Json::object());
}

TEST_F(TeamSelection, EachOfferTakesThePairOfItsTurn) {
    struct Case {
        int wins;
        // Stay comes first and move second, so {80, 200} puts 80 on the left card and 200 on the
        // right.
        Pair pair;
    };
    Start();
    int won = 0;
    for (const Case c : {Case{10, {80, 200}}, Case{20, {640, 1600}}, Case{30, {40, 100}}}) {
        SCOPED_TRACE(c.wins);
        // The wins in the table are running totals, so each case plays only the difference: 10,
        // then 20 - 10, then 30 - 20.
        Won(c.wins - won);
        won = c.wins;
        ASSERT_TRUE(Shown(Offer()));
        EXPECT_EQ(Text(Offer().LeftTeam->CashAmount),
                  "+ <sprite=\"cash\" index=0>" + std::to_string(c.pair.stay));
        EXPECT_EQ(Text(Offer().RightTeam->CashAmount),
                  "+ <sprite=\"cash\" index=0>" + std::to_string(c.pair.move));
        // Closing the offer unanswered leaves the win counter running, and lets the next Shown
        // check prove that a new offer came up.
        Offer().Hide();
        RunFor(0.4);
    }
}

TEST_F(TeamSelection, AnEditedCounterNeitherWrapsNorBreaksThePairs) {
    struct Case {
        int stored;
        int after;
        bool offer;
    };
    // The largest int stays where it is instead of overflowing, and as it ends in 7 it is no
    // multiple of 10. The negative counters step to -10 and 0, which both are multiples, so an
    // offer comes. A remainder of -10 can be negative in C++, so the pair's position must still be
    // brought into the list's range.
    for (const Case c : {Case{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), false},
                         Case{-11, -10, true}, Case{-1, 0, true}}) {
        SCOPED_TRACE(c.stored);
        // GoogleTest has already run SetUp before the body and runs TearDown after it, so each
        // round ends the previous game first and leaves its own to the next round or the
        // framework. The counter is stored between SetUp and Start.
        TearDown();
        SetUp();
        Store("offer_counter", c.stored);
        Start();
        Won();
        EXPECT_EQ(Stored("offer_counter"), c.after);
        EXPECT_EQ(Shown(Offer()), c.offer);
    }
}

TEST_F(TeamSelection, SelectTakesNoPressBeforeACardIsChosen) {
    Start();
    Won(10);
    ASSERT_TRUE(Shown(Offer()));
    EXPECT_FALSE(Offer().SelectButton->interactable());
    const int money = CurrencyManager::GetMoneyAmount();
    Tap(*Offer().SelectButton);
    // The wait is as long as the one used for a fade, so a press that had wrongly closed the offer
    // would show.
    RunFor(0.4);
    EXPECT_TRUE(Shown(Offer()));
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), money);
    EXPECT_TRUE(Analytics("select_team").empty());

    Tap(*Offer().RightTeam->SelfButton);
    EXPECT_TRUE(Offer().SelectButton->interactable());
    EXPECT_TRUE(Offer().RightTeam->SelectedFrame->active_self());
    EXPECT_FALSE(Offer().LeftTeam->SelectedFrame->active_self());
    // The choice stays open until the confirm: picking the other card moves the frame, and the two
    // are never lit together.
    Tap(*Offer().LeftTeam->SelfButton);
    EXPECT_TRUE(Offer().LeftTeam->SelectedFrame->active_self());
    EXPECT_FALSE(Offer().RightTeam->SelectedFrame->active_self());
}

TEST_F(TeamSelection, TheLeftCardKeepsTheTeamAndPaysTheStayBonus) {
    Start();
    RunFor(1.0);
    Won(10);
    // Read after the wins, so that the difference below is the bonus alone.
    const int money = CurrencyManager::GetMoneyAmount();
    Tap(*Offer().LeftTeam->SelfButton);
    Tap(*Offer().SelectButton);
    RunFor(0.5);
    EXPECT_FALSE(Shown(Offer()));
    EXPECT_EQ(Manager().TeamInfo()->teamId, 100);
    EXPECT_EQ(Stored("selected_team"), 100);
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), money + 80);
    const std::vector<Json> sent = Analytics("select_team");
    ASSERT_EQ(sent.size(), 1u);
    // The offer index is the win counter, 10, although this is the first offer shown.
    EXPECT_EQ(sent[0]["parameters"],
              (Json{{"team-id", "Courtvale City"}, {"cash-amount", 80}, {"offer-index", 10}}));
    const std::vector<Json> money_events = AnalyticsOfKind("transaction");
    ASSERT_FALSE(money_events.empty());
    EXPECT_EQ(money_events.back()["parameters"]["source"], "transfer_offer");
    // A second press while the screen fades out pays nothing more.
    Tap(*Offer().SelectButton);
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), money + 80);
}

TEST_F(TeamSelection, TheRightCardMovesTheUserCourtJerseyAndLeaderboardToTheOfferedTeam) {
    Start();
    RunFor(1.0);
    Won(10);
    Tap(*Offer().RightTeam->SelfButton);
    const OpponentTeamData* offered = Offer().SelectedTeam();
    ASSERT_NE(offered, nullptr);
    // If the offered team were the default one, the checks below could pass without any move.
    ASSERT_NE(offered->teamId, 100);
    // Slot 1 of the user's mesh is the skin and slot 0 the jersey; a move may recolour only slot
    // 0.
    const std::shared_ptr<cv::Material> skin = UserMesh().material(1);
    const int money = CurrencyManager::GetMoneyAmount();
    Tap(*Offer().SelectButton);
    RunFor(1.5);

    // The pointers are compared, so the manager must hold the very entry the card offered, not a
    // copy.
    EXPECT_EQ(Manager().TeamInfo(), offered);
    EXPECT_EQ(Stored("selected_team"), offered->teamId);
    EXPECT_EQ(TeamSelectionManager::GetTeamId(), offered->teamId);
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), money + 200);
    EXPECT_EQ(LevelManager::Instance->Court->m_courtRenderer->material(0), offered->courtMaterial);
    EXPECT_EQ(UserMesh().material(0)->get_color("_BaseColor"), offered->primaryColor);
    EXPECT_EQ(UserMesh().material(1), skin) << "the skin stays";
    // The user's new team must not also appear among the opponents' rows.
    for (const OpponentData& row : List().Data()) EXPECT_NE(row.TeamId, offered->teamId);
    EXPECT_EQ(You().TeamLogo->sprite(), offered->logo);
    const std::vector<Json> sent = Analytics("select_team");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["parameters"]["team-id"], offered->name);
    EXPECT_EQ(sent[0]["parameters"]["cash-amount"], 200);
}

TEST_F(TeamSelection, TheConfirmWritesTheTeamAndTheBonusInOneTransaction) {
    // A file store, so that another connection shows what has reached the file.
    test_support::TempFolder folder{"team-store"};
    auto file = cv::Store::open(folder / "prefs.sqlite3");
    // The store is made current before Start, so that the game reads its balance of 10 from this
    // file.
    cv::Store::set_current(file.get());
    ASSERT_TRUE(file->set_int("Money", 10));
    ASSERT_TRUE(file->flush());
    Start();
    RunFor(1.0);
    Won(10);
    Tap(*Offer().RightTeam->SelfButton);
    // A start value that no query returns tells a listener that never ran from a key that is
    // missing, which reads as empty.
    std::string teamOutside = "unread";
    bool inside = false;
    // The listener runs inside the tap, while the transaction is open. A second SQLite connection
    // sees only committed data, so it must not find the team yet.
    cv::ScopedSubscription watch = CurrencyManager::MoneyUpdate.listen([&] {
        inside = file->in_transaction();
        store_test::RawDb raw(folder / "prefs.sqlite3");
        teamOutside = raw.text("SELECT value FROM prefs WHERE key = 'selected_team'");
    });
    Tap(*Offer().SelectButton);
    EXPECT_TRUE(inside);
    EXPECT_EQ(teamOutside, "") << "the team is not on file before the bonus is";
    EXPECT_FALSE(file->in_transaction());
    store_test::RawDb raw(folder / "prefs.sqlite3");
    EXPECT_EQ(raw.text("SELECT value FROM prefs WHERE key = 'selected_team'"),
              std::to_string(Manager().TeamInfo()->teamId));
    // The opening 10 plus the move bonus of 200.
    EXPECT_EQ(raw.text("SELECT value FROM prefs WHERE key = 'Money'"), "210");
    // The fixture's TearDown comes only after the body's locals are destroyed, so the game is
    // ended here, while the store and its folder still exist.
    end_game_test();
}

TEST_F(TeamSelection, RemotePairsReplaceTheBuiltInOnesAndAUselessTextKeepsThem) {
    struct Case {
        const char* text;
        std::vector<Pair> pairs;
    };
    const std::vector<Pair>& builtIn = TeamSelectionManager::BuiltInCashPairs();
    // Empty items and blanks around numbers are dropped. A text that leaves no pair gives the
    // built-in list, never an empty one, so an offer still has a pair to take.
    const std::vector<Case> cases{
        {"", builtIn},   {"5,6;;7,8", {{5, 6}, {7, 8}}}, {" ; 5 , 6 ;  ;", {{5, 6}}}, {"abc", builtIn},
        {";;", builtIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TearDown();
        SetUp();
        SetRemote(RemoteKey::TRANSFER_OFFER_CASH_PAIRS, c.text);
        Start();
        EXPECT_EQ(Manager().OfferCashPairs(), c.pairs);
    }
}

TEST_F(TeamSelection, ARangeOfZeroOrBelowShowsNoOfferAndSaysSoOnce) {
    struct Case {
        const char* range;
        // A range of 4 is met at 4, 8, 12, 16 and 20. A range of 2.5 is used unrounded and met at
        // 5, 10, 15 and 20, hence 4 offers; cut to 2 it would give 10.
        int offers;  // in 20 wins
        int errors;
    };
    // A text that is no number is the remote service's failure: the default of 10 applies, and the
    // bad value is reported once however often it is read.
    for (const Case c : {Case{"0", 0, 1}, Case{"-3", 0, 1}, Case{"-0.5", 0, 1}, Case{"4", 5, 0},
                         Case{"2.5", 4, 0}, Case{"nan", 2, 1}}) {
        SCOPED_TRACE(c.range);
        TearDown();
        SetUp();
        SetRemote(RemoteKey::TRANSFER_OFFER_RANGE, c.range);
        Start();
        // Taken after Start, so only errors logged during the 20 wins count.
        const long long errorsBefore = cv::log::error_count();
        int offers = 0;
        for (int i = 0; i < 20; ++i) {
            // One win at a time, since a batch could pass several offers and show only one at its
            // end.
            Won();
            if (Shown(Offer())) {
                ++offers;
                Offer().Hide();
                RunFor(0.4);
            }
        }
        EXPECT_EQ(offers, c.offers);
        EXPECT_EQ(cv::log::error_count() - errorsBefore, c.errors);
        EXPECT_EQ(Stored("offer_counter"), 20) << "the counter counts either way";
    }
}

// The parser is static and needs no running game, so this is a plain TEST without the fixture.
TEST(CashPairs, ItemsThatAreNotTwoIntegersAreSkipped) {
    struct Case {
        const char* text;
        // No usable item gives nullopt rather than an empty list.
        std::optional<std::vector<Pair>> pairs;
    };
    // An item counts only as exactly two integers that fit an int and are not negative; a bad one
    // is dropped whole, with no clamping or rounding, and the rest still count. In "3,4;3,9;5,6"
    // the second item repeats the stay bonus 3, so the first one stands and 3,9 is dropped.
    const std::vector<Case> cases{
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"80,200", std::vector<Pair>{{80, 200}}},
        {"80,200;;160,400;", std::vector<Pair>{{80, 200}, {160, 400}}},
        {"80;160,400", std::vector<Pair>{{160, 400}}},
        {"80,200,5;1,2", std::vector<Pair>{{1, 2}}},
        {"8.5,200;1,2", std::vector<Pair>{{1, 2}}},
        {"x,y;1,2", std::vector<Pair>{{1, 2}}},
        {"1,;,2;3,4", std::vector<Pair>{{3, 4}}},
        {"99999999999,1;3,4", std::vector<Pair>{{3, 4}}},
        {"-5,10;3,4", std::vector<Pair>{{3, 4}}},
        {"3,4;3,9;5,6", std::vector<Pair>{{3, 4}, {5, 6}}},
        {"a;b;c", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TeamSelectionManager::ParseCashPairs(c.text), c.pairs);
    }
}

}  // namespace
}  // namespace league_screens_test
