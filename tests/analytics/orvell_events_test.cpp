// The gameplay analytics events: names, parameters in their order and types, the level number,
// and values read at the moment of the call.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "analytics_fixture.h"
#include "game/game_flow/StateMachine.h"
#include "game/league/OpponentStats.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/services/OrvellEvents.h"

namespace analytics_test {
namespace {

// Fixture with a game manager but no scene, so the operations are called directly. The stored
// level 3 is reported as level 4, which cannot be mistaken for the 0 sent when there is no
// manager.
class Orvell : public ServicesTest {
protected:
    // The one line written by `send`.
    Json SendOne(const std::function<void()>& send) {
        // Counting before and after catches an operation that writes nothing or more than one
        // line. The checks are EXPECT because a fatal gtest assertion cannot be used in a function
        // that returns a value; an empty Json stands for no events at all.
        const std::size_t before = Events().size();
        send();
        const auto events = Events();
        EXPECT_EQ(events.size(), before + 1);
        return events.empty() ? Json{} : events.back();
    }
    void SetUp() override {
        ServicesTest::SetUp();
        AddGameManager();
        ASSERT_TRUE(store_->set_int("level", 3));
    }
};

TEST_F(Orvell, EachOperationSendsItsEventWithParametersInOrder) {
    struct Case {
        const char* name;
        std::function<void()> send;
        const char* parameters;  // exact JSON text, in order
    };
    // The match results take their arguments as user_fg, user_pts, opponent_pts, opponent_fg, but
    // the JSON lists opponent_fg before opponent_pts. MatchFail(55, 30, 24, 48) therefore reads
    // 55, 30, 48, 24 in the file.
    const Case cases[] = {
        {"upgrade_button_pressed", [] { OrvellEvents::UpgradeButtonPressed("stamina", "7"); },
         R"({"upgrade_category":"stamina","upgrade_level":"7","remaining_money":0})"},
        {"shoot_on_exhausted", [] { OrvellEvents::ShootOnExhausted(); }, "{}"},
        {"match_button_pressed",
         [] {
             OrvellEvents::MatchButtonPressed(OpponentStats{61, 44}, 12.5, 35);
         },
         R"({"opponent_accuracy":61,"opponent_stamina":44,"user_stamina":12.5,"user_accuracy":35})"},
        {"match_fail", [] { OrvellEvents::MatchFail(55, 30, 24, 48); },
         R"({"user_fg":55,"user_pts":30,"opponent_fg":48,"opponent_pts":24})"},
        {"match_success", [] { OrvellEvents::MatchSuccess(40, 21, 18, 33); },
         R"({"user_fg":40,"user_pts":21,"opponent_fg":33,"opponent_pts":18})"},
        {"matchTime_button_pressed", [] { OrvellEvents::MatchTimeButtonPressed(); }, "{}"},
        {"training_basket_amount", [] { OrvellEvents::TrainingBasketAmount(250); },
         R"({"basket_amount":250})"},
        {"perfect_shot_amount", [] { OrvellEvents::PerfectShotAmount(17); },
         R"({"perfect_basket_amount":17})"},
    };
    for (const Case& c : cases) {
        // Names the event in any failure below, since all cases share the same checks.
        SCOPED_TRACE(c.name);
        const Json e = SendOne(c.send);
        EXPECT_EQ(e["service"], "analytics");
        EXPECT_EQ(e["kind"], "custom");
        EXPECT_EQ(e["name"], c.name);
        EXPECT_EQ(e["level"], 4) << "the game manager's level number, read at the call";
        // Compared as text so that the order of the parameters counts.
        const std::string file = read_bytes(data_ / "events.jsonl");
        // Cuts out the last line. The search starts at size - 2 to step over the final newline and
        // finds the one that ends the line before: in "a\nb\n" it starts at 2, finds 1 and returns
        // "b\n". With a single line rfind gives npos, and npos + 1 wraps to 0, so the whole file
        // is taken.
        const std::string line = file.substr(file.rfind('\n', file.size() - 2) + 1);
        // The ,"time" after the parameters closes the match, so an extra parameter at the end
        // fails just as a missing one does.
        EXPECT_NE(line.find(std::string("\"parameters\":") + c.parameters + ",\"time\""), std::string::npos)
            << line;
    }
}

TEST_F(Orvell, MatchResultsNameEachFigureByItsRole) {
    // Four different figures, so any two that were swapped would show.
    const Json e = SendOne([] { OrvellEvents::MatchFail(55, 30, 24, 48); });
    EXPECT_EQ(e["parameters"]["user_fg"], 55);
    EXPECT_EQ(e["parameters"]["user_pts"], 30);
    EXPECT_EQ(e["parameters"]["opponent_fg"], 48);
    EXPECT_EQ(e["parameters"]["opponent_pts"], 24);
}

TEST_F(Orvell, RemainingMoneyIsTheBalanceAtTheMomentOfTheCall) {
    ASSERT_TRUE(store_->set_int("Money", 1200));
    EXPECT_EQ(
        SendOne([] { OrvellEvents::UpgradeButtonPressed("income", "2"); })["parameters"]["remaining_money"],
        1200);
    // The second balance is lower than the first, so neither a value kept from the earlier call
    // nor a running maximum could pass.
    ASSERT_TRUE(store_->set_int("Money", 45));
    EXPECT_EQ(
        SendOne([] { OrvellEvents::UpgradeButtonPressed("income", "3"); })["parameters"]["remaining_money"],
        45);
}

TEST_F(Orvell, TheMatchButtonReportsTheCurrentOpponent) {
    OpponentTeamManager& league = AddLeague();
    // Kept in a local so that its stats can still be compared once the league has moved on.
    const Opponent first = league.GetCurrentOpponent();
    Json e = SendOne([] { OrvellEvents::MatchButtonPressed(); });
    EXPECT_EQ(e["parameters"]["opponent_accuracy"], first.stats.accuracy);
    EXPECT_EQ(e["parameters"]["opponent_stamina"], first.stats.stamina);
    // The type is checked apart from the value because JSON numbers compare equal across integer
    // and float.
    EXPECT_TRUE(e["parameters"]["user_stamina"].is_number_float()) << "stamina is sent as a double";

    // Marking the opponent defeated comes first; SetCurrentTeam then moves the league on to the
    // next one.
    first.SetDefeated();
    league.SetCurrentTeam();
    const Opponent second = league.GetCurrentOpponent();
    // Fatal on purpose: with equal stats the checks below would pass even if the event still
    // described the first opponent.
    ASSERT_NE(second.stats, first.stats) << "the authored league grows harder";
    e = SendOne([] { OrvellEvents::MatchButtonPressed(); });
    EXPECT_EQ(e["parameters"]["opponent_accuracy"], second.stats.accuracy);
    EXPECT_EQ(e["parameters"]["opponent_stamina"], second.stats.stamina);
}

TEST_F(Orvell, TextParametersAreSentAsTheyAre) {
    // The quotes must survive being escaped into the file and parsed back, and an empty level must
    // stay present as an empty string.
    const Json e = SendOne([] { OrvellEvents::UpgradeButtonPressed("accuracy \"max\"", ""); });
    EXPECT_EQ(e["parameters"]["upgrade_category"], "accuracy \"max\"");
    EXPECT_EQ(e["parameters"]["upgrade_level"], "");
}

using OrvellInTheGame = ServicesTest;

TEST_F(OrvellInTheGame, TheMatchButtonReportsTheUsersPlayerAndTheLeaguesOpponent) {
    AddGameScene();
    // The frames bring up the state machine and the user's player, which the assertions below
    // require before their pointers are followed.
    Frames(2);
    ASSERT_NE(StateMachine::Instance, nullptr);
    ASSERT_NE(StateMachine::Instance->UserPlayer, nullptr) << "the training level brings the user's player";
    PlayerStats* stats = StateMachine::Instance->UserPlayer->PlayerStats();
    ASSERT_NE(stats, nullptr);
    // 13.5 has an exact binary form, so it is still equal after going from float to double and
    // through the JSON text. A value such as 13.1 would not be.
    stats->Stamina = 13.5f;
    stats->ShootAccuracy = 42;
    ASSERT_NE(OpponentTeamManager::Instance(), nullptr);
    const OpponentStats opponent = OpponentTeamManager::Instance()->GetCurrentOpponent().stats;

    cv::log::Capture log;
    OrvellEvents::MatchButtonPressed();
    const auto events = EventsOf("analytics");
    ASSERT_FALSE(events.empty());
    const Json& e = events.back();
    EXPECT_EQ(e["name"], "match_button_pressed");
    EXPECT_EQ(e["level"], 1);
    EXPECT_EQ(e["parameters"], (Json{{"opponent_accuracy", opponent.accuracy},
                                     {"opponent_stamina", opponent.stamina},
                                     {"user_stamina", 13.5},
                                     {"user_accuracy", 42}}));
    // With the manager, player and league all present, the event must be built without any error
    // line.
    EXPECT_EQ(log.count(cv::log::Level::Error), 0u);
}

// Uses plain TEST rather than the fixture, so it opens its own event log. The services are shared
// by the whole process, hence the reset before, to start clean of earlier tests, and the one
// after, to leave nothing for later ones.
TEST(OrvellWithoutGameManager, SendsLevelZeroWithAnErrorLine) {
    TempFolder data;
    cv::sdk::services().reset();
    ASSERT_TRUE(cv::sdk::services().event_log.open(data.path()));
    cv::log::Capture log;
    OrvellEvents::ShootOnExhausted();
    cv::sdk::services().event_log.close();
    const std::string line = read_bytes(data / "events.jsonl");
    // A missing manager does not stop the event: it is still written, with level 0, and the error
    // line reports the cause.
    EXPECT_NE(line.find(R"("name":"shoot_on_exhausted","level":0)"), std::string::npos) << line;
    EXPECT_TRUE(log.contains("without a game manager", cv::log::Level::Error));
    cv::sdk::services().reset();
}

}  // namespace
}  // namespace analytics_test
