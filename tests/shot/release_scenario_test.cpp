// Real releases in training from a fresh store: where the marker stands at release and the shot's
// lucky number decide the ball's flags, where it is thrown, and what the user feels.
#include "tests/shot/shot_fixture.h"

namespace shot_test {
namespace {

// The scene starts afresh for each test, and StartTraining()'s intro hold has already used shot
// number 1, so the first release a test makes is shot 2.
class ReleaseScenarioTest : public ShotGameTest {};

TEST_F(ReleaseScenarioTest, TheMarkerAndTheLuckyNumbersDecideEveryRelease) {
    Start();
    StartTraining();
    ASSERT_TRUE(User().ShootInputController() != nullptr);
    const Span green = Green();
    const Span perfect = PerfectBand();
    // The "green, below the perfect band" place is the midpoint of the two lower edges, so it lies
    // in green alone only while this order holds.
    ASSERT_LT(green.min, perfect.min) << "the authored perfect band lies inside the green band";
    ASSERT_LT(perfect.max, green.max);
    // With an empty list IsLuckyForUser() is false for every number, and no band release would be
    // expected to go in.
    ASSERT_FALSE(UserAccuracy().GetSuccessShotsIndex().empty()) << "the level start drew the lucky numbers";

    enum class Band { Outside, Green, Perfect };
    struct Place {
        const char* name;
        float y;
        Band band;
    };
    // Places with room for the marker's height and for the physics sampling it a frame late (the
    // strip of green above the perfect band is too thin for that).
    const Place places[] = {
        {"below the green band", green.min * 0.5f, Band::Outside},
        {"green, below the perfect band", (green.min + perfect.min) * 0.5f, Band::Green},
        {"perfect", perfect.centre(), Band::Perfect},
        {"above the green band", (green.max + 1.0f) * 0.5f, Band::Outside},
    };
    int greenMakes = 0;
    int greenMisses = 0;
    // Six rounds of four places give 24 shots, twelve of them inside a band.
    for (int round = 0; round < 6; ++round) {
        for (const Place& place : places) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", " << place.name);
            // The number is worked out before the release because the release itself raises
            // ShootIndex. Luck belongs to the number, taken modulo 100, and not to the place of
            // the marker.
            const int shot = UserShot().ShootIndex() + 1;
            const bool lucky = IsLuckyForUser(shot);
            const float attempts = UserStats().ShootCount;
            const HapticCounts felt = ReleaseAt(place.y);
            ASSERT_EQ(UserShot().ShootIndex(), shot);
            ASSERT_TRUE(UserShot().IsShotPending());
            EXPECT_EQ(UserStats().ShootCount, attempts) << "an attempt counts only when the ball leaves";

            Ball* ball = AwaitThrow(UserShot());
            ASSERT_NE(ball, nullptr);
            EXPECT_EQ(UserStats().ShootCount, attempts + 1.0f);

            // Success needs both a band and a lucky number, while the perfect flag needs the
            // marker alone. A perfect release on an unlucky number therefore has IsSuccess false
            // and IsPerfect true, still flies to the perfect point and still gives the success
            // pulse. An unlucky release in plain green goes to a miss point with no pulse.
            const bool makes = place.band != Band::Outside && lucky;
            const bool isPerfect = place.band == Band::Perfect;
            EXPECT_EQ(ball->IsSuccess, makes);
            EXPECT_EQ(ball->IsPerfect, isPerfect);
            const Aim expected = isPerfect ? Aim::Perfect : (makes ? Aim::Make : Aim::Miss);
            EXPECT_EQ(AimOf(*ball), expected) << AimName(AimOf(*ball));
            EXPECT_EQ(felt.success, isPerfect ? 1 : 0);
            EXPECT_EQ(felt.medium, (!isPerfect && makes) ? 1 : 0);
            EXPECT_EQ(felt.light + felt.heavy, 0);
            // Releases outside the bands miss whatever the number, so counting them would hide a
            // run in which luck never mattered.
            if (place.band != Band::Outside) (makes ? greenMakes : greenMisses) += 1;

            Seconds(1.5);  // rest, and let the ball land
        }
    }
    // The default accuracy is neither 0 nor 100: over twelve band releases both outcomes come.
    EXPECT_GT(greenMakes, 0);
    EXPECT_GT(greenMisses, 0);
}

