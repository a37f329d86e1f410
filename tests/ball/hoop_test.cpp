// What the hoop's pieces do with a ball that touches them, called as the ball's Interactor calls
// them (and, for the net and the Interactor itself, through real contacts).
#include <string>

#include "game/game_flow/TrainingState.h"
#include "game/players/UserTotalPointDataStore.h"
#include "game/presentation/AnimatedTextCanvasController.h"
#include "game/presentation/WorldScaleText.h"
#include "game/progression/CurrencyManager.h"
#include "game/progression/MoneyText.h"
#include "game/progression/PlayerMoneyController.h"
#include "game/shooting/BallHoopSubscriber.h"
#include "game/shooting/BallPhysicController.h"
#include "game/shooting/Ground.h"
#include "game/shooting/HittableObject.h"
#include "game/shooting/HoopPointDetector.h"
#include "game/shooting/ObjectPool.h"
#include "game/shooting/StreakManager.h"
#include "platform/core/particle_system.h"
#include "platform/physics/cloth.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/text.h"
#include "tests/ball/ball_fixture.h"

namespace ball_test {
namespace {

// Hands prepared balls to the hoop point, the floor objects and the net, then checks what changed:
// points, money, streak, sounds, haptics, and the ball's own state. The tests start from a running
// game in training with no throw pending. A call to InteractBegin gives one exact contact without
// physics, so the checks can follow with no frame in between. The tests about the rim, the net and
// complete flights run the engine instead and let real contacts do the work. The store, the pooled
// balls, the sound pool and the haptic counts outlive a table row, which is why rows clear or
// compare them before use.
class HoopTest : public BallTest {
protected:
    // The order matters: Start() spawns the scene that StartTraining() plays through, and
    // StartTraining() also calls off the user's first shot, so no stray ball of the user's can
    // score or make a sound during a test.
    void SetUp() override {
        BallTest::SetUp();
        Start();
        StartTraining();
    }

