// The money balance, its analytics transactions, the counter and the counting utility.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "feedback_scene.h"
#include "game/players/Player.h"
#include "game/players/PlayerStats.h"
#include "game/progression/IntIncreaser.h"
#include "game/progression/PlayerMoneyController.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace feedback_test {
namespace {

// Drives the money balance, its on-screen counter and a player's earnings through the built
// feedback scene, then reads the results back from the store, the event log and the label. The
// scene fixture counts balance announcements in updates_, and the player tests add a bare player
// on top of it. Money is changed first and the counter refreshed or animated after, so a test can
// tell the stored balance from the number shown. The counting utility is exercised on its own at
// the end, on the plain engine fixture with no scene.
class CurrencyTest : public FeedbackSceneTest {
protected:
    void SetUp() override {
        // Loads the content that Build() instantiates from, so it has to come first; the
        // subscription follows the build so that updates_ counts only what a test itself does.
        FeedbackSceneTest::SetUp();
        Build();
        moneyUpdates_ = CurrencyManager::MoneyUpdate.subscribe([this] { ++updates_; });
    }
    void TearDown() override {
        // The callback holds this fixture's address while the signal is reached through the class,
        // so it is removed before the fixture goes.
        CurrencyManager::MoneyUpdate.unsubscribe(moneyUpdates_);
        FeedbackSceneTest::TearDown();
    }

    std::vector<nlohmann::json> Transactions() {
        std::vector<nlohmann::json> out;
        // Reads the whole log again on each call, so the result covers the test so far; callers
        // compare its size with a running total or take the last entry.
        for (auto& e : Events("analytics")) {
            if (e["kind"] == "transaction") out.push_back(e);
        }
        return out;
    }

    // The label read every frame for `seconds`, each change once.
    std::vector<std::string> LabelChanges(double seconds) {
        std::vector<std::string> changes;
        std::string last = MoneyLabel();
        // Cut down to whole frames, where RunFor rounds to the nearest, so a quotient just under a
        // whole number loses a frame.
        for (int i = 0; i < static_cast<int>(seconds / kFrameDt); ++i) {
            Frame();
            // The assignment inside the call records the new text and makes it the one the next
            // frame is compared with.
            if (MoneyLabel() != last) changes.push_back(last = MoneyLabel());
        }
        return changes;
    }

    int updates_ = 0;
    cv::Subscription moneyUpdates_;
};

TEST_F(CurrencyTest, AFreshInstallShowsNoMoney) {
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), 0);
    CurrencyCanvas().UpdateMoneyUI();
    EXPECT_EQ(MoneyLabel(), "0");
}

TEST_F(CurrencyTest, EveryChangeIsStoredReportedAndAnnounced) {
    struct Case {
        int amount;
        SourceType source;
        bool updateUi;
        int balance;
        const char* label;  // the counter right after the change
    };
    // Balances run on from row to row: 10, then 10 + 250 = 260, then 260 - 60 = 200. A row with
    // updateUi false leaves the label as it was, so after the upgrade cost it still reads 260
    // while 200 is stored.
    const Case cases[] = {
        {10, SourceType::single_basket, false, 10, "0"},  // left to the caller's animation
        {250, SourceType::transfer_offer, true, 260, "260"},
        {-60, SourceType::upgrade_cost, false, 200, "260"},
        {100, SourceType::match_end_get_button, true, 300, "300"},
        {45, SourceType::match_end_dynamic_rewarded, true, 345, "345"},
        {5, SourceType::test, true, 350, "350"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Currency().UpdateMoneyAmount(c.amount, c.source, c.updateUi);
        // The default of -1 matches no expected balance, so a key that was never written fails
        // here.
        EXPECT_EQ(store().get_int("Money", -1), c.balance) << i;
        EXPECT_EQ(CurrencyManager::GetMoneyAmount(), c.balance) << i;
        EXPECT_EQ(updates_, static_cast<int>(i) + 1) << i;
        EXPECT_EQ(MoneyLabel(), c.label) << i;
        const auto transactions = Transactions();
        // Stops the test before back() could be called on an empty list.
        ASSERT_EQ(transactions.size(), i + 1);
        const auto& t = transactions.back();
        EXPECT_EQ(t["name"], "Money");
        EXPECT_EQ(t["level"], 0) << "no game manager in this scene";
        EXPECT_EQ(t["parameters"]["amount"], c.amount);
        EXPECT_EQ(t["parameters"]["final_amount"], c.balance);
        EXPECT_EQ(t["parameters"]["source"], std::string(SourceTypeName(c.source)));
    }
}

TEST_F(CurrencyTest, ABalanceAtTheTopDoesNotWrapRound) {
    // Leaves room for 5 more. Adding 10 would pass INT_MAX by 5, so the balance has to stop at the
    // limit instead of turning negative.
    store().set_int("Money", INT_MAX - 5);
    Currency().UpdateMoneyAmount(10, SourceType::test, true);
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), INT_MAX);
    EXPECT_EQ(Transactions().back()["parameters"]["final_amount"], INT_MAX)
        << "the report says what is stored";
}