// A tap has no held frame, so no charge of its own moves the marker. The test leaves the marker in
// two different places beforehand and expects a plain miss after both.
TEST_F(ReleaseScenarioTest, ATapReleasedInItsPressFrameMissesEvenAfterAPerfectShot) {
    Start();
    StartTraining();
    // Before each round of taps, the last shot's marker stood on the perfect band (or nowhere).
    for (const bool afterPerfect : {true, false}) {
        SCOPED_TRACE(afterPerfect ? "after a perfect shot" : "after a shot below the bands");
        const HapticCounts last = ReleaseAt(afterPerfect ? PerfectBand().centre() : Green().min * 0.5f);
        ASSERT_EQ(last.success, afterPerfect ? 1 : 0);
        Ball* lastBall = AwaitThrow(UserShot());
        ASSERT_NE(lastBall, nullptr);
        ASSERT_EQ(lastBall->IsPerfect, afterPerfect);
        Seconds(1.5);
        // Only the first tap directly follows the held shot; the others follow a tap, so both
        // successions are covered.
        for (int tap = 0; tap < 10; ++tap) {
            SCOPED_TRACE(::testing::Message() << "tap " << tap);
            const int shot = UserShot().ShootIndex() + 1;
            const HapticCounts before = DeviceHaptics::Requested();
            // No frame may run between press and release, or this would become a short held shot.
            finger_->press(kCourtPoint);
            finger_->release();
            Frame();
            ASSERT_EQ(UserShot().ShootIndex(), shot) << "the tap is a shot";
            EXPECT_EQ(DeviceHaptics::Requested().success, before.success);
            Ball* ball = AwaitThrow(UserShot());
            ASSERT_NE(ball, nullptr);
            EXPECT_FALSE(ball->IsPerfect) << "judged from the last charge's marker";
            EXPECT_FALSE(ball->IsSuccess);
            EXPECT_EQ(AimOf(*ball), Aim::Miss) << AimName(AimOf(*ball));
            Seconds(1.5);
        }
    }
    // A held shot after the taps is judged from its own marker again.
    ReleaseAt(PerfectBand().centre());
    Ball* ball = AwaitThrow(UserShot());
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->IsPerfect);
}

// Fill and wear both advance by frame time: 30 frames of 1/60 s give 0.5 of fill and 0.5 s of
// wear.
TEST_F(ReleaseScenarioTest, AHeldPressFillsAtTheStaminaSpeedAndWearsStamina) {
    Start();
    StartTraining();
    const float fresh = Exhaust().GetClampedStamina();
    ASSERT_FLOAT_EQ(Effector().StaminaEffectToShootBarSpeed(), 1.0f);

    finger_->press(kCourtPoint);
    Frames(30);
    EXPECT_NEAR(Meter().FillAmount(), 30 * kStep, 1e-4f) << "one unit a second at full stamina";
    const float held = Exhaust().GetClampedStamina();
    const float capacity = UserStats().Stamina;
    // GetClampedStamina() is a fraction, so the difference is multiplied by the capacity to turn
    // it back into seconds.
    EXPECT_NEAR((fresh - held) * capacity, 30 * kStep, 1e-3f) << "one second of wear a second";

    // Worn down to a tenth of stamina: the meter runs at Lerp(1, 0.4, 0.5) = 0.7.
    finger_->release();
    Frame();
    Seconds(3.0);  // the shot's cost has run and rest brought stamina back
    // 0.9 of the capacity used leaves 0.1, halfway down the speed slope that starts at 0.2.
    // Writing the field tells nobody; the call after it makes the effector follow.
    Exhaust().m_exhaustData.CurrentExhaustionTime = capacity * 0.9f;
    Exhaust().OnExhaustionUpdate();
    ASSERT_NEAR(Effector().StaminaEffectToShootBarSpeed(), 0.7f, 1e-5f);
    finger_->press(kCourtPoint);
    // One frame at 0.7 fills 0.7 / 60, about 0.0117. The tight tolerance holds only if the fill
    // uses the speed from before this frame's wear.
    Frame();
    EXPECT_NEAR(Meter().FillAmount(), kStep * 0.7f, 1e-6f) << "the press frame's own step is slowed";
    EXPECT_LT(Effector().StaminaEffectToShootBarSpeed(), 0.7f) << "and its wear slows the next one";
    finger_->release();
    Frame();
}