    HoopPointDetector& Detector() const {
        cv::SceneObject* point = Hoop().object().find("HoopPoint");
        EXPECT_NE(point, nullptr);
        return *point->get_component<HoopPointDetector>();
    }
    // A ball of `player`'s pool, prepared as a throw would prepare it (lying where it was made).
    static Ball& Prepared(Player& player, bool isFail, bool isPerfect) {
        // The ball comes from the thrower's own pool, and InitBall marks it active and records the
        // thrower and both answers. No Throw follows, so it does not fly until a test throws it or
        // switches its physics on.
        Ball* ball = player.PlayerBallPool()->GetObject();
        EXPECT_NE(ball, nullptr);
        ball->InitBall(isFail, isPerfect, &player);
        return *ball;
    }
    // Playing() counts whatever is still sounding in the pool, so a clip left over from an earlier
    // row would be counted as the next row's.
    static void StopAllSounds() {
        for (std::size_t i = 0; i < SoundManager::Instance->PoolSize(); ++i)
            if (cv::AudioSource* p = SoundManager::Instance->PoolPlayer(i)) p->stop();
    }
    MoneyText& Money() const { return *AnimatedTextCanvasController::Instance()->MoneyText(); }
    WorldScaleText& PerfectText() const { return *AnimatedTextCanvasController::Instance()->PerfectText(); }
};

TEST_F(HoopTest, ABasketPaysAndCountsByWhoThrewItAndInWhichState) {
    struct Case {
        const char* name;
        bool byUser;
        bool perfect;
        // A pointer to a member, so that the table can name a state without holding the object.
        // The loop resolves it on the live machine with Machine().*c.state.
        State* StateMachine::*state;
        int zoneCount;    // shoot_count_pref after the basket
        int totalPoints;  // TotalPts after the basket
        bool moneyText;
        bool perfectText;
        int swishes;           // players of its swish sound playing
        HapticCounts haptics;  // on Android
        int paid;              // balance change, in incomes per shot
        int held;              // the match tally's change, in incomes per shot
    };
    // In training a basket is paid straight into the balance; in a match it goes to the held tally
    // and the balance stays put. A perfect one counts double either way: a user's perfect basket
    // gives paid 2, held 0 in training and paid 0, held 2 in a match.
    const Case cases[] = {
        {"user in training",
         true,
         false,
         &StateMachine::TrainingState,
         1,
         0,
         true,
         false,
         1,
         {.light = 1},
         1,
         0},
        {"user perfect in training",
         true,
         true,
         &StateMachine::TrainingState,
         1,
         0,
         true,
         true,
         1,
         {.medium = 1},
         2,
         0},
        {"user in a match",
         true,
         false,
         &StateMachine::MatchState,
         0,
         3,
         false,
         false,
         1,
         {.light = 1},
         0,
         1},
        {"user perfect in a match",
         true,
         true,
         &StateMachine::MatchState,
         0,
         3,
         true,
         true,
         1,
         {.medium = 1},
         0,
         2},
        // After the buzzer the state is no match state: paid and counted like training.
        {"user after the buzzer",
         true,
         false,
         &StateMachine::MatchFinishState,
         1,
         0,
         false,
         false,
         1,
         {.light = 1},
         1,
         0},
        {"opponent in a match", false, true, &StateMachine::MatchState, 0, 0, false, false, 0, {}, 0, 0},
        {"opponent in training", false, false, &StateMachine::TrainingState, 0, 0, false, false, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The zone count, the total points and the balance are compared below as plain values, so
        // a row must start from an empty store. Match points and the held tally carry over between
        // rows and are compared as differences.
        ASSERT_TRUE(store_->delete_all());
        // The state is set before the texts, sounds and haptics are cleared, so that anything
        // entering it sets off is not taken for an effect of the basket.
        Machine().SetState(Machine().*c.state);
        Money().HideText();
        PerfectText().HideText();
        StopAllSounds();
        DeviceHaptics::Reset();
        // The casts give both branches one type; the user and the opponent are different classes
        // and the conditional needs a common one.
        Player& thrower = c.byUser ? static_cast<Player&>(User()) : static_cast<Player&>(Opponent());
        Player& other = c.byUser ? static_cast<Player&>(Opponent()) : static_cast<Player&>(User());
        const int before = thrower.PlayerStats()->MatchPoint;
        const int otherBefore = other.PlayerStats()->MatchPoint;
        const int income = User().PlayerStats()->InComePerShoot;
        const int held = User().PlayerMoneyController()->GetSavedMoney();
        int perfects = 0, successes = 0;
        auto p = Ball::PerfectBasket.listen([&](Player*) { ++perfects; });
        auto s = Ball::SuccessBasket.listen([&](Player*) { ++successes; });

        Ball& ball = Prepared(thrower, false, c.perfect);
        Detector().InteractBegin(Machine(), ball);

        // Match points go to whoever threw, at that player's own points per shot, and do so in
        // training as well as in a match.
        EXPECT_EQ(thrower.PlayerStats()->MatchPoint, before + thrower.PlayerStats()->PointPerShoot);
        EXPECT_EQ(other.PlayerStats()->MatchPoint, otherBefore);
        EXPECT_EQ(Stored(ShootZone::SHOOT_COUNT_PREF), c.zoneCount);
        EXPECT_EQ(Stored(UserTotalPointDataStore::TOTAL_PTS_PREF_KEY), c.totalPoints);
        EXPECT_EQ(CurrencyManager::GetMoneyAmount(), c.paid * income);
        EXPECT_EQ(User().PlayerMoneyController()->GetSavedMoney() - held, c.held * income);
        // The two events exclude each other: a user's perfect basket raises PerfectBasket alone,
        // an ordinary one SuccessBasket alone. The opponent's baskets raise neither.
        EXPECT_EQ(perfects, c.byUser && c.perfect ? 1 : 0);
        EXPECT_EQ(successes, c.byUser && !c.perfect ? 1 : 0);
        // The money text does not simply follow the payment: an ordinary basket in a match adds to
        // the held tally without showing it, and one after the buzzer is paid without showing it.
        EXPECT_EQ(Money().IsPlaying(), c.moneyText);
        EXPECT_EQ(PerfectText().IsPlaying(), c.perfectText);
        const auto swish =
            c.perfect ? SoundManager::AudioType::PerfectNetSwish : SoundManager::AudioType::SuccessNetSwish;
        EXPECT_EQ(Playing(swish).size(), static_cast<std::size_t>(c.swishes));
        EXPECT_EQ(DeviceHaptics::Requested(), c.haptics);
        // Every basket, whoever threw it, makes the net catch the ball.
        const auto pairs = Hoop().Net()->sphere_collider_pairs();
        EXPECT_NE(std::find(pairs.begin(), pairs.end(), ball.GetBallHoopSubscriber()->Pair()), pairs.end());
        // No contact with the floor ends this ball's flight, so it is taken off the net by hand;
        // otherwise its pair would stay listed during the rows that follow.
        ball.GetBallHoopSubscriber()->DeSubscribeToHoop();
    }
}

TEST_F(HoopTest, APerfectBasketsMoneyTextShowsTwiceTheIncome) {
    User().PlayerStats()->InComePerShoot = 7;
    // Twice 7 is 14. The ordinary basket after it shows 7, so the text is replaced rather than
    // added to.
    Detector().InteractBegin(Machine(), Prepared(User(), false, true));
    ASSERT_NE(Money().m_text, nullptr);
    EXPECT_EQ(Money().m_text->text(), "+14");
    Detector().InteractBegin(Machine(), Prepared(User(), false, false));
    EXPECT_EQ(Money().m_text->text(), "+7");
}

TEST_F(HoopTest, TotalPointsGrowByThreeWhateverTheZoneIsWorth) {
    // A value other than 3 tells the two counters apart: two match baskets give 2 * 2 = 4 match
    // points but 2 * 3 = 6 total points.
    User().PlayerStats()->PointPerShoot = 2;
    Machine().SetState(Machine().MatchState);
    Detector().InteractBegin(Machine(), Prepared(User(), false, false));
    Detector().InteractBegin(Machine(), Prepared(User(), false, false));
    EXPECT_EQ(UserTotalPointDataStore::GetTotalPts(), 6);
    EXPECT_EQ(User().PlayerStats()->MatchPoint, 4);
    Machine().SetState(Machine().TrainingState);
    Detector().InteractBegin(Machine(), Prepared(User(), false, false));
    EXPECT_EQ(UserTotalPointDataStore::GetTotalPts(), 6) << "training baskets add nothing";
}

TEST_F(HoopTest, OnAnotherPlatformTheHapticsAreOneStepStronger) {
    cv::application().platform = cv::Platform::IOS;
    Detector().InteractBegin(Machine(), Prepared(User(), false, true));
    EXPECT_EQ(DeviceHaptics::Requested(), (HapticCounts{.heavy = 1}));
    // The whole set of counts is compared, so the heavy tap of the perfect basket has to be
    // cleared before the ordinary one is checked.
    DeviceHaptics::Reset();
    Detector().InteractBegin(Machine(), Prepared(User(), false, false));
    EXPECT_EQ(DeviceHaptics::Requested(), (HapticCounts{.medium = 1}));
}

TEST_F(HoopTest, APerfectBasketRaisesTheDustAndSwitchesTheBallsEffectsOff) {
    Ball& ball = Prepared(User(), false, true);
    // Five frames last about 0.083 s, longer than the 0.06 s a perfect shot's fire waits before it
    // starts, so that delay has run out by the time of the basket.
    Frames(5);
    Detector().InteractBegin(Machine(), ball);
    EXPECT_TRUE(Detector().m_hoopDustParticle->is_playing());
    cv::SceneObject& fire = *ball.object().find("FireParticle");
    EXPECT_FALSE(fire.get_component<cv::ParticleSystem>()->is_playing());
    EXPECT_FALSE(ball.object().find("DefaultTrail")->active_self());
}

TEST_F(HoopTest, AFlightEndsOnceOnAHittableObject) {
    HittableObject& floor =
        *Hoop().object().scene().find_object("FloorArea")->get_component<HittableObject>();
    Ball& ball = Prepared(User(), false, false);
    // The throw and the net registration are set up by hand, so that the checks below see the
    // contact undo them and not merely find them never started.
    ball.GetBallThrowController()->Throw(glm::vec3(0, 2, 7), glm::vec3(0, 2, 12));
    ball.GetBallHoopSubscriber()->SubscribeToHoop();
    int fails = 0;
    auto f = Ball::FailBasket.listen([&](Player* p) {
        ++fails;
        EXPECT_EQ(p, &User());
    });
    floor.InteractBegin(Machine(), ball);
    floor.InteractBegin(Machine(), ball);
    // The first contact clears IsActive, and the second finds the flight already over. The ball
    // was prepared as a make, yet FailBasket is raised: it depends on the flight ending here, not
    // on the answer given to InitBall.
    EXPECT_EQ(fails, 1);
    EXPECT_FALSE(ball.IsActive);
    EXPECT_FALSE(ball.GetBallThrowController()->IsThrowing());
    EXPECT_TRUE(ball.IsPoolReturnPending());
    const auto pairs = Hoop().Net()->sphere_collider_pairs();
    EXPECT_EQ(std::find(pairs.begin(), pairs.end(), ball.GetBallHoopSubscriber()->Pair()), pairs.end());
    // Two seconds of unscaled time later it waits in its player's pool, and is handed out next.
    Seconds(1.9);
    // The two waits fall on either side of the two-second delay: 114 frames reach 1.9 s with the
    // pool still empty, and 12 more reach 2.1 s.
    EXPECT_TRUE(User().PlayerBallPool()->Pool.empty());
    Seconds(0.2);
    // The size has to be checked first, because GetObject spawns a new ball when none is waiting.
    ASSERT_EQ(User().PlayerBallPool()->Pool.size(), 1u);
    EXPECT_EQ(User().PlayerBallPool()->GetObject(), &ball);
}

TEST_F(HoopTest, OnlyTheUsersMissedShotEndsWithTheMissCue) {
    HittableObject& floor =
        *Hoop().object().scene().find_object("FloorArea")->get_component<HittableObject>();
    struct Case {
        const char* name;
        bool byUser;
        bool fail;
        bool cue;
    };
    // A made shot ends on a hittable object too, after the net.
    const Case cases[] = {
        {"user's miss", true, true, true},
        {"user's make", true, false, false},
        {"opponent's miss", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopAllSounds();
        Player& thrower = c.byUser ? static_cast<Player&>(User()) : static_cast<Player&>(Opponent());
        // The ball never flew; the cue is decided from its thrower and its miss flag at the moment
        // of contact.
        floor.InteractBegin(Machine(), Prepared(thrower, c.fail, false));
        EXPECT_EQ(Playing(SoundManager::AudioType::Miss).size(), c.cue ? 1u : 0u);
    }
    // Whole flights: the make through the net stays silent, the miss point gets the cue.
    StopAllSounds();
    // Throw() looks for the miss sound after each frame, including the second it runs on after the
    // flight ends, so a cue that starts with the final contact is still caught.
    const Outcome make = Throw(User(), false, false, Targets().m_testSuccess.front()->position());
    EXPECT_EQ(make.successBaskets, 1);
    EXPECT_FALSE(make.missCue);
    StopAllSounds();
    const Outcome miss = Throw(User(), true, false, Targets().m_testFailPos.front()->position());
    EXPECT_EQ(miss.successBaskets + miss.perfectBaskets, 0);
    EXPECT_TRUE(miss.missCue);
}

TEST_F(HoopTest, OnlyAUsersImperfectBallBreaksThePerfectStreak) {
    struct Case {
        const char* name;
        bool byUser;
        bool perfect;
        bool resets;
    };
    const Case cases[] = {
        {"user's make or miss", true, false, true},
        {"user's perfect", true, true, false},
        {"opponent's make or miss", false, false, false},
        {"opponent's perfect", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreakManager& streak = *StreakManager::Instance();
        streak.ResetStreak();
        // The streak is raised above zero first; otherwise a reset could not be told from a streak
        // that was left alone.
        streak.IncreaseStreak();
        Player& thrower = c.byUser ? static_cast<Player&>(User()) : static_cast<Player&>(Opponent());
        // All four balls are prepared as makes, so what breaks the streak here is the missing
        // perfect flag and not a miss.
        HittableObject::ResetStrikeIfBallFail(Prepared(thrower, false, c.perfect));
        EXPECT_EQ(streak.Streak() == 0.0f, c.resets);
    }
}

TEST_F(HoopTest, TheFloorPlaysABounceWhileTheBallHasBouncesLeft) {
    // "Floor" and "FloorArea" are separate objects: the Ground on this one plays the bounces,
    // while the HittableObject on the other ends flights.
    Ground& ground = *Hoop().object().scene().find_object("Floor")->get_component<Ground>();
    for (const int left : {0, 1, 2}) {
        SCOPED_TRACE("bounces left " + std::to_string(left));
        StopAllSounds();
        Ball& ball = Prepared(User(), false, false);
        // Set by hand, so that the row does not depend on how many bounces a throw would grant.
        ball.BounceCountWithSound = left;
        int played = 0;
        // Three contacts are more than the largest allowance. With 2 left, the first two sound and
        // the third is silent; with 0 left, none sounds.
        for (int contact = 0; contact < 3; ++contact) {
            ground.InteractBegin(Machine(), ball);
            for (auto type : {SoundManager::AudioType::BounceSoft, SoundManager::AudioType::BounceMid,
                              SoundManager::AudioType::BounceHeavy}) {
                for (cv::AudioSource* p : Playing(type)) {
                    EXPECT_FLOAT_EQ(p->volume(),
                                    SoundManager::Instance->FindSound(type, false)->Volume * 0.4f);
                }
            }
        }
        // Which of the three bounce clips a contact plays is not fixed here, so their players are
        // added up. No frame has run since the first contact, so its sound still counts.
        for (auto type : {SoundManager::AudioType::BounceSoft, SoundManager::AudioType::BounceMid,
                          SoundManager::AudioType::BounceHeavy})
            played += static_cast<int>(Playing(type).size());
        EXPECT_EQ(played, left);
        // The count stops at zero: a ball that began with 0 has not gone negative after three
        // contacts.
        EXPECT_EQ(ball.BounceCountWithSound, 0);
    }
}

TEST_F(HoopTest, TheHoopShakesInThePhysicsStepAndComesBackToRest) {
    struct Case {
        const char* name;
        cv::Platform platform;
        bool byUser;
        bool taps;
    };
    const Case cases[] = {
        {"user on Android", cv::Platform::Android, true, false},
        {"user on iOS", cv::Platform::IOS, true, true},
        {"opponent on iOS", cv::Platform::IOS, false, false},
    };
    cv::Transform& hoop = Hoop().transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cv::application().platform = c.platform;
        DeviceHaptics::Reset();
        Hoop().ShakeHoop(c.byUser);
        // The taps are requested within the ShakeHoop call itself, so they can be read before any
        // frame has run.
        const int taps = DeviceHaptics::Requested().light;
        if (c.taps) {
            EXPECT_GE(taps, 4);
            EXPECT_LE(taps, 7);
        } else {
            EXPECT_EQ(taps, 0);
        }
        // Physics-step tweens move only when a step runs: a frame too short for one leaves it.
        const glm::quat rest = hoop.local_rotation();
        engine_->frame(0.001);
        EXPECT_EQ(hoop.local_rotation(), rest);
        float largest = 0.0f;
        // The tween's own end stops the loop. The angle is measured from no rotation at all, so
        // the last check also says that the hoop's resting local rotation is the identity.
        while (Hoop().ShakeTween().is_active()) {
            Frame();
            largest = std::max(largest, glm::degrees(glm::angle(hoop.local_rotation())));
        }
        EXPECT_GT(largest, 0.0f);
        EXPECT_LT(largest, 20.0f);
        EXPECT_LT(glm::degrees(glm::angle(hoop.local_rotation())), 0.01f);
    }
}

TEST_F(HoopTest, ABallDroppedOnTheRimShakesTheHoopOncePerThrow) {
    // The rim is a ring of segments: a ball landing on it touches several. Dropped onto the rim's
    // front, sides and back, on iOS (where the shake taps), the throw shakes once: 4 to 7 taps.
    cv::application().platform = cv::Platform::IOS;
    cv::SceneObject* rim = Hoop().object().find("Rim");
    ASSERT_NE(rim, nullptr);
    const glm::vec3 centre = rim->transform().position();
    const float radius = 0.225f + 0.01f;  // the inner radius and half the tube
    // Directions of length one in the horizontal plane, so that multiplying by the radius lands on
    // the middle of the tube. The diagonal uses 0.7071 twice because 0.7071 squared, doubled, is
    // about 1.
    const glm::vec3 outwards[] = {{0.0f, 0.0f, -1.0f},
                                  {1.0f, 0.0f, 0.0f},
                                  {-1.0f, 0.0f, 0.0f},
                                  {0.0f, 0.0f, 1.0f},
                                  {0.7071f, 0.0f, -0.7071f}};
    for (const glm::vec3& out : outwards) {
        SCOPED_TRACE(::testing::Message() << "dropped at (" << out.x << ", " << out.z << ")");
        Frames(120);  // the previous ball gone, the hoop at rest
        // Reset after the wait and not before it, so that late rim contacts of the previous ball
        // are not counted for this one.
        DeviceHaptics::Reset();
        Ball& ball = Prepared(User(), true, false);
        ball.transform().set_position(centre + out * radius + glm::vec3(0.0f, 0.6f, 0.0f));
        // InitBall leaves the body kinematic, so physics has to be switched on afterwards or the
        // ball would hang where it was placed.
        ball.GetBallPhysicController()->SetPhysicActive(true);
        Frames(90);
        EXPECT_TRUE(ball.HasShakenHoop) << "the ball reached the rim";
        // One shake taps 4 to 7 times; two would tap at least 8.
        const int taps = DeviceHaptics::Requested().light;
        EXPECT_GE(taps, 4);
        EXPECT_LE(taps, 7);
        ball.GetBallHoopSubscriber()->DeSubscribeToHoop();
    }
}

TEST_F(HoopTest, TheHoopRegistersWhileEnabled) {
    // The reference is taken before disabling, because Hoop() goes through Machine().Basket, which
    // is null while the hoop is disabled.
    Basket& basket = Hoop();
    basket.set_enabled(false);
    EXPECT_EQ(Machine().Basket, nullptr);
    basket.set_enabled(true);
    EXPECT_EQ(Machine().Basket, &basket);
}

TEST_F(HoopTest, TheNetCatchesOnlyTheBallsRegisteredWithIt) {
    // Dropped straight through the middle of the hoop from above, once with the hoop point working
    // (which registers the ball) and once with it disabled (the Interactor then passes it over).
    cv::Cloth& net = *Hoop().Net();
    for (const bool detectorOn : {true, false}) {
        SCOPED_TRACE(detectorOn ? "registered" : "not registered");
        Detector().SetDisabled(!detectorOn);
        Frames(120);  // the net at rest
        // A copy, since the nodes go on moving while the ball falls and each later frame is
        // measured against these resting places.
        const std::vector<glm::vec3> rest(net.node_positions().begin(), net.node_positions().end());
        const int before = User().PlayerStats()->MatchPoint;
        Ball& ball = Prepared(User(), false, false);
        ball.transform().set_position(glm::vec3(0.06f, 3.6f, 12.0f));
        ball.GetBallPhysicController()->SetPhysicActive(true);
        float moved = 0.0f;
        bool listed = false;
        for (int i = 0; i < 60; ++i) {
            Frame();
            const auto pairs = net.sphere_collider_pairs();
            // Checked in every frame and remembered, because a ball that goes on to end its flight
            // on the floor is taken off the net again before the 60 frames are over.
            listed = listed || std::find(pairs.begin(), pairs.end(), ball.GetBallHoopSubscriber()->Pair()) !=
                                   pairs.end();
            const auto nodes = net.node_positions();
            for (std::size_t k = 0; k < nodes.size(); ++k)
                moved = std::max(moved, glm::length(nodes[k] - rest[k]));
        }
        // The score confirms that the detector, and not just the net, passed the unregistered ball
        // over.
        EXPECT_EQ(User().PlayerStats()->MatchPoint - before,
                  detectorOn ? User().PlayerStats()->PointPerShoot : 0);
        EXPECT_EQ(listed, detectorOn);
        if (detectorOn) {
            EXPECT_GT(moved, 0.01f);
        } else {
            // An unregistered ball falls through the cloth without pushing it, so what is allowed
            // here is slight sway, a fifth of the movement a caught ball must exceed.
            EXPECT_LT(moved, 0.002f);
        }
        ball.GetBallHoopSubscriber()->DeSubscribeToHoop();
    }
}

}  // namespace
}  // namespace ball_test
