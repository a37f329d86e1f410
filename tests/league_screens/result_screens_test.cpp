// The win and lose screens: the reward and its two claims, the multiplier bar under the rewarded
// video, and the ways on from a lost match.
#include <cmath>
#include <set>

#include "game/game_flow/GameManager.h"
#include "game/game_flow/LevelList.h"
#include "game/progression/LevelEndMiniGameManager.h"
#include "game/progression/ResourceAnimationController.h"
#include "game/progression/UpgradeCanvasController.h"
#include "game/progression/WinUiMultiplierController.h"
#include "game/progression/WinUiMultiplierManager.h"
#include "league_screens_fixture.h"
#include "platform/core/time.h"

namespace league_screens_test {
namespace {

constexpr const char* kCash = "<sprite=\"cash\" index=0>";

class ResultScreens : public LeagueScreensTest {
protected:
    static SuccessCanvasController& Win() { return *SuccessCanvasController::Instance(); }
    static FailCanvasController& Lose() { return *FailCanvasController::Instance(); }
    static LevelEndMiniGameManager& Bar() { return *Win().m_levelEndMiniGameManager; }

    // Into training, past the leaderboard's start-up, the user a pro 1 player; the upgrade
    // buttons put away, as a match has them.
    void Begin() {
        Start();
        start_training();
        if (UpgradeCanvasController* upgrades = UpgradeCanvasController::Instance()) upgrades->Hide();
        RunFor(3.0);
        UserStats().PlayerCategory = 11;
    }
    void ShowWin() {
        Win().Show([this] { ++actions_; }, 54, 48, 45, 40);
    }
    int Icons() const { return ResourceAnimationController::Instance->SpawnedIcons(); }
    // The ad network's lines of one kind and name ("call show interstitial").
    int AdLines(const std::string& kind, const std::string& name, const std::string& format) const {
        int n = 0;
        for (const Json& line : test_support::read_json_lines(data_.path() / "events.jsonl")) {
            if (line["service"] == "ads" && line["kind"] == kind && line["name"] == name &&
                line["parameters"].value("format", "") == format)
                ++n;
        }
        return n;
    }

    int actions_ = 0;
};

TEST_F(ResultScreens, TheGetButtonPaysCategoryTimesTheLeagueMultiplier) {
    Begin();
    const int money = CurrencyManager::GetMoneyAmount();
    const int iconsBefore = Icons();
    ShowWin();
    EXPECT_EQ(Win().ResourceAmount(), 1100);
    EXPECT_EQ(Text(Win().m_getButtonText), std::string("GET ") + kCash + " +1100");
    EXPECT_EQ(Text(Win().m_leftScore), "54");
    EXPECT_EQ(Text(Win().m_rightScore), "48");
    EXPECT_EQ(Text(Win().m_leftFGScore), "45");
    EXPECT_EQ(Text(Win().m_rightFGScore), "40");
    EXPECT_TRUE(Shown(Board())) << "the leaderboard shows beside it";

    // Shown after two seconds, counted without the time scale.
    cv::Time::set_time_scale(0.5f);
    RunFor(1.9);
    EXPECT_FALSE(Win().m_getButton->object().active_self());
    RunFor(0.2);
    ASSERT_TRUE(Win().m_getButton->object().active_self());
    cv::Time::set_time_scale(1.0f);

    const std::size_t transactions = AnalyticsOfKind("transaction").size();
    Tap(*Win().m_getButton);
    EXPECT_EQ(AnalyticsOfKind("transaction").size(), transactions)
        << "nothing is reported before it is stored";
    EXPECT_EQ(Stored("offer_counter"), 1) << "the offer check runs at once";
    EXPECT_FALSE(Win().m_rewardedButton->interactable());

    RunFor(0.9);
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), money);
    EXPECT_EQ(AnalyticsOfKind("transaction").size(), transactions);
    RunFor(0.2);
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), money + 1100);
    const std::vector<Json> sent = AnalyticsOfKind("transaction");
    ASSERT_EQ(sent.size(), transactions + 2);
    const Json& earn = sent[sent.size() - 2];
    EXPECT_EQ(earn["name"], "Earn");
    EXPECT_EQ(earn["parameters"],
              (Json{{"amount", 1100}, {"final_amount", money + 1100}, {"source", "match_end_get_button"}}));
    EXPECT_EQ(sent.back()["name"], "Money");
    EXPECT_EQ(sent.back()["parameters"]["source"], "match_end_get_button");
    EXPECT_EQ(Icons() - iconsBefore, 30);

    EXPECT_EQ(actions_, 0);
    RunFor(0.5);
    EXPECT_EQ(actions_, 1);
    RunFor(0.4);
    EXPECT_FALSE(Shown(Win()));
    EXPECT_FALSE(Shown(Board()));
}

