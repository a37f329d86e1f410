// The button's other looks (match limit, rewarded, locked), stored indices outside the list, the
// stamina scale and the labels' formats.
#include <cmath>
#include <string>
#include <vector>

#include "game/presentation/HoveringTextCanvasController.h"
#include "game/progression/UpgradeButtonModeManager.h"
#include "tests/upgrades/upgrade_fixture.h"

namespace {

using upgrade_test::Json;
using upgrade_test::PriceText;
using upgrade_test::Sprite;
using upgrade_test::UpgradeTest;
using upgrade_test::ValueText;

// Adds what the button's other looks need: whether an object is shown, the hovering message, and a
// defeated opponent. Tests that need a new game for each case call TearDown and SetUp themselves
// inside the loop, then set the remote or stored values before Start.
class Track : public UpgradeTest {
protected:
    // A null object counts as not shown, so a missing reference fails an EXPECT_TRUE instead of
    // crashing the test.
    static bool Shown(const cv::SceneObject* o) { return o && o->active_self(); }
    // Gives an empty string when the controller or its text is missing, so the comparison fails
    // with a readable result.
    static std::string Message() {
        const HoveringTextCanvasController* message = HoveringTextCanvasController::Instance;
        return message && message->HoveringText ? message->HoveringText->text() : "";
    }
    // Marks the current opponent defeated, as a won match does.
    static void DefeatCurrentOpponent() {
        OpponentTeamManager* league = OpponentTeamManager::Instance();
        league->GetCurrentOpponent().SetDefeated();
        league->SetCurrentTeam();
    }
};

// The limits seen here fit 5 * (defeated opponents + 1) - 1: index 4 with none defeated and index
// 9 after one.
TEST_F(Track, WithMultiplierFiveTheMatchLimitHoldsFromIndexFourUntilAWin) {
    SetRemote(RemoteKey::LEVEL_LIMIT_MULTIPLIER, "5");
    Start();
    StartTraining();
    StaminaUpgrader& stamina = *Stamina();
    // Far more than needed, so money is never the reason for a refusal: the nine levels bought
    // here cost 9 * 100 + 60 * 45 = 3600 together.
    SetMoney(1'000'000);
    for (int i = 0; i < 3; ++i) TapTrack(stamina);
    ASSERT_EQ(stamina.GetLastBoughtProductIndex(), 3);
    EXPECT_FALSE(Shown(stamina.m_matchLimitBacground)) << "index 3 is still under the limit";
    EXPECT_TRUE(Shown(stamina.m_moneyIcon));

    TapTrack(stamina);  // the purchase that makes index 4
    ASSERT_EQ(stamina.GetLastBoughtProductIndex(), 4);
    EXPECT_TRUE(Shown(stamina.m_matchLimitBacground));
    EXPECT_FALSE(Shown(stamina.m_moneyIcon));
    EXPECT_FALSE(Shown(&stamina.m_moneyField->object()));
    EXPECT_EQ(Sprite(stamina), "btn_med_gray_30px");
    EXPECT_TRUE(stamina.m_upgradeButton->is_interactable()) << "a tap explains the limit";

    const int money = CurrencyManager::GetMoneyAmount();
    TapTrack(stamina);
    EXPECT_EQ(Message(), "Play Match To Upgrade More");
    EXPECT_EQ(stamina.GetLastBoughtProductIndex(), 4);
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), money);
    // The other tracks stand at index 0, far from the limit.
    EXPECT_FALSE(Shown(Income()->m_matchLimitBacground));

    DefeatCurrentOpponent();
    // The refused tap cost nothing, so the balance already equals this amount. The update is by 0
    // and serves only to refresh the button.
    SetMoney(money);  // any refresh of the button applies the new limit
    EXPECT_FALSE(Shown(stamina.m_matchLimitBacground));
    EXPECT_TRUE(Shown(stamina.m_moneyIcon));
    EXPECT_TRUE(Shown(&stamina.m_moneyField->object()));
    // More taps than the limit allows: the first five buy indices 5 to 9 and the other five must
    // change nothing.
    for (int i = 0; i < 10; ++i) TapTrack(stamina);
    EXPECT_EQ(stamina.GetLastBoughtProductIndex(), 9) << "one defeat allows five more levels";
    EXPECT_TRUE(Shown(stamina.m_matchLimitBacground));
}