TEST_F(CurrencyTest, TheCounterSwellsAndCountsFromTheOldBalance) {
    // With updateUi false the label stays at 0, which gives the animation below something to count
    // up from.
    Currency().UpdateMoneyAmount(20, SourceType::single_basket, false);
    CurrencyCanvas().UpdateMoneyUIWithAnim(0);
    const cv::Transform& background = *CurrencyCanvas().m_moneyBgTransform;
    // The swell is sampled twice: near its peak after 0.25 s and again after about 0.65 s, when it
    // must be over. Label changes from the first 0.25 s are not collected, so only the last one is
    // compared.
    RunFor(0.25);
    EXPECT_NEAR(background.local_scale().x, 1.3f, 0.03f);
    const std::vector<std::string> changes = LabelChanges(0.4);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), "20");
    EXPECT_NEAR(background.local_scale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(CurrencyCanvas().IsSwelling());
}

TEST_F(CurrencyTest, TwoQuickChangesRestartTheSwellAndEndOnTheFinalBalance) {
    Currency().UpdateMoneyAmount(10, SourceType::single_basket, false);
    CurrencyCanvas().UpdateMoneyUIWithAnim(0);
    RunFor(0.2);
    Currency().UpdateMoneyAmount(10, SourceType::single_basket, false);
    CurrencyCanvas().UpdateMoneyUIWithAnim(10);
    RunFor(0.2);
    // This is 0.2 s into the second swell but 0.4 s after the first began, so a scale above 1.2 is
    // taken as the sign of a restart.
    EXPECT_GT(CurrencyCanvas().m_moneyBgTransform->local_scale().x, 1.2f) << "the second swell started over";
    RunFor(0.6);
    EXPECT_EQ(MoneyLabel(), "20");
}

TEST_F(CurrencyTest, TheSettingsButtonIsBoundOnceAndOpensThePanel) {
    CurrencyCanvas().Show();
    // The repeated call is the point here: binding on each Show would leave two subscribers on the
    // button.
    CurrencyCanvas().Show();
    EXPECT_EQ(CurrencyCanvas().SettingsButton->on_click().subscriber_count(), 1u);
    RunFor(0.35);
    // Makes sure the panel is closed beforehand, so that finding it open later can only be put
    // down to the click and the frames after it.
    ASSERT_FALSE(Find(templates::kSettingsCanvas).get_component<cv::ui::Canvas>()->enabled());
    Click(Find(templates::kSettingsButton));
    RunFor(0.35);
    EXPECT_TRUE(Find(templates::kSettingsCanvas).get_component<cv::ui::Canvas>()->enabled());
    EXPECT_FLOAT_EQ(Find(templates::kSettingsCanvas).get_component<cv::ui::CanvasGroup>()->alpha(), 1.0f);
}