TEST_F(ResultScreens, TheRewardFollowsTheRemoteMultiplier) {
    struct Case {
        const char* remote;
        int reward;  // for a pro 1 player
        int errors;
    };
    for (const Case c : {Case{nullptr, 1100, 0}, Case{"2.9", 22, 0}, Case{"0", 0, 0}, Case{"-5", 1100, 1},
                         Case{"abc", 1100, 1}}) {
        SCOPED_TRACE(c.remote ? c.remote : "none");
        TearDown();
        SetUp();
        if (c.remote) SetRemote(RemoteKey::DYNAMIC_BAR_LEAGUE_MULTIPLIER, c.remote);
        Begin();
        const long long errors = cv::log::error_count();
        ShowWin();
        EXPECT_EQ(Win().ResourceAmount(), c.reward);
        Win().Hide();
        RunFor(0.5);
        ShowWin();
        EXPECT_EQ(Win().ResourceAmount(), c.reward);
        EXPECT_EQ(cv::log::error_count() - errors, c.errors);
    }
}

TEST_F(ResultScreens, TheBarShowsTheMultiplierUnderTheNeedleEveryFrame) {
    Begin();
    ShowWin();
    std::set<int> seen;
    Frames(2);  // the bar reports from the frame after it starts
    for (int frame = 0; frame < 130; ++frame) {
        // Each frame's report comes before that frame's tweens turn the needle on.
        const int m = Bar().GetMultiplier();
        Frame();
        seen.insert(m);
        EXPECT_EQ(Text(Win().m_rewardedMultiplierText), "x" + std::to_string(m));
        EXPECT_EQ(Text(Win().m_rewardedAmountText), std::string(kCash) + " +" + std::to_string(m * 1100));
        EXPECT_GE(Bar().NeedleAngle(), -45.01f);
        EXPECT_LE(Bar().NeedleAngle(), 45.01f);
    }
    // One sweep and a bit: every zone of x2 x3 x5 x3 x2 came under the needle.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 5}));
}

TEST_F(ResultScreens, AFrozenNeedleInTheMiddleZonePaysFiveTimesWhenTheVideoIsWatched) {
    AdsSettings(Json{{"rewarded_outcome", "finish"}});
    Begin();
    // The authored zones put x5 on (-10, 10].
    const WinUiMultiplierController* middle = nullptr;
    for (const WinUiMultiplierController* zone : Bar().MultiplierManager->Controllers) {
        if (zone->IsValueInActiveSpace(0.0f)) middle = zone;
    }
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->GetMultiplier(), 5);
    EXPECT_EQ(middle->ActiveSpace, glm::vec2(10.0f, -10.0f));

    const int money = CurrencyManager::GetMoneyAmount();
    const std::size_t transactions = AnalyticsOfKind("transaction").size();
    ShowWin();
    RunFor(0.3);
    Tap(*Win().m_rewardedButton);
    EXPECT_FALSE(Win().m_rewardedButton->interactable());
    EXPECT_FALSE(Bar().IsActive());
    Bar().Indicator->set_local_euler_angles({0.0f, 0.0f, 0.0f});
    RunFor(0.5);
    EXPECT_EQ(Bar().NeedleAngle(), 0.0f) << "the needle stays frozen";
    RunFor(0.2);  // the video plays and finishes
    EXPECT_EQ(Win().ResourceAmount(), 5500);
    RunFor(1.0);
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), money + 5500);
    const std::vector<Json> sent = AnalyticsOfKind("transaction");
    ASSERT_EQ(sent.size(), transactions + 1) << "only the money transaction, no Earn";
    EXPECT_EQ(sent.back()["name"], "Money");
    EXPECT_EQ(sent.back()["parameters"]["source"], "match_end_dynamic_rewarded");
    EXPECT_EQ(actions_, 0);
    RunFor(0.6);
    EXPECT_EQ(actions_, 1);
    EXPECT_EQ(Stored("offer_counter"), 1);
    // The get button was replaced by the paid claim: it pays nothing more.
    Tap(*Win().m_getButton);
    RunFor(1.2);
    EXPECT_EQ(CurrencyManager::GetMoneyAmount(), money + 5500);
}