TEST_F(ReleaseScenarioTest, AReleaseCostsTheShotsStaminaAndTheBonusCancelsItOnlyForATiredPerfectShot) {
    struct Case {
        const char* name;
        bool bonus;
        bool perfect;
        bool tired;
        bool costs;
    };
    const Case cases[] = {
        {"no bonus", false, true, true, true},
        {"bonus, perfect, tired", true, true, true, false},
        {"bonus, perfect, fresh", true, true, false, true},
        {"bonus, not perfect, tired", true, false, true, true},
    };
    // Each case rebuilds the whole game, so that the remote value is set before Start() and no
    // exhaustion carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.bonus) SetRemote(RemoteKey::STAMINA_BONUS_EFFECT, "true");
        Start();
        StartTraining();
        ASSERT_EQ(Effector().StaminaBonusEffect(), c.bonus);
        const float capacity = UserStats().Stamina;
        // Just past the sweat threshold when tired, well below it when fresh.
        const float sweatAt = Exhaust().ExhaustData().SweatParticleStartTime();
        // The 0.85 cap leaves at least 0.15 of the stamina, so the meter still runs at 0.85 of its
        // speed or better before the hold.
        Exhaust().m_exhaustData.CurrentExhaustionTime =
            c.tired ? std::min(capacity * 0.85f, sweatAt + 0.5f) : 0.0f;
        Exhaust().SetPlayerExhaustState();

        // Measured after the exhaustion is set, since the green band's length depends on the
        // stamina left.
        const Span green = Green();
        const Span perfect = PerfectBand();
        const float y = c.perfect ? perfect.centre() : (green.min + perfect.min) * 0.5f;
        finger_->press(kCourtPoint);
        // Fill needed, divided by fill per frame: 0.5 at full speed is 30 frames, and at 0.85 it
        // is 35. ReleaseAt() would not do here, because the exhaustion has to be read between the
        // hold and the release frame.
        const int frames = static_cast<int>(std::lround(y / ShootBarCanvasController::MARKER_TOP / kStep /
                                                        Effector().StaminaEffectToShootBarSpeed()));
        Frames(frames);
        // Checked after the hold because holding wears stamina too, and a fresh player must not
        // have crossed the threshold meanwhile.
        ASSERT_EQ(User().PlayerSweatingController()->IsStartSweating(), c.tired);
        const float beforeRelease = Exhaust().ExhaustData().CurrentExhaustionTime;
        finger_->release();
        // The most exhaustion reached while the shot's cost (0.3 s) could run.
        float most = Exhaust().ExhaustData().CurrentExhaustionTime;
        // 24 frames are 0.4 s, enough for the 0.3 s cost. The peak is kept because rest lowers
        // exhaustion again, and the final value could hide the cost.
        for (int i = 0; i < 24; ++i) {
            Frame();
            most = std::max(most, Exhaust().ExhaustData().CurrentExhaustionTime);
        }
        const float cost = most - beforeRelease;
        if (c.costs) {
            EXPECT_GT(cost, 0.5f * Exhaust().ExhaustData().ExhaustAmountPerShoot());
        } else {
            // The peak starts at the value before the release, so cost is never negative; this
            // passes only if exhaustion never rose above that value.
            EXPECT_LE(cost, 0.0f) << "the cost tween was killed in the release frame";
        }
    }
}

TEST_F(ReleaseScenarioTest, ATiredShotIsReportedAndEndsInTheExhaustedPose) {
    Start();
    StartTraining();
    auto& animation = *User().get_component<PlayerAnimationController>();
    const auto& sweat = *User().PlayerSweatingController();

    // Fresh: no event, and back to idle after the shot.
    ReleaseAt(PerfectBand().centre());
    Seconds(1.2);
    EXPECT_EQ(animation.m_playerAnimator->current_state_name(), "Idle");
    Seconds(1.0);

    const float capacity = UserStats().Stamina;
    // SetPlayerExhaustState() has to follow this write: the assert below expects sweating before
    // any frame has run.
    Exhaust().m_exhaustData.CurrentExhaustionTime =
        std::min(capacity * 0.85f, Exhaust().ExhaustData().SweatParticleStartTime() + 1.0f);
    Exhaust().SetPlayerExhaustState();
    ASSERT_TRUE(sweat.IsStartSweating());
    // Reads the event log again on every call, so each count includes what was logged up to that
    // moment.
    const auto countOf = [this](const std::string& name) {
        const auto names = EventNames();
        return std::count(names.begin(), names.end(), name);
    };
    EXPECT_EQ(countOf("shoot_on_exhausted"), 0);
    finger_->press(kCourtPoint);
    Frames(5);
    finger_->release();
    Frame();
    // The event is due in the release frame itself, ahead of the delayed throw.
    EXPECT_EQ(countOf("shoot_on_exhausted"), 1);
    Seconds(1.2);
    // The wait is the same 1.2 s as after the fresh shot, so only the exhaustion accounts for the
    // different pose.
    EXPECT_EQ(animation.m_playerAnimator->current_state_name(), "Exhausted");
}

}  // namespace
}  // namespace shot_test