// A player with nothing but its stats and its money.
class TestPlayer : public Player {
public:
    cv::Renderer* GetCharacterMesh() const override { return nullptr; }
};

class PlayerMoneyTest : public CurrencyTest {
protected:
    // The scene owns the object and its components; a caller that wants the player gone destroys
    // money.object().
    PlayerMoneyController& MakePlayer(int income) {
        cv::SceneObject& o = scene().create_object("User");
        // Kept inactive while it is put together, so that no component wakes before its siblings
        // and the income are in place.
        o.set_active(false);
        o.add_component<PlayerStats>().InComePerShoot = income;
        o.add_component<TestPlayer>();
        auto& money = o.add_component<PlayerMoneyController>();
        o.set_active(true);
        return money;
    }
};

TEST_F(PlayerMoneyTest, ATrainingBasketPaysTheIncomeDoubledWhenPerfect) {
    struct Case {
        int income;
        bool perfect;
        int paid;
    };
    // Balances carry over between rows, so before is 0, 10, 30 and 30, and the last row ends on
    // 44. The row with no income still expects a transaction, with an amount of 0, but no movement
    // of the label.
    const Case cases[] = {{10, false, 10}, {10, true, 20}, {0, true, 0}, {7, true, 14}};
    for (const Case& c : cases) {
        PlayerMoneyController& money = MakePlayer(c.income);
        const int before = CurrencyManager::GetMoneyAmount();
        // Brings the label level with the stored balance, so that any later change comes from this
        // row's payment.
        CurrencyCanvas().UpdateMoneyUI();
        EXPECT_EQ(money.GetIncome(c.perfect), c.paid);
        money.GetMoneyPerPoint(c.perfect);
        EXPECT_EQ(CurrencyManager::GetMoneyAmount(), before + c.paid);
        const nlohmann::json t = Transactions().back();
        EXPECT_EQ(t["parameters"]["source"], "single_basket");
        EXPECT_EQ(t["parameters"]["amount"], c.paid);
        EXPECT_EQ(t["parameters"]["final_amount"], before + c.paid);
        EXPECT_EQ(MoneyLabel(), std::to_string(before)) << "the counter counts, it does not jump";
        const std::vector<std::string> changes = LabelChanges(0.6);
        if (c.paid > 0) {
            ASSERT_FALSE(changes.empty());
            EXPECT_EQ(changes.back(), std::to_string(before + c.paid));
        } else {
            EXPECT_TRUE(changes.empty()) << "nothing to count";
        }
        // A payment made at once must not also be saved for the match end, or it would be counted
        // twice.
        EXPECT_EQ(money.GetSavedMoney(), 0);
        scene().destroy(money.object());
    }
}

TEST_F(PlayerMoneyTest, AMatchBasketOnlyAddsToTheMatchTally) {
    PlayerMoneyController& money = MakePlayer(10);
    money.SaveMoneyUntilMatchEnd(false);
    money.SaveMoneyUntilMatchEnd(true);
    // A plain basket adds 10 and a perfect one 20. The checks below show that saving alone neither
    // stores, reports nor announces anything.
    EXPECT_EQ(money.GetSavedMoney(), 30);
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), 0);
    EXPECT_TRUE(Transactions().empty());
    EXPECT_EQ(updates_, 0);
}

TEST_F(PlayerMoneyTest, AnIncomeAtTheTopDoesNotWrapRound) {
    PlayerMoneyController& money = MakePlayer(INT_MAX - 1);
    // Twice INT_MAX - 1 does not fit in an int, so the doubled income is held at INT_MAX. The
    // second save below meets the same limit through addition.
    EXPECT_EQ(money.GetIncome(true), INT_MAX);
    money.SaveMoneyUntilMatchEnd(false);
    money.SaveMoneyUntilMatchEnd(false);
    EXPECT_EQ(money.GetSavedMoney(), INT_MAX);
}

