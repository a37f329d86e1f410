// The autoplay bot at the end of a match: it plays again after a narrow loss, goes back to training
// after a wide one, and after a win takes the reward and answers a transfer offer with the card of
// the higher bonus. The match is arranged by hand; the bot joins at the buzzer.
#include <gtest/gtest.h>

#include <string>

#include "app/autoplay.h"
#include "game/league/TeamSelectionManager.h"
#include "game/league/TeamSelectionUiController.h"
#include "platform/input/pointer_input.h"
#include "platform/store/store.h"
#include "tests/match/match_fixture.h"

namespace match_test {
namespace {

class BotResultsTest : public MatchGame {
protected:
    // A quiet match with this score, the buzzer, and the bot taking over the finger from there.
    void FinishWith(int userPoints, int opponentPoints) {
        Start();
        EnterMatchWithoutHold();
        QuietOpponent();
        UserStats().MatchPoint = userPoints;
        OpponentStats().MatchPoint = opponentPoints;
        MatchManager::Instance->OnMatchFinished();
        bot_ = &engine_->module<cv::PointerInput>()->emplace_source<AutoplayBot>(engine_->scene(),
                                                                                 AutoplayOptions{});
    }

    AutoplayBot* bot_ = nullptr;
};

TEST_F(BotResultsTest, ANarrowLossIsPlayedAgainAWideOneIsNot) {
    struct Case {
        const char* name;
        int user;
        int opponent;
        const char* next;
    };
    const Case cases[] = {
        {"lost by 4", 10, 14, "MatchIntroState"},
        {"lost by 1", 10, 11, "MatchIntroState"},
        {"lost by 5", 10, 15, "TrainingIntroState"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Remote("match_length", "600");
        FinishWith(c.user, c.opponent);
        ASSERT_TRUE(RunUntil([&] { return StateName() == c.next; }, 5.0)) << StateName();
        const nlohmann::ordered_json summary = bot_->Summary();
        EXPECT_EQ(summary["matches"]["played"], 1);
        EXPECT_EQ(summary["matches"]["lost"], 1);
        EXPECT_EQ(summary["matches"]["won"], 0);
        end_game_test();
    }
}

// Every won match brings an offer here; the counter is 1 after this win, so the pair at position
// 1 of the list (modulo its length) decides which card pays more.
TEST_F(BotResultsTest, AWinIsTakenAndTheOfferGoesToTheHigherBonus) {
    struct Case {
        const char* name;
        const char* pairs;
        bool moves;
    };
    const Case cases[] = {
        {"moving pays 90 against 40", "500,100;40,90", true},
        {"staying pays 500 against 100", "500,100", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Remote("transfer_offer_range", "1");
        Remote("transfer_offer_cash_pairs", c.pairs);
        Remote("match_length", "600");
        const int teamBefore = TeamSelectionManager::GetTeamId();
        FinishWith(20, 10);
        // The offer comes with the claim; the bot answers it, whatever state lies under it.
        ASSERT_TRUE(RunUntil([] { return Shown<TeamSelectionUiController>(); }, 8.0));
        ASSERT_TRUE(RunUntil([] { return !Shown<TeamSelectionUiController>(); }, 5.0));
        EXPECT_EQ(TeamSelectionManager::GetTeamId() != teamBefore, c.moves);
        ASSERT_TRUE(RunUntil([&] { return StateName() == "TrainingIntroState"; }, 5.0)) << StateName();
        const nlohmann::ordered_json summary = bot_->Summary();
        EXPECT_EQ(summary["matches"]["won"], 1);
        EXPECT_EQ(summary["matches"]["lost"], 0);
        EXPECT_EQ(cv::Store::current().get_int("offer_counter", 0), 1);
        end_game_test();
    }
}

}  // namespace
}  // namespace match_test