TEST_F(Track, TheDefaultMultiplierNeverLimits) {
    // Stored before Start so that the track begins one level below the end of its built-in list.
    // The last level costs 50 + 35 * 199 = 7015, well within the balance set below.
    store_->set_int("Income", 198);
    Start();
    StartTraining();
    SetMoney(1'000'000);
    TapTrack(*Income());
    EXPECT_EQ(Income()->GetLastBoughtProductIndex(), 199);
    EXPECT_FALSE(Shown(Income()->m_matchLimitBacground));
    EXPECT_EQ(PriceText(*Income()), "MAX");
}

// The outcome is passed to the simulated ad network. Only a video watched to the end may raise the
// level.
struct RewardedCase {
    const char* outcome;
    bool levelUp;
};

// Money arms the flag; without it the button offers the level for a video instead.
TEST_F(Track, ARewardedVideoBuysTheLevelWithoutMoneyOnlyWhenWatched) {
    const std::vector<RewardedCase> cases{{"finish", true}, {"skip", false}, {"fail", false}};
    for (const RewardedCase& c : cases) {
        SCOPED_TRACE(c.outcome);
        // The outcome has to be set before the game starts, so each case needs a new game. The
        // first round simply replaces the one that the fixture has just set up.
        TearDown();
        SetUp();
        // The last argument asks for the key without its version part, unlike the upgrade lists,
        // which use the default.
        SetRemote(RemoteKey::UPGRADE_REWARD_ACTIVE, "true", false);
        AdsSettings(Json{{"rewarded_outcome", c.outcome}});
        Start();
        StartTraining();
        AccuracyUpgrader& accuracy = *Accuracy();
        ASSERT_TRUE(accuracy.IsRewardActive());
        EXPECT_FALSE(UpgradeButtonModeManager::IsUpgradeRewardedAccuracy());

        SetMoney(175);
        EXPECT_TRUE(UpgradeButtonModeManager::IsUpgradeRewardedAccuracy()) << "armed once affordable";
        EXPECT_FALSE(Shown(accuracy.m_rewardedText)) << "affordable: the money look";
        // The order matters: 175 is exactly the next price and arms the flag, then dropping to 30
        // makes the level unaffordable while the flag stays armed. Only both together give the
        // video offer.
        SetMoney(30);
        EXPECT_TRUE(Shown(accuracy.m_rewardedText));
        EXPECT_TRUE(accuracy.m_upgradeButton->is_interactable());
        EXPECT_EQ(Sprite(accuracy), "btn_med_green_30px");
        ASSERT_TRUE(AdManager::IsRewardedReady());

        int upgrades = 0;
        auto upgraded = GameManager::OnUpgraded.listen([&] { ++upgrades; });
        TapTrack(accuracy);
        // Checked before any further frames run, while the request made by the tap is still the
        // current one.
        EXPECT_EQ(AdManager::CurrentRequestRewardedType, RewardType::AccuracyUpgrade);
        // Gives the simulated video time to end and report its outcome; the checks below depend on
        // that.
        Frames(5);
        EXPECT_EQ(CurrencyManager::GetMoneyAmount(), 30) << "a video costs no money";
        EXPECT_EQ(accuracy.GetLastBoughtProductIndex(), c.levelUp ? 1 : 0);
        EXPECT_EQ(upgrades, c.levelUp ? 1 : 0);
        EXPECT_EQ(UpgradeCanvasController::GetUserUpgradeCount(), c.levelUp ? 1 : 0);
        EXPECT_EQ(UpgradeButtonModeManager::IsUpgradeRewardedAccuracy(), !c.levelUp)
            << "a watched video disarms the flag; anything else leaves it";
        EXPECT_EQ(UserStats().ShootAccuracy, c.levelUp ? 50 : 49);
        if (c.levelUp) {
            EXPECT_FALSE(Shown(accuracy.m_rewardedText));
            EXPECT_FALSE(accuracy.m_upgradeButton->is_interactable()) << "disarmed and unaffordable";
            const std::vector<Json> events = Analytics("upgrade_button_pressed");
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(
                events[0]["parameters"],
                (Json{{"upgrade_category", "Accuracy"}, {"upgrade_level", "1"}, {"remaining_money", 30}}));
        } else {
            EXPECT_TRUE(accuracy.m_upgradeButton->is_interactable()) << "usable again";
            EXPECT_TRUE(Analytics("upgrade_button_pressed").empty());
        }
    }
}

