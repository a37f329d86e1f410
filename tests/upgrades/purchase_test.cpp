// Buying levels with money through the buttons: the fresh install's labels and looks, an exact
// price, the last level, the purchase counter, the analytics event and the user's stats.
#include <string>
#include <vector>

#include "game/players/PlayerAnimationController.h"
#include "platform/core/particle_system.h"
#include "tests/upgrades/upgrade_fixture.h"

namespace {

using upgrade_test::Json;
using upgrade_test::PriceText;
using upgrade_test::Sprite;
using upgrade_test::UpgradeTest;
using upgrade_test::ValueText;

// An empty subclass gives these tests their own suite name, while setup and teardown come from
// UpgradeTest, so each one begins with a new game. A track exists only after Start, and the tests
// that tap a button go through StartTraining first. Most then set a balance, tap, and compare what
// the tap left in the labels, the store, the counter and the event log.
class Purchase : public UpgradeTest {};

TEST_F(Purchase, AFreshInstallShowsTheFirstValueAndTheSecondPriceInTheInactiveLook) {
    Start();
    StartTraining();
    struct Row {
        std::string name, value, price;
        int index;
        bool interactable;
        std::string sprite;
    };
    // The lambda is generic because the three upgraders are separate types. It copies what it
    // reads into a plain Row, so one loop can check them all.
    const auto row = [](const auto& track) {
        return Row{track.object().name(),
                   ValueText(track),
                   PriceText(track),
                   track.GetLastBoughtProductIndex(),
                   track.m_upgradeButton->is_interactable(),
                   Sprite(track)};
    };
    // Rows and expected are paired by position, so both must keep the same track order. The value
    // label is taken at k = 0 but the price label at k = 1: 100 + 60 = 160, 50 + 35 = 85 and 100 +
    // 75 = 175.
    const std::vector<Row> rows{row(*Stamina()), row(*Income()), row(*Accuracy())};
    // Built-in lists: stamina 50 + 250 k / 350 at 100 + 60 k, income 10 + k at 50 + 35 k,
    // accuracy 49 + k at 100 + 75 k.
    const std::vector<std::vector<std::string>> expected{
        {"Stamina", "50.0", "160"}, {"Income", "10", "85"}, {"Accuracy", "49", "175"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(rows[i].name, expected[i][0]);
        EXPECT_EQ(rows[i].value, expected[i][1]);
        EXPECT_EQ(rows[i].price, expected[i][2]);
        EXPECT_EQ(rows[i].index, 0);
        EXPECT_FALSE(rows[i].interactable) << "no money: the next level cannot be bought";
        EXPECT_EQ(rows[i].sprite, "btn_med_gray_30px");
    }
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), 0) << "the first level's price is never charged";
    EXPECT_EQ(cv::log::error_count(), 0);
}

}  // namespace