TEST_F(ResultScreens, AVideoThatIsNotWatchedGivesBothButtonsBackAndRestartsTheNeedle) {
    struct Case {
        const char* what;
        Json ads;
    };
    for (const Case& c :
         {Case{"skipped", {{"rewarded_outcome", "skip"}}}, Case{"failed", {{"rewarded_outcome", "fail"}}},
          Case{"not ready", {{"fill_rate", 0.0}}}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        AdsSettings(c.ads);
        Begin();
        const int money = CurrencyManager::GetMoneyAmount();
        ShowWin();
        RunFor(2.5);
        Tap(*Win().m_rewardedButton);
        Bar().Indicator->set_local_euler_angles({0.0f, 0.0f, -20.0f});
        RunFor(0.7);
        EXPECT_TRUE(Win().m_rewardedButton->interactable());
        EXPECT_TRUE(Win().m_getButton->interactable());
        EXPECT_TRUE(Bar().IsActive());
        EXPECT_GT(Bar().NeedleAngle(), 30.0f) << "back near the first end, +45";
        EXPECT_EQ(Win().ResourceAmount(), 1100);
        RunFor(1.5);
        EXPECT_EQ(CurrencyManager::GetMoneyAmount(), money);
        EXPECT_EQ(actions_, 0);
        // The screen goes on as before: the plain claim still pays once.
        Tap(*Win().m_getButton);
        RunFor(1.2);
        EXPECT_EQ(CurrencyManager::GetMoneyAmount(), money + 1100);
    }
}

TEST_F(ResultScreens, TheNeedleSweepsFromTheFirstEndAfterEachStart) {
    Begin();
    ShowWin();
    Frame();
    Frame();
    EXPECT_NEAR(Bar().NeedleAngle(), 45.0f, 2.0f);
    RunFor(0.5);
    EXPECT_NEAR(Bar().NeedleAngle(), 0.0f, 3.0f) << "half way after half a second";
    RunFor(0.5);
    EXPECT_NEAR(Bar().NeedleAngle(), -45.0f, 2.0f);
    RunFor(0.5);
    EXPECT_NEAR(Bar().NeedleAngle(), 0.0f, 3.0f) << "and back";
}

TEST_F(ResultScreens, TheFirstWinStoresItAndLaterWinsMoveTheRank) {
    Begin();
    EXPECT_EQ(Stored("first_win", 1), 1);
    ShowWin();
    RunFor(0.4);
    EXPECT_EQ(Stored("first_win", 1), 1) << "half a second after the screen opens";
    RunFor(0.2);
    EXPECT_EQ(Stored("first_win", 1), 0);
    EXPECT_EQ(List().PlayerNextIndex(), 80);
    Win().Hide();
    RunFor(0.5);
    ShowWin();
    RunFor(0.6);
    EXPECT_EQ(List().PlayerNextIndex(), 79);
}

TEST_F(ResultScreens, TryAgainStartsANewMatchWithoutTheRestartAction) {
    Begin();
    Lose().Show([this] { ++actions_; }, 20, 31, 30, 52);
    RunFor(0.4);
    EXPECT_EQ(Text(Lose().m_leftScore), "20");
    EXPECT_EQ(Text(Lose().m_rightFGScore), "52");
    EXPECT_TRUE(Shown(Board()));
    Tap(*Lose().m_tryAgain);
    EXPECT_EQ(actions_, 0);
    EXPECT_EQ(GameManager::Instance->GetCurrentLevel(), content_->levelList.Item(1)) << "the match level";
    RunFor(0.4);
    EXPECT_FALSE(Shown(Lose()));
    EXPECT_FALSE(Shown(Board()));
    // One way on per show.
    Tap(*Lose().m_backToTraining);
    EXPECT_EQ(actions_, 0);
}

TEST_F(ResultScreens, BackToTrainingRunsTheRestartAction) {
    Begin();
    Lose().Show([this] { ++actions_; }, 20, 31, 30, 52);
    RunFor(0.4);
    Tap(*Lose().m_backToTraining);
    EXPECT_EQ(actions_, 1);
    RunFor(0.4);
    EXPECT_FALSE(Shown(Lose()));
    EXPECT_FALSE(Shown(Board()));
}

TEST_F(ResultScreens, TheLoseScreenShowsAnInterstitialOnlyWhenTheSwitchIsOn) {
    struct Case {
        const char* remote;
        int interstitials;
    };
    for (const Case c : {Case{nullptr, 1}, Case{"false", 0}}) {
        SCOPED_TRACE(c.remote ? c.remote : "default");
        TearDown();
        SetUp();
        if (c.remote) SetRemote(RemoteKey::INTER_MATCH_FAIL, c.remote);
        Begin();
        RunFor(30.0);  // past the interstitial timer
        Lose().Show([this] { ++actions_; }, 20, 31, 30, 52);
        RunFor(0.4);
        Tap(*Lose().m_backToTraining);
        EXPECT_EQ(AdLines("call", "show", "interstitial"), c.interstitials);
    }
}

}  // namespace
}  // namespace league_screens_test