TEST_F(PlayerMoneyTest, WithoutPlayerStatsABasketEarnsNothingWithAnErrorLine) {
    cv::SceneObject& o = scene().create_object("Bare");
    auto& money = o.add_component<PlayerMoneyController>();
    // Made after the component is added, so the error line has to come from GetIncome itself.
    cv::log::Capture capture;
    EXPECT_EQ(money.GetIncome(true), 0);
    EXPECT_TRUE(capture.contains("no player stats", cv::log::Level::Error));
}

struct Count {
    std::vector<int> values;
    IntIncreaser::OnNumberChange Report() {
        // The callback keeps a pointer to this Count, so the object must stay in place for as long
        // as a count may still report.
        return [this](int v) { values.push_back(v); };
    }
};

class IntIncreaserTest : public FeedbackTest {};

TEST_F(IntIncreaserTest, EqualEndsReportNothing) {
    Count count;
    const auto increaser = IntIncreaser::Increase(5, 5, count.Report(), 0.5f);
    RunFor(1.0);
    EXPECT_TRUE(count.values.empty());
    EXPECT_FALSE(increaser->IsIncreasing());
}

TEST_F(IntIncreaserTest, EachWholeValueIsReportedOnceTowardsTheTarget) {
    struct Case {
        int from;
        int to;
        double frame;  // seconds
    };
    const Case cases[] = {
        {0, 3, 1.0 / 240.0}, {0, 3, 0.2},  // long frames give a subset
        {3, 0, 1.0 / 240.0}, {-5, 5, 1.0 / 60.0}, {0, 1000000, 1.0 / 60.0},
    };
    for (const Case& c : cases) {
        Count count;
        // The returned handle is dropped on purpose: the count must reach its target without
        // anyone holding it.
        static_cast<void>(IntIncreaser::Increase(c.from, c.to, count.Report(), 0.5f));
        // Runs past the 0.5 s count before Count leaves scope. With 0.2 s frames, 0.7 / 0.2 is cut
        // to 3 frames, which is 0.6 s and still enough.
        for (int i = 0; i < static_cast<int>(0.7 / c.frame); ++i) Frame(c.frame);
        ASSERT_FALSE(count.values.empty()) << c.from << " to " << c.to;
        EXPECT_EQ(count.values.back(), c.to) << c.from << " to " << c.to;
        for (std::size_t i = 0; i < count.values.size(); ++i) {
            // Limited to counts that start at 0, since the one from -5 to 5 may rightly pass
            // through 0.
            if (c.from == 0) {
                EXPECT_NE(count.values[i], 0) << "never the initial 0";
            }
            if (i > 0) {
                // Compares two truth values, so one line serves both directions. On a falling
                // count a repeated value would pass as false == false, which is why equality is
                // checked separately below.
                EXPECT_EQ(count.values[i] > count.values[i - 1], c.to > c.from)
                    << "always towards the target";
                EXPECT_NE(count.values[i], count.values[i - 1]);
            }
        }
        // About 120 short frames cover three values, so none may be skipped here.
        if (c.from == 0 && c.to == 3 && c.frame < 0.01) {
            EXPECT_EQ(count.values, (std::vector<int>{1, 2, 3}));
        }
    }
}

TEST_F(IntIncreaserTest, StoppingEndsTheCount) {
    Count count;
    const auto increaser = IntIncreaser::Increase(0, 100, count.Report(), 1.0f);
    RunFor(0.3);
    ASSERT_FALSE(count.values.empty());
    increaser->StopIncrease();
    const std::size_t seen = count.values.size();
    RunFor(1.0);
    // Stopping must not deliver a closing jump to the target either.
    EXPECT_EQ(count.values.size(), seen);
    EXPECT_LT(count.values.back(), 100);
}

}  // namespace
}  // namespace feedback_test
