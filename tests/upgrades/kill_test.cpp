// A purchase killed halfway: the process dies (SIGKILL, no clean-up) at each point between the
// writes of one purchase, paid or rewarded, and the save file it leaves must hold either the
// whole purchase or none of it, with no analytics line telling of a purchase that was not saved.
#include <csignal>
#include <functional>
#include <string>

#include "game/progression/UpgradeButtonModeManager.h"
#include "game/services/AdUtility.h"
#include "tests/upgrades/upgrade_fixture.h"

namespace {

using upgrade_test::UpgradeTest;

class KilledPurchase : public UpgradeTest {
protected:
    std::filesystem::path SavePath() const { return data_.path() / "prefs.sqlite3"; }

    // The game on a save file instead of memory.
    void UseSaveFile() {
        store_ = cv::Store::open(SavePath());
        ASSERT_TRUE(store_->is_persistent());
        cv::Store::set_current(store_.get());
    }

    int LinesNamed(const std::string& name) const { return static_cast<int>(Analytics(name).size()); }
};

// Where the process dies: the events the game raises between the purchase's writes.
struct KillPoint {
    const char* name;
    std::function<cv::ScopedSubscription(std::function<void()>)> at;
};

const KillPoint kKillPoints[] = {
    // The level is stored, the upgrade count not yet.
    {"after the level", [](auto die) { return GameManager::OnStatsUpgraded.listen(std::move(die)); }},
    // Listening last: the level and the count are stored, the money not yet.
    {"after the count", [](auto die) { return GameManager::OnUpgraded.listen(std::move(die)); }},
    // Everything is written, nothing committed yet.
    {"after the money", [](auto die) { return CurrencyManager::MoneyUpdate.listen(std::move(die)); }},
};

TEST_F(KilledPurchase, AKillBetweenThePurchasesWritesLeavesAllOfItOrNone) {
    UseSaveFile();
    Start();
    StartTraining();
    const int price = Stamina()->Products.at(1).price;
    const int money = price + 500;
    const char* level = StaminaUpgrader::PREF_KEY.data();
    const char* count = UpgradeCanvasController::UPGRADE_COUNT_PREF;
    const char* flag = UpgradeButtonModeManager::STAMINA_PREF;

    for (const bool rewarded : {false, true}) {
        for (const KillPoint& point : kKillPoints) {
            if (rewarded && std::string(point.name) == "after the money") continue;  // it pays nothing
            SCOPED_TRACE(::testing::Message() << (rewarded ? "rewarded, " : "paid, ") << point.name);
            // The same save before each purchase: nothing bought, the money, a free video armed.
            store_->set_int(level, 0);
            store_->set_int(count, 0);
            store_->set_int(flag, 1);
            store_->set_int(AdUtility::FREE_REWARDED_PREF, rewarded ? 1 : 0);
            SetMoney(money);
            const int pressed = LinesNamed("upgrade_button_pressed");

            EXPECT_EXIT(
                {
                    // The child writes through a connection of its own, as a new process would.
                    std::unique_ptr<cv::Store> own = cv::Store::open(SavePath());
                    cv::Store::set_current(own.get());
                    const cv::ScopedSubscription dies = point.at([] { std::raise(SIGKILL); });
                    Stamina()->Upgrade(rewarded);
                    std::exit(0);  // the kill point was never reached
                },
                ::testing::KilledBySignal(SIGKILL), "");

            const std::unique_ptr<cv::Store> save = cv::Store::open(SavePath());
            const int boughtLevel = save->get_int(level, -1);
            EXPECT_EQ(boughtLevel, 0) << "nothing was committed before the kill";
            EXPECT_EQ(save->get_int(count, -1), boughtLevel);
            EXPECT_EQ(save->get_int("Money", -1), rewarded ? money : money - price * boughtLevel);
            EXPECT_EQ(save->get_int(flag, -1), rewarded ? 1 - boughtLevel : 1);
            EXPECT_EQ(LinesNamed("upgrade_button_pressed"), pressed + boughtLevel)
                << "the purchase's line comes only after its commit";
        }
    }

    // Unkilled, the same purchase saves all of it, and its line follows.
    store_->set_int(level, 0);
    store_->set_int(count, 0);
    store_->set_int(AdUtility::FREE_REWARDED_PREF, 0);
    SetMoney(money);
    const int pressed = LinesNamed("upgrade_button_pressed");
    Stamina()->Upgrade(false);
    const std::unique_ptr<cv::Store> save = cv::Store::open(SavePath());
    EXPECT_EQ(save->get_int(level, -1), 1);
    EXPECT_EQ(save->get_int(count, -1), 1);
    EXPECT_EQ(save->get_int("Money", -1), money - price);
    EXPECT_EQ(LinesNamed("upgrade_button_pressed"), pressed + 1);
}

}  // namespace
