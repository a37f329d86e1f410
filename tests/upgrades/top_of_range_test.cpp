// Saved counters and the balance at the ends of the int range (a save raised by another tool): a
// step past the end stays at the end instead of wrapping round, and the money line reports the
// balance as stored.
#include <climits>
#include <functional>
#include <string>

#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/EnvironmentChanger.h"
#include "game/players/UserTotalPointDataStore.h"
#include "tests/upgrades/upgrade_fixture.h"

namespace {

using upgrade_test::Json;
using upgrade_test::UpgradeTest;

// Adds a reader for the money transactions in the event log. The tests put extreme values straight
// into the store, run one step of the real game code and read back what was saved.
class TopOfRange : public UpgradeTest {
protected:
    // Reads the whole log again on each call and returns the matching lines in file order, so a
    // caller finds a new line by comparing the size before and after.
    std::vector<Json> MoneyLines() const {
        std::vector<Json> out;
        for (Json& line : test_support::read_json_lines<Json>(data_.path() / "events.jsonl")) {
            if (line["service"] == "analytics" && line["kind"] == "transaction" && line["name"] == "Money")
                out.push_back(std::move(line));
        }
        return out;
    }
};

TEST_F(TopOfRange, ACounterAtTheTopOfTheRangeStaysThere) {
    Start();
    StartTraining();
    struct Case {
        const char* key;
        std::function<void()> step;
    };
    // Each key is paired with the call that raises it. The steps look up their objects when they
    // run, not when the table is built.
    const Case cases[] = {
        {BraskGameManager::LevelSaveString, [] { GameManager::Instance->LevelCompleted(); }},
        {UpgradeCanvasController::UPGRADE_COUNT_PREF,
         [] { UpgradeCanvasController::IncreaseUserUpgradeCount(); }},
        {ShootZone::SHOOT_COUNT_PREF, [] { ShootZone::IncreaseShootCount(); }},
        {UserTotalPointDataStore::TOTAL_PTS_PREF_KEY, [] { UserTotalPointDataStore::Add3PointToTotalPts(); }},
        {EnvironmentChanger::MATCH_COUNT, [] { EnvironmentChanger::Instance->IncreaseMatchCount(); }},
        {ShootZoneManager::ZONE_LOOP_INDEX_PREF,
         [] { cv::Engine::current().scene().find_first<ShootZoneManager>()->IncreaseZoneLoopIndex(); }},
    };
    // The steps use these three pointers unchecked, so a missing object has to end the test here.
    ASSERT_NE(GameManager::Instance, nullptr);
    ASSERT_NE(EnvironmentChanger::Instance, nullptr);
    ASSERT_NE(cv::Engine::current().scene().find_first<ShootZoneManager>(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Adding to INT_MAX would overflow a signed int, which C++ leaves undefined.
        store_->set_int(c.key, INT_MAX);
        c.step();
        EXPECT_EQ(Stored(c.key), INT_MAX);
        store_->set_int(c.key, INT_MAX - 1);
        c.step();
        // Only INT_MAX - 1 and INT_MAX pass, so a wrap to a negative number fails. The bound also
        // suits a step larger than one that is cut off at the top.
        EXPECT_GE(Stored(c.key), INT_MAX - 1) << "one step below the top still counts";
    }
    // The level number shown and reported after the last level index.
    store_->set_int(BraskGameManager::LevelSaveString, INT_MAX);
    EXPECT_EQ(GameManager::Instance->GetLevel(), INT_MAX);
    EXPECT_EQ(GameManager::Instance->GetLevelString(), std::to_string(INT_MAX));
}

TEST_F(TopOfRange, TheMoneyLineReportsTheBalanceAsStored) {
    Start();
    StartTraining();
    struct Case {
        int balance;
        int amount;
        int stored;
    };
    // Four sums leave the int range and are held at its end. The last two stay inside it, and the
    // final one shows that a full balance can still go down.
    const Case cases[] = {
        {INT_MAX - 10, 100, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN + 10, -100, INT_MIN},
        {INT_MIN, INT_MIN, INT_MIN},
        {5, 10, 15},
        {INT_MAX, -1, INT_MAX - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.balance << " + " << c.amount);
        // Written directly because SetMoney takes a difference, which would itself overflow here:
        // going from INT_MAX to INT_MIN + 10 does not fit an int.
        store_->set_int(CurrencyManager::_moneyAmountPref, c.balance);
        const std::size_t before = MoneyLines().size();
        CurrencyManager::Instance()->UpdateMoneyAmount(c.amount, SourceType::test, true);
        EXPECT_EQ(CurrencyManager::GetMoneyAmount(), c.stored);
        const std::vector<Json> lines = MoneyLines();
        ASSERT_EQ(lines.size(), before + 1);
        // The line keeps the amount asked for, not the part that fitted: in the first case it says
        // 100, although the balance rose by only 10.
        EXPECT_EQ(lines.back()["parameters"]["amount"], c.amount);
        EXPECT_EQ(lines.back()["parameters"]["final_amount"], c.stored);
    }
}

}  // namespace
