// The accuracy controllers: the user's answers gated by the meter's bands and the lucky numbers,
// the green band's height, when the lists are drawn; the opponent's list and perfect rate.
#include <algorithm>
#include <functional>
#include <set>

#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/BraskGameManager.h"
#include "game/progression/AccuracyUpgrader.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/UpgradeConfigSo.h"
#include "game/shooting/ShootBarPerfectEffect.h"
#include "tests/shot/shot_fixture.h"

namespace shot_test {
namespace {

// How many of shots first .. first + 99 the controller makes.
int MakesOf(ShootAccuracyController& accuracy, int first) {
    int makes = 0;
    // A hundred consecutive numbers cover each remainder modulo 100 once, so against a list drawn
    // below 100 the count equals the list's length wherever first lies. From 37 the shots run to
    // 136, meeting remainders 37 to 99 and then 0 to 36.
    for (int shot = first; shot < first + 100; ++shot) makes += accuracy.IsNextShootFail(shot) ? 0 : 1;
    return makes;
}

// The range is half open: end itself is not allowed. An empty list passes, so callers check the
// size separately.
void ExpectDistinctBelow(const std::vector<int>& numbers, int end) {
    const std::set<int> distinct(numbers.begin(), numbers.end());
    EXPECT_EQ(distinct.size(), numbers.size()) << "no number twice";
    for (const int n : numbers) {
        EXPECT_GE(n, 0);
        EXPECT_LT(n, end);
    }
}

class UserAccuracyTest : public ShotGameTest {
protected:
    // The config is dropped after start-up, so draws made during Start and StartTraining may still
    // have used it. A test that needs the fallback range must call UpdateSuccessList itself. A
    // failed ASSERT here leaves this helper only, not the test that called it.
    void StartWithoutUpgradeConfig() {
        Start();
        StartTraining();
        DropUpgradeConfig();
        ASSERT_EQ(UserAccuracyController::GetTopAccuracy(), UserAccuracyController::FALLBACK_TOP_ACCURACY);
    }
    // Midway between the lower edges of the green and the perfect band: edges at 0.4 and 0.6 give
    // 0.5. It reads the bands at the time of the call, so call it after anything that resizes
    // them.
    float GreenInsideNotPerfect() const { return (Green().min + PerfectBand().min) * 0.5f; }
};

TEST_F(UserAccuracyTest, InsideTheGreenBandExactlyAccuracyOfEveryHundredShotsMake) {
    const int accuracies[] = {100, 60, 1, 0};
    for (const int accuracy : accuracies) {
        SCOPED_TRACE(::testing::Message() << "accuracy " << accuracy);
        // Rebuilds the whole game for each accuracy, so no list, band or marker carries over from
        // the previous case.
        TearDown();
        SetUp();
        StartWithoutUpgradeConfig();
        // The stat is written directly, with no purchase or level start behind it. The list
        // therefore has to be drawn by hand, and after the write, because the draw takes its
        // length from the stat.
        UserStats().ShootAccuracy = accuracy;
        UserAccuracy().UpdateSuccessList();
        const std::vector<int> lucky = UserAccuracy().GetSuccessShotsIndex();
        EXPECT_EQ(static_cast<int>(lucky.size()), accuracy);
        ExpectDistinctBelow(lucky, 100);

        PlaceMarker(GreenInsideNotPerfect());
        // Checks the premise of the counts below: the marker gives a success, so only the lucky
        // numbers decide, and it is not in the perfect band.
        ASSERT_TRUE(Interactor().IsSuccess());
        ASSERT_FALSE(Interactor().IsPerfect());
        EXPECT_EQ(MakesOf(UserAccuracy(), 1), accuracy);
        // Numbers go on past 100 and wrap onto the same list until it is drawn again.
        for (int shot = 1; shot <= 100; ++shot) {
            const bool fails = UserAccuracy().IsNextShootFail(shot);
            // Shots 37, 137 and 237 all look up 37, and shot 100 looks up 0, which is why 0 is a
            // valid lucky number and 100 is not.
            ASSERT_EQ(UserAccuracy().IsNextShootFail(shot + 100), fails) << shot;
            ASSERT_EQ(UserAccuracy().IsNextShootFail(shot + 200), fails) << shot;
            ASSERT_EQ(fails, std::find(lucky.begin(), lucky.end(), shot % 100) == lucky.end()) << shot;
        }

        // Outside the green band everything misses, lucky or not.
        PlaceMarker(Green().min * 0.5f);
        ASSERT_FALSE(Interactor().IsSuccess());
        EXPECT_EQ(MakesOf(UserAccuracy(), 1), 0);
        // Midway between the band's top edge and the end of the bar at 1; a top edge of 0.8 puts
        // the marker at 0.9.
        PlaceMarker((Green().max + 1.0f) * 0.5f);
        EXPECT_EQ(MakesOf(UserAccuracy(), 1), 0);
    }
}

TEST_F(UserAccuracyTest, TheLuckyNumbersLieBelowTheHighestAccuracyOnSale) {
    Start();
    StartTraining();
    // A track that tops out at 80: residues 80 to 99 never make.
    UpgradeConfigSo topAt80;
    // The highest second value, 80, becomes the exclusive end of the draw, while shot numbers
    // still wrap at 100.
    topAt80.Accuracy = {{0, 50}, {100, 65}, {200, 80}};
    ::UpgradeConfigSo* const kept = GameManager::Instance->UpgradeConfigSo;
    // The singleton now points at a local of this test, so the old pointer must be put back before
    // the test returns. The checks from here on are EXPECTs, which carry on after a failure and so
    // still reach that line.
    GameManager::Instance->UpgradeConfigSo = &topAt80;
    EXPECT_EQ(UserAccuracyController::GetTopAccuracy(), 80);
    UserStats().ShootAccuracy = 60;
    UserAccuracy().UpdateSuccessList();
    ExpectDistinctBelow(UserAccuracy().GetSuccessShotsIndex(), 80);
    EXPECT_EQ(UserAccuracy().GetSuccessShotsIndex().size(), 60u);
    PlaceMarker(GreenInsideNotPerfect());
    // Shots 1 to 100 meet each remainder from 0 to 79 once, so 60 lucky numbers still give 60
    // makes.
    EXPECT_EQ(MakesOf(UserAccuracy(), 1), 60);
    for (int shot = 80; shot < 100; ++shot) EXPECT_TRUE(UserAccuracy().IsNextShootFail(shot)) << shot;
    GameManager::Instance->UpgradeConfigSo = kept;
}

TEST_F(UserAccuracyTest, OnlyThePerfectBandIsPerfectAndItPlaysTheMetersEffect) {
    StartWithoutUpgradeConfig();
    auto* effect = Meter().object().find("Bar/PerfectEffect")->get_component<ShootBarPerfectEffect>();
    ASSERT_NE(effect, nullptr);
    struct Case {
        const char* where;
        float y;
        bool perfect;
    };
    const Case cases[] = {
        {"below the green band", Green().min * 0.5f, false},
        {"green", GreenInsideNotPerfect(), false},
        {"perfect", PerfectBand().centre(), true},
        {"above the green band", (Green().max + 1.0f) * 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        PlaceMarker(c.y);  // resets the bar, which switches the effect off
        ASSERT_FALSE(effect->IsPlaying());
        // The question itself starts the effect, so it has to be asked before IsPlaying is
        // checked. The ASSERT above makes sure that the effect of the perfect case has not lasted
        // into the case after it.
        EXPECT_EQ(UserAccuracy().IsNextShootPerfect(), c.perfect);
        EXPECT_EQ(effect->IsPlaying(), c.perfect);
    }
}

TEST_F(UserAccuracyTest, TheListIsDrawnOnLevelStartAndOnEveryPurchaseWithTheNewAccuracy) {
    ASSERT_TRUE(store_->set_int(CurrencyManager::_moneyAmountPref, 1000000));
    Start();
    StartTraining();
    AccuracyUpgrader& track = *AccuracyUpgrader::Instance();
    // The level the player starts on, plus one for each of the three Upgrade calls below.
    ASSERT_GE(track.Products.size(), 4u) << "three levels to buy";
    const auto bandHeight = [this] { return Green().max - Green().min; };
    // Reads the stat and the zone when called, so each check uses the accuracy of that moment. An
    // effect of 0.5 at accuracy 60 gives 0.3; an effect of 2 would give 1.2 and is cut to 1, the
    // whole bar.
    const auto expectedHeight = [this] {
        return std::min(1.0f, ShootZoneManager::Instance()->GetCurrentShootZone()->AccuracyEffect() *
                                  static_cast<float>(UserStats().ShootAccuracy) * 0.01f);
    };

    std::vector<int> last = UserAccuracy().GetSuccessShotsIndex();
    ASSERT_EQ(static_cast<int>(last.size()), UserStats().ShootAccuracy);
    BraskGameManager::OnLevelStart.raise();
    EXPECT_NE(UserAccuracy().GetSuccessShotsIndex(), last) << "drawn again (in another order at least)";
    EXPECT_EQ(static_cast<int>(UserAccuracy().GetSuccessShotsIndex().size()), UserStats().ShootAccuracy);

    // A purchase: the stat setter has the new accuracy in place before the list and band follow.
    const int before = UserStats().ShootAccuracy;
    track.Upgrade(false);
    ASSERT_EQ(UserStats().ShootAccuracy, track.GetLastBoughtProduct().yield);
    // If the purchase left the accuracy unchanged, the old list would already have the right
    // length and the checks below would prove nothing.
    ASSERT_NE(UserStats().ShootAccuracy, before);
    EXPECT_EQ(static_cast<int>(UserAccuracy().GetSuccessShotsIndex().size()), UserStats().ShootAccuracy);
    ExpectDistinctBelow(UserAccuracy().GetSuccessShotsIndex(), UserAccuracyController::GetTopAccuracy());
    EXPECT_NEAR(bandHeight(), expectedHeight(), 1e-4f);

    // Disabled, neither event draws or resizes.
    UserAccuracy().set_enabled(false);
    last = UserAccuracy().GetSuccessShotsIndex();
    const float heightWhileDisabled = bandHeight();
    track.Upgrade(false);
    BraskGameManager::OnLevelStart.raise();
    EXPECT_EQ(UserAccuracy().GetSuccessShotsIndex(), last);
    EXPECT_FLOAT_EQ(bandHeight(), heightWhileDisabled);

    UserAccuracy().set_enabled(true);
    // One purchase after enabling must bring both list and band up to date, which shows that the
    // controller listens to the event again.
    track.Upgrade(false);
    EXPECT_EQ(static_cast<int>(UserAccuracy().GetSuccessShotsIndex().size()), UserStats().ShootAccuracy);
    EXPECT_NEAR(bandHeight(), expectedHeight(), 1e-4f);
}

TEST_F(UserAccuracyTest, TheGreenBandFollowsAccuracyTimesTheZonesEffectUpToTheWholeBar) {
    StartWithoutUpgradeConfig();
    ShootZone* zone = ShootZoneManager::Instance()->GetCurrentShootZone();
    ASSERT_NE(zone, nullptr);
    const float effect = zone->AccuracyEffect();
    ASSERT_GT(effect, 0.0f);
    // Kept from before any resizing, so the loop can tell that the lower edge alone moves.
    const float topEdge = Green().max;
    EXPECT_NEAR(Green().max - Green().min, std::min(1.0f, effect * UserStats().ShootAccuracy * 0.01f), 1e-4f)
        << "set on first activation";

    // Zone changes resize it from the accuracy of that moment (purchases: see above).
    for (const int accuracy : {40, 20, static_cast<int>(std::ceil(100.0f / effect)) + 50}) {
        SCOPED_TRACE(::testing::Message() << "accuracy " << accuracy);
        // The third accuracy is chosen to overshoot the bar whatever the zone's effect: with 0.5
        // it is 200 + 50 = 250, a height of 1.25 that must be cut to 1.
        UserStats().ShootAccuracy = accuracy;
        ShootZoneManager::OnZoneChanged();
        EXPECT_NEAR(Green().max - Green().min, std::min(1.0f, effect * accuracy * 0.01f), 1e-4f);
        EXPECT_NEAR(Green().max, topEdge, 1e-4f) << "the band hangs from its top edge";
    }
}

class OpponentAccuracyTest : public SmallScene {
protected:
    // The stats go on the object before the controller and already hold the accuracy. The returned
    // reference belongs to the scene of engine_ and is dead once the engine is reset.
    OpponentAccuracyController& Make(int accuracy) {
        MakeEngine();
        const cv::Template t{"Opponent", [accuracy](cv::SceneObject& root) {
                                 root.add_component<PlayerStats>().ShootAccuracy = accuracy;
                                 root.add_component<OpponentAccuracyController>();
                             }};
        return *engine_->scene().instantiate(t).get_component<OpponentAccuracyController>();
    }
};

TEST_F(OpponentAccuracyTest, EachLevelStartDrawsAccuracyNumbersBelowAHundred) {
    const int accuracies[] = {100, 60, 35, 0};
    for (const int accuracy : accuracies) {
        SCOPED_TRACE(::testing::Message() << "accuracy " << accuracy);
        OpponentAccuracyController& opponent = Make(accuracy);
        EXPECT_TRUE(opponent.GetSuccessShotsIndex().empty()) << "nothing drawn before the level starts";
        // With an empty list no remainder is lucky, so every shot misses.
        EXPECT_EQ(MakesOf(opponent, 1), 0);

        BraskGameManager::OnLevelStart.raise();
        EXPECT_EQ(static_cast<int>(opponent.GetSuccessShotsIndex().size()), accuracy);
        ExpectDistinctBelow(opponent.GetSuccessShotsIndex(), OpponentAccuracyController::LUCKY_NUMBER_END);
        EXPECT_EQ(MakesOf(opponent, 1), accuracy);
        EXPECT_EQ(MakesOf(opponent, 101), accuracy);
        EXPECT_EQ(MakesOf(opponent, 37), accuracy) << "any hundred shots in a row";

        opponent.set_enabled(false);
        const std::vector<int> kept = opponent.GetSuccessShotsIndex();
        // Halving the stat would show in the list's length if the disabled controller still drew:
        // 60 numbers would become 30.
        opponent.object().get_component<PlayerStats>()->ShootAccuracy = accuracy / 2;
        BraskGameManager::OnLevelStart.raise();
        EXPECT_EQ(opponent.GetSuccessShotsIndex(), kept) << "not drawn while disabled";
        engine_.reset();
    }
}

TEST_F(OpponentAccuracyTest, AboutOneShotInThreeIsPerfectWhateverTheMissAnswer) {
    // Accuracy 0 makes each shot a miss, so a perfect answer here cannot come from the make or
    // miss answer.
    OpponentAccuracyController& opponent = Make(0);
    BraskGameManager::OnLevelStart.raise();
    constexpr int kShots = 20000;
    int perfect = 0;
    for (int shot = 1; shot <= kShots; ++shot) {
        ASSERT_TRUE(opponent.IsNextShootFail(shot));
        perfect += opponent.IsNextShootPerfect() ? 1 : 0;
    }
    // 35 % expected; the binomial spread over 20,000 draws is about 0.34 %.
    EXPECT_NEAR(static_cast<double>(perfect) / kShots, 0.35, 0.015);
}

}  // namespace
}  // namespace shot_test