struct RewardTypeCase {
    const char* track;
    RewardType type;
};

// Upgrade(true) is called directly, so neither an armed flag nor money is needed. No outcome is
// set, and the indices of 1 at the end show that the network's default is a watched video.
TEST_F(Track, EachTrackAsksForItsOwnRewardType) {
    SetRemote(RemoteKey::UPGRADE_REWARD_ACTIVE, "true", false);
    Start();
    StartTraining();
    const std::vector<RewardTypeCase> cases{
        {"Stamina", RewardType::StaminaUpgrade},
        {"Income", RewardType::IncomeUpgrade},
        {"Accuracy", RewardType::AccuracyUpgrade},
    };
    for (const RewardTypeCase& c : cases) {
        SCOPED_TRACE(c.track);
        const auto request = [&](auto& track) {
            track.Upgrade(true);
            EXPECT_EQ(AdManager::CurrentRequestRewardedType, c.type);
            // Lets this video finish before the next track makes its request, since all three
            // share one game and one current request type.
            Frames(5);
        };
        if (c.track == std::string("Stamina")) request(*Stamina());
        if (c.track == std::string("Income")) request(*Income());
        if (c.track == std::string("Accuracy")) request(*Accuracy());
    }
    EXPECT_EQ(Stamina()->GetLastBoughtProductIndex(), 1);
    EXPECT_EQ(Income()->GetLastBoughtProductIndex(), 1);
    EXPECT_EQ(Accuracy()->GetLastBoughtProductIndex(), 1);
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), 0);
}

TEST_F(Track, WithRewardedUpgradesOffAnArmedFlagStillShowsTheInactiveLook) {
    // The flag is put in the store as an earlier session might have left it. The remote switch is
    // not set, so the flag alone must not bring up the video offer.
    store_->set_int(UpgradeButtonModeManager::INCOME_PREF, 1);
    Start();
    StartTraining();
    IncomeUpgrader& income = *Income();
    EXPECT_FALSE(income.IsRewardActive());
    // 10 is below the next price of 85, and the change of balance refreshes the button.
    SetMoney(10);
    EXPECT_FALSE(Shown(income.m_rewardedText));
    EXPECT_FALSE(income.m_upgradeButton->is_interactable());
    EXPECT_EQ(Sprite(income), "btn_med_gray_30px");
    TapTrack(income);
    EXPECT_EQ(income.GetLastBoughtProductIndex(), 0);
}

TEST_F(Track, ALockedButtonIgnoresMoneyUntilUnlockedAndRefreshed) {
    Start();
    StartTraining();
    IncomeUpgrader& income = *Income();
    income.LockButtonManually();
    EXPECT_EQ(PriceText(income), "LOCKED");
    EXPECT_FALSE(income.m_upgradeButton->is_interactable());
    SetMoney(1000);
    EXPECT_EQ(PriceText(income), "LOCKED");
    EXPECT_FALSE(income.m_upgradeButton->is_interactable());
    TapTrack(income);
    EXPECT_EQ(income.GetLastBoughtProductIndex(), 0);

    income.UnlockButtonManually();
    EXPECT_FALSE(income.m_upgradeButton->is_interactable()) << "unlocking alone changes no look";
    // A drop from 1000 to 999 is enough to refresh the button, and it still covers the price of
    // 85.
    SetMoney(999);
    EXPECT_TRUE(income.m_upgradeButton->is_interactable());
    TapTrack(income);
    EXPECT_EQ(income.GetLastBoughtProductIndex(), 1);
}