namespace {

// The price is what the tap must cost; value and nextPrice are the label texts expected after it.
// For stamina the new value is 50 + 250 / 350 = 50.71, shown as 50.7, and the next price is 100 +
// 2 * 60 = 220.
struct ExactPriceCase {
    const char* track;
    int price;
    std::string value, nextPrice;
};

TEST_F(Purchase, BuyingWithExactlyThePriceLeavesNothingAndRaisesOneUpgrade) {
    Start();
    StartTraining();
    const std::vector<ExactPriceCase> cases{
        {"Stamina", 160, "50.7", "220"},
        {"Income", 85, "11", "120"},
        {"Accuracy", 175, "50", "250"},
    };
    // The three purchases happen in one game and the counter is shared by the tracks, so the
    // expected count carries over from case to case: 1, 2, 3.
    int count = 0;
    for (const ExactPriceCase& c : cases) {
        SCOPED_TRACE(c.track);
        const auto buy = [&](auto& track) {
            SetMoney(c.price);
            EXPECT_TRUE(track.m_upgradeButton->is_interactable());
            EXPECT_EQ(Sprite(track), "btn_med_green_30px");
            // The listener reads the store at the moment of the event. The list would be empty
            // without an event, longer with a second one, and would hold 0 if the index were
            // written only afterwards.
            std::vector<int> storedAtEvent;
            auto upgraded = GameManager::OnUpgraded.listen(
                [&] { storedAtEvent.push_back(Stored(track.UPGRADE_PREF_KEY().data())); });
            cv::ParticleSystem* particle =
                Machine().UserPlayer->PlayerAnimationController()->m_upgradeParticle;
            // A fatal assertion returns from the lambda only, so the loop still goes on to the
            // next track.
            ASSERT_NE(particle, nullptr);
            // The effect of the previous purchase may still be running. Stopping it first means
            // that is_playing can only be the result of this tap.
            particle->stop();
            TapTrack(track);
            EXPECT_TRUE(particle->is_playing()) << "the user's player shows the upgrade";
            EXPECT_EQ(storedAtEvent, std::vector<int>{1}) << "one event, the index stored before it";
            EXPECT_EQ(CurrencyManager::GetMoneyAmount(), 0);
            EXPECT_EQ(track.GetLastBoughtProductIndex(), 1);
            EXPECT_EQ(ValueText(track), c.value);
            EXPECT_EQ(PriceText(track), c.nextPrice);
            EXPECT_FALSE(track.m_upgradeButton->is_interactable()) << "nothing left for the next level";
            EXPECT_EQ(UpgradeCanvasController::GetUserUpgradeCount(), ++count);
        };
        // Wrapping one side in std::string compares the text; two const char pointers would be
        // compared by address.
        if (c.track == std::string("Stamina")) buy(*Stamina());
        if (c.track == std::string("Income")) buy(*Income());
        if (c.track == std::string("Accuracy")) buy(*Accuracy());
    }
}

// Income's next level costs 85, so 84 is the highest balance that must be refused. A refusal
// leaves the money, the index, the counter and the event log as they were.
TEST_F(Purchase, APriceOneShortOfTheBalanceIsNotSold) {
    Start();
    StartTraining();
    SetMoney(84);
    EXPECT_FALSE(Income()->CanPlayerAffordNextPrice());
    EXPECT_FALSE(Income()->m_upgradeButton->is_interactable());
    Income()->Upgrade(false);  // even called directly, the purchase is refused
    TapTrack(*Income());
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), 84);
    EXPECT_EQ(Income()->GetLastBoughtProductIndex(), 0);
    EXPECT_EQ(UpgradeCanvasController::GetUserUpgradeCount(), 0);
    EXPECT_TRUE(Analytics("upgrade_button_pressed").empty());
}

// With only two entries, index 1 is already the last level, so a single purchase for 20 takes the
// track from its start to the maxed state.
TEST_F(Purchase, TheRemoteIncomeExampleEndsAtMax) {
    SetRemote(RemoteKey::INCOME_UPGRADE, R"({"data":[{"price":0,"yield":5},{"price":20,"yield":6}]})");
    // The capture has to exist before Start, because the line it looks for is logged while the
    // game is starting.
    cv::log::Capture capture;
    Start();
    StartTraining();
    IncomeUpgrader& income = *Income();
    EXPECT_TRUE(capture.contains("Remote Income Used", cv::log::Level::Info));
    EXPECT_EQ(ValueText(income), "5");
    EXPECT_EQ(PriceText(income), "20");
    EXPECT_EQ(UserStats().InComePerShoot, 5);

    SetMoney(20);
    TapTrack(income);
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), 0);
    EXPECT_EQ(ValueText(income), "6");
    EXPECT_EQ(PriceText(income), "MAX");
    EXPECT_TRUE(income.IsReachMax());
    EXPECT_FALSE(income.m_upgradeButton->is_interactable());
    EXPECT_EQ(income.GetNextProduct(), (Product<int>{20, 6}))
        << "the next level of a maxed track is its last";
    EXPECT_EQ(UserStats().InComePerShoot, 6);

    // Money coming in later leaves the maxed button alone.
    SetMoney(1000);
    EXPECT_EQ(PriceText(income), "MAX");
    EXPECT_FALSE(income.m_upgradeButton->is_interactable());
    // The tap tests the button and the direct call tests the purchase itself; at the last level
    // neither may spend money or move the index.
    TapTrack(income);
    income.Upgrade(false);
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), 1000);
    EXPECT_EQ(income.GetLastBoughtProductIndex(), 1);
    EXPECT_EQ(UpgradeCanvasController::GetUserUpgradeCount(), 1);
    EXPECT_EQ(cv::log::error_count(), 0);
}