struct StoredIndexCase {
    int stored;
    int index;
    bool max;
};

// The built-in stamina list has 300 entries, so 299 is the last valid index and 298 the last with
// a level after it. Values below 0 become 0 and values above 299 become 299.
TEST_F(Track, AStoredIndexOutsideTheListIsClamped) {
    const std::vector<StoredIndexCase> cases{
        {-3, 0, false}, {0, 0, false}, {298, 298, false}, {299, 299, true}, {5000, 299, true}};
    for (const StoredIndexCase& c : cases) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        store_->set_int("Stamina", c.stored);
        Start();
        const StaminaUpgrader& stamina = *Stamina();
        EXPECT_EQ(stamina.GetLastBoughtProductIndex(), c.index);
        EXPECT_EQ(stamina.IsReachMax(), c.max);
        EXPECT_EQ(stamina.GetLastBoughtProduct(), stamina.Products[c.index]);
        // At the last index the next product is the last one itself, so nothing reads entry 300.
        EXPECT_EQ(stamina.GetNextProduct(), stamina.Products[c.max ? c.index : c.index + 1]);
        EXPECT_EQ(PriceText(stamina), c.max ? "MAX" : std::to_string(stamina.Products[c.index + 1].price));
        EXPECT_FLOAT_EQ(UserStats().Stamina, stamina.Products[c.index].yield);
    }
}

struct PercentCase {
    float yield;
    int percent;
};

// The percent is 50 + 50 * (yield - 10) / (90 - 10) for this list. A yield of 11.6 gives 50 + 50 *
// 0.02 = 51, and 30 gives 62.5, which becomes 62.
TEST_F(Track, StaminaPercentRunsFromFiftyAtTheFirstLevelToOneHundredAtTheLast) {
    SetRemote(RemoteKey::STAMINA_UPGRADE,
              R"({"data":[{"price":0,"yield":10},{"price":1,"yield":30},{"price":2,"yield":50},)"
              R"({"price":3,"yield":70},{"price":4,"yield":90}]})");
    Start();
    StaminaUpgrader& stamina = *Stamina();
    const std::vector<PercentCase> cases{
        {10, 50},    {90, 100},  {50, 75},  // the ends and the halfway yield
        {30, 62},    {70, 88},              // 62.5 and 87.5: halves go to the even neighbour
        {5, 50},     {200, 100},            // outside the list: clamped
        {11.6f, 51},
    };
    for (const PercentCase& c : cases) {
        SCOPED_TRACE(c.yield);
        EXPECT_EQ(stamina.GetPercent(c.yield), c.percent);
    }
    const std::vector<int> byIndex{50, 62, 75, 88, 100};
    for (int i = 0; i < 5; ++i) {
        // The index is changed while the game runs and without any refresh, so this works only
        // because the getters read the store on each call.
        store_->set_int("Stamina", i);
        EXPECT_EQ(stamina.GetPercentOfStamina(), byIndex[static_cast<std::size_t>(i)]) << i;
        // The divisor 10 is this list's first yield: the rated stamina is a multiple of the
        // starting level, from 1 at index 0 to 9 at index 4.
        EXPECT_FLOAT_EQ(stamina.GetRatedStamina(),
                        stamina.Products[static_cast<std::size_t>(i)].yield / 10.0f);
    }
    // The expected 0.75 is (90 - 30) / (90 - 10), the share of the range that still lies above 30.
    // It falls towards 0 as the yield nears the last level.
    EXPECT_FLOAT_EQ(StaminaUpgrader::GetCurrentT(30, 90, 10), 0.75f);
}