// The balance runs 500, 415, 295, 135 as the prices 85, 120 and 160 are paid. Each event carries
// the figure from before its own purchase, but the level that the purchase reached.
TEST_F(Purchase, TheAnalyticsEventReportsTheBalanceBeforeThePurchase) {
    Start();
    StartTraining();
    SetMoney(500);
    TapTrack(*Income());
    TapTrack(*Income());
    TapTrack(*Stamina());
    const std::vector<Json> events = Analytics("upgrade_button_pressed");
    ASSERT_EQ(events.size(), 3u);
    const std::vector<Json> expected{
        Json{{"upgrade_category", "Income"}, {"upgrade_level", "1"}, {"remaining_money", 500}},
        Json{{"upgrade_category", "Income"}, {"upgrade_level", "2"}, {"remaining_money", 500 - 85}},
        Json{{"upgrade_category", "Stamina"}, {"upgrade_level", "1"}, {"remaining_money", 500 - 85 - 120}},
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Json is an ordered type, so the comparison also depends on key order: the expected keys
        // must stand in the order in which the event writes them.
        EXPECT_EQ(events[i]["parameters"], expected[i]) << events[i].dump();
        EXPECT_EQ(events[i]["level"], 1);
    }
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), 500 - 85 - 120 - 160);
    EXPECT_EQ(UpgradeCanvasController::GetUserUpgradeCount(), 3);
}

TEST_F(Purchase, TheUserStatsFollowTheTracksBeforeOtherUpgradeListenersRun) {
    Start();
    StartTraining();
    // Held by reference, so the checks and the listener below read the current stats and not a
    // copy from before the purchase.
    PlayerStats& stats = UserStats();
    EXPECT_FLOAT_EQ(stats.Stamina, 50.0f);
    EXPECT_EQ(stats.ShootAccuracy, 49);
    EXPECT_EQ(stats.InComePerShoot, 10);
    const auto* zones = Find<ShootZoneManager>();
    ASSERT_NE(zones, nullptr);
    ASSERT_NE(zones->GetCurrentShootZone(), nullptr);
    EXPECT_EQ(stats.PointPerShoot, zones->GetCurrentShootZone()->GetPointPerShoot());

    std::vector<std::string> order;
    int accuracySeen = 0;
    auto statsUpgraded = GameManager::OnStatsUpgraded.listen([&] { order.push_back("stats"); });
    auto upgraded = GameManager::OnUpgraded.listen([&] {
        order.push_back("upgraded");
        // The value is taken inside the listener. Reading it only after the tap could not tell
        // whether the stats were updated before or after the event.
        accuracySeen = stats.ShootAccuracy;
    });
    SetMoney(175);
    TapTrack(*Accuracy());
    EXPECT_EQ(order, (std::vector<std::string>{"stats", "upgraded"}));
    EXPECT_EQ(accuracySeen, 50) << "an OnUpgraded listener reads the new accuracy";
    EXPECT_EQ(stats.ShootAccuracy, 50);
    EXPECT_FLOAT_EQ(stats.Stamina, 50.0f);
}

// Both deltas are relative to the current opponent, so the cases do not depend on that opponent's
// actual numbers.
struct StrengthCase {
    int accuracyDelta;
    float staminaDelta;
    bool strong;
};

TEST_F(Purchase, TheUserIsStrongEnoughWithAtLeastTheOpponentsAccuracyAndStamina) {
    Start();
    const OpponentTeamManager* league = OpponentTeamManager::Instance();
    ASSERT_NE(league, nullptr);
    const OpponentStats opponent = league->GetCurrentOpponent().stats;
    const UserStatSetter* setter = Machine().UserPlayer->UserStatSetter();
    ASSERT_NE(setter, nullptr);
    // Equal stats are enough, and each stat must pass by itself: in the last case five extra
    // points of accuracy do not make up for one missing point of stamina.
    const std::vector<StrengthCase> cases{
        {0, 0.0f, true}, {1, 1.0f, true}, {-1, 0.0f, false}, {0, -0.5f, false}, {5, -1.0f, false},
    };
    for (const StrengthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "accuracy " << c.accuracyDelta << ", stamina " << c.staminaDelta);
        // The stats are written directly, past the tracks, so no purchase or training state is
        // needed. Both are set again in each case, so nothing carries over.
        UserStats().ShootAccuracy = opponent.accuracy + c.accuracyDelta;
        UserStats().Stamina = static_cast<float>(opponent.stamina) + c.staminaDelta;
        EXPECT_EQ(setter->IsPlayerStrongEnoughToMatch(), c.strong);
    }
}

}  // namespace