TEST_F(Track, TheBuiltInStaminaListScalesFromFiftyToOneHundred) {
    Start();
    const StaminaUpgrader& stamina = *Stamina();
    const float first = stamina.Products.front().yield;
    const float last = stamina.Products.back().yield;
    EXPECT_EQ(stamina.GetPercent(first), 50);
    EXPECT_EQ(stamina.GetPercent(last), 100);
    // Midway between the ends gives 75 whatever the list holds, so this check does not depend on
    // the built-in yields.
    EXPECT_EQ(stamina.GetPercent((first + last) / 2.0f), 75);
    EXPECT_FLOAT_EQ(stamina.GetRatedStamina(), 1.0f);
    EXPECT_EQ(Accuracy()->GetPercent(), 49);
}

struct LabelCase {
    float yield;
    const char* label;
};

// 12.25 is an exact half and goes up to 12.3, unlike the percent, where halves go to the even
// neighbour. 99.96 shows that rounding may carry into a further digit.
TEST_F(Track, TheStaminaLabelAlwaysShowsOneDecimal) {
    SetRemote(RemoteKey::STAMINA_UPGRADE,
              R"({"data":[{"price":0,"yield":50},{"price":1,"yield":50.7142857},{"price":2,"yield":12.25},)"
              R"({"price":3,"yield":99.96},{"price":4,"yield":7}]})");
    Start();
    StaminaUpgrader& stamina = *Stamina();
    const std::vector<LabelCase> cases{
        {50, "50.0"}, {50.7142857f, "50.7"}, {12.25f, "12.3"}, {99.96f, "100.0"}, {7, "7.0"}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        // The loop counter is also the level index, so the cases must keep the order of the remote
        // list. The label is built from the level in the store.
        store_->set_int("Stamina", static_cast<int>(i));
        stamina.SetYieldField(stamina.GetFirstProduct());  // the argument is not used
        EXPECT_EQ(ValueText(stamina), cases[i].label);
    }
}

struct AvailableCase {
    int index;
    int money;
    int available;
};

// Counting starts after the current level and subtracts each price in turn. At index 1 the next
// prices are 20 and 30, so 50 pays for both, 49 leaves 29 after the first and stops at one, and 19
// pays for none.
TEST_F(Track, TheAvailableCountPaysTheFollowingLevelsOneAfterAnother) {
    SetRemote(RemoteKey::INCOME_UPGRADE,
              R"({"data":[{"price":0,"yield":1},{"price":10,"yield":2},{"price":20,"yield":3},)"
              R"({"price":30,"yield":4}]})");
    Start();
    const IncomeUpgrader& income = *Income();
    const std::vector<AvailableCase> cases{
        {0, 1000, 0},  // the starting level counts nothing
        {1, 50, 2},   {1, 49, 1}, {1, 19, 0}, {2, 30, 1}, {3, 1000, 0},
    };
    for (const AvailableCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << ", money " << c.money);
        // Index and balance are written straight to the store and the count reads them from there,
        // so one game serves all the cases.
        store_->set_int("Income", c.index);
        store_->set_int("Money", c.money);
        EXPECT_EQ(income.GetAvailableProductCount(), c.available);
    }
    store_->set_int("Income", 2);
    // The bought list runs from the free first level up to and including the current one, so index
    // 2 gives three entries.
    EXPECT_EQ(income.GetAllBoughtProduct(), (std::vector<Product<int>>{{0, 1}, {10, 2}, {20, 3}}));
    EXPECT_EQ(income.GetPreviousProduct(), (Product<int>{10, 2}));
    EXPECT_FALSE(income.IsLastProductYieldDefault());
    store_->set_int("Income", 0);
    // At index 0 there is no earlier level, so the first product is returned as its own
    // predecessor.
    EXPECT_EQ(income.GetPreviousProduct(), (Product<int>{0, 1}));
    EXPECT_TRUE(income.IsLastProductYieldDefault());
    EXPECT_EQ(income.GetAllBoughtProduct(), (std::vector<Product<int>>{{0, 1}}));
}

}  // namespace
