// ShootController::Shoot on the real players: the animation's delay before the throw, the pending
// throw's life, where the opponent's balls go, and the user's haptics for releases the authored
// meter cannot give.
#include <algorithm>
#include <cmath>

#include "game/services/TapticBrask.h"
#include "platform/core/animator.h"
#include "platform/core/animator_controller.h"
#include "tests/shot/shot_fixture.h"

namespace shot_test {
namespace {

// Most tests here call Shoot() directly instead of using the finger, so the delay counts from a
// known frame and no marker has to be placed.
class ShootControllerTest : public ShotGameTest {
protected:
    // Frames until `shot`'s pending throw has run; -1 if it has not within a second.
    int FramesUntilThrown(ShootController& shot) {
        // The frame runs before the check, so the result is at least 1, and a throw that runs in
        // the twelfth frame gives 12.
        for (int i = 1; i <= 60; ++i) {
            Frame();
            if (!shot.IsShotPending()) return i;
        }
        return -1;
    }
};

TEST_F(ShootControllerTest, EveryPlayerCarriesTheShotParts) {
    Start();
    for (Player* player : {static_cast<Player*>(&User()), static_cast<Player*>(&Opponent())}) {
        SCOPED_TRACE(player->object().name());
        auto* animation = player->get_component<PlayerAnimationController>();
        ASSERT_NE(animation, nullptr);
        ASSERT_NE(animation->m_playerAnimator, nullptr);
        ASSERT_NE(animation->m_upgradeParticle, nullptr);
        const cv::AnimatorController* controller = animation->m_playerAnimator->controller();
        ASSERT_NE(controller, nullptr);
        // The shorter shot delay is tied to this clip by name, so a state of the controller has to
        // play it.
        const bool hasBasket =
            std::any_of(controller->states.begin(), controller->states.end(),
                        [](const auto& s) { return s.clip == PlayerAnimationController::BASKET_CLIP; });
        EXPECT_TRUE(hasBasket);
        for (const char* parameter :
             {"Shoot", "Exhaust", "Idle", "GestureIndex", "ShowMuscle", "Transition", "TransitionSpeed"})
            EXPECT_TRUE(animation->m_playerAnimator->has_parameter(parameter)) << parameter;
        EXPECT_NE(player->ShootController()->m_copyBall, nullptr);
        EXPECT_NE(player->get_component<ShootAccuracyController>(), nullptr);
    }
    EXPECT_NE(User().get_component<UserAccuracyController>(), nullptr);
    EXPECT_NE(Opponent().get_component<OpponentAccuracyController>(), nullptr);
    EXPECT_EQ(Opponent().get_component<ShootEffector>(), nullptr) << "the user's only";
    EXPECT_FLOAT_EQ(Effector().m_exhaustEffectToShootBarSpeedStartTime, 0.2f);
    EXPECT_FLOAT_EQ(Effector().m_exhaustEffectToShootBarLengthStartTime, 0.4f);
}

TEST_F(ShootControllerTest, AShotRightAfterAShotLeavesTheHandSooner) {
    Start();
    StartTraining();
    auto& animation = *User().get_component<PlayerAnimationController>();
    ASSERT_EQ(animation.GetCurrentAnimationClip(), "Idle");

    struct Step {
        const char* name;
        // Counted from the previous throw, not from the previous Shoot(). The second shot thus
        // comes 12 + 18 = 30 frames after the first one, with the shot clip still playing.
        int restFrames;  // before the shot
        const char* clipBefore;
        float delay;
        // A throw can only run on a whole frame: 0.16 s is 9.6 frames, so it leaves in the tenth.
        int framesToThrow;  // at 60 frames a second
    };
    // 0.2 s (the float just below it) is 12 frames; 0.16 s is 10.
    const Step steps[] = {
        {"from idle", 0, "Idle", PlayerAnimationController::SHOOT_DELAY, 12},
        {"while the shot clip plays", 18, PlayerAnimationController::BASKET_CLIP,
         PlayerAnimationController::SHOOT_DELAY_FROM_BASKET, 10},
        {"back in idle", 120, "Idle", PlayerAnimationController::SHOOT_DELAY, 12},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Frames(s.restFrames);
        ASSERT_EQ(animation.GetCurrentAnimationClip(), s.clipBefore);
        UserShot().Shoot(Machine());
        EXPECT_EQ(animation.GetShootDelay(), s.delay);
        EXPECT_EQ(FramesUntilThrown(UserShot()), s.framesToThrow);
    }
    float below = 0.2f;
    // 0.2f is slightly more than 0.2 and its lower neighbour slightly less, so twelve frames of
    // 1/60 s can reach the delay without a thirteenth.
    below = std::nextafter(below, 0.0f);
    EXPECT_EQ(PlayerAnimationController::SHOOT_DELAY, below);
}

// The shot number rises in Shoot(), the attempt count only when the ball leaves. A throw killed
// between the two uses up a number without an attempt: the index goes from 1 to 2, and the next
// shot is 3.
TEST_F(ShootControllerTest, DisablingTheControllerKillsThePendingThrowButNotTheShotNumber) {
    Start();
    StartTraining();
    // The intro's hold was the first shot.
    Ball* before = UserShot().LastThrownBall();
    const int shots = UserShot().ShootIndex();
    const float attempts = UserStats().ShootCount;
    UserShot().Shoot(Machine());
    // Three frames are well inside the delay, so the throw is still waiting when the controller is
    // disabled.
    Frames(3);
    ASSERT_TRUE(UserShot().IsShotPending());
    UserShot().set_enabled(false);
    EXPECT_FALSE(UserShot().IsShotPending());
    // Half a second outlasts either delay, so a throw that had survived would show by now.
    Seconds(0.5);
    EXPECT_EQ(UserShot().LastThrownBall(), before) << "no ball";
    EXPECT_EQ(UserStats().ShootCount, attempts) << "no attempt";
    EXPECT_EQ(UserShot().ShootIndex(), shots + 1);

    UserShot().set_enabled(true);
    UserShot().Shoot(Machine());
    Ball* next = AwaitThrow(UserShot());
    EXPECT_NE(next, nullptr);
    // AwaitThrow() returns the last thrown ball even when nothing was pending, so a non-null
    // result alone would not prove a new throw.
    EXPECT_NE(next, before);
    EXPECT_EQ(UserShot().ShootIndex(), shots + 2);
    EXPECT_EQ(UserStats().ShootCount, attempts + 1.0f);
}

TEST_F(ShootControllerTest, TwoShotsWithinTheDelayBothThrow) {
    Start();
    StartTraining();
    const int shots = UserShot().ShootIndex();
    const float attempts = UserStats().ShootCount;
    Ball* before = UserShot().LastThrownBall();
    UserShot().Shoot(Machine());
    // Four frames are shorter than both delays, so the second shot starts while the first is
    // pending.
    Frames(4);
    UserShot().Shoot(Machine());
    std::vector<Ball*> thrown;
    // Polled every frame because LastThrownBall() keeps only the latest ball. The first throw is
    // due at frame 12 and the second at 14 or 16, counted from the first shot, so each is seen.
    for (int i = 0; i < 30; ++i) {
        Frame();
        Ball* last = UserShot().LastThrownBall();
        if (last && last != before && (thrown.empty() || thrown.back() != last)) thrown.push_back(last);
    }
    ASSERT_EQ(thrown.size(), 2u);
    EXPECT_NE(thrown[0], thrown[1]);
    EXPECT_TRUE(thrown[0]->IsActive && thrown[1]->IsActive) << "both in flight";
    EXPECT_EQ(UserStats().ShootCount, attempts + 2.0f);
    EXPECT_EQ(UserShot().ShootIndex(), shots + 2);
}

TEST_F(ShootControllerTest, TheOpponentsMissesFlyToTheMissPointsUnlessPerfect) {
    Start();
    StartTraining();
    // Accuracy 0 is set before the list is redrawn, so no number is lucky and perfect is the only
    // flag that can vary.
    Opponent().PlayerStats()->ShootAccuracy = 0;
    OpponentAccuracy().UpdateSuccessList();
    const HapticCounts felt = DeviceHaptics::Requested();
    int perfect = 0;
    int plain = 0;
    // At one perfect shot in three, drawn independently, 25 shots without a single one have a
    // chance of about 1 in 25,000.
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        OpponentShot().Shoot(Machine());
        Ball* ball = AwaitThrow(OpponentShot());
        ASSERT_NE(ball, nullptr);
        EXPECT_FALSE(ball->IsSuccess);
        EXPECT_EQ(AimOf(*ball), ball->IsPerfect ? Aim::Perfect : Aim::Miss) << AimName(AimOf(*ball));
        (ball->IsPerfect ? perfect : plain) += 1;
        Frames(10);
    }
    EXPECT_GT(perfect, 0) << "about one in three";
    EXPECT_GT(plain, 0);
    // The counts are running totals, so equality covers all 25 shots at once.
    EXPECT_EQ(DeviceHaptics::Requested(), felt) << "the opponent's shots are not felt";
    EXPECT_EQ(OpponentShot().ShootIndex(), 25);
    EXPECT_EQ(UserShot().ShootIndex(), 1) << "each player numbers its own shots (the intro's hold)";
}

TEST_F(ShootControllerTest, APerfectReleaseOutsideTheGreenBandMissesPerfectlyAndIsFelt) {
    Start();
    StartTraining();
    // A band this short hangs above the perfect band: the perfect band is no longer inside it.
    Meter().SetBarSuccessPart(0.02f);
    ASSERT_GT(Green().min, PerfectBand().max);
    // Three steps in this order: raise the accuracy, remove the config so that the top accuracy is
    // 100, then redraw the list from both.
    UserStats().ShootAccuracy = 100;
    DropUpgradeConfig();
    UserAccuracy().UpdateSuccessList();  // every number lucky: only the band can make it miss

    struct Case {
        const char* where;
        float y;
        bool perfect;
    };
    // The places are read after the green band was shortened. Both lie below it, so neither may
    // succeed, though every number is lucky.
    const Case cases[] = {
        {"perfect band only", PerfectBand().centre(), true},
        {"below both bands", PerfectBand().min * 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const HapticCounts felt = ReleaseAt(c.y);
        Ball* ball = AwaitThrow(UserShot());
        ASSERT_NE(ball, nullptr);
        EXPECT_FALSE(ball->IsSuccess);
        EXPECT_EQ(ball->IsPerfect, c.perfect);
        EXPECT_EQ(AimOf(*ball), c.perfect ? Aim::Perfect : Aim::Miss) << AimName(AimOf(*ball));
        EXPECT_EQ(felt.success, c.perfect ? 1 : 0);
        // Total equal to success allows 1 and 1 for the perfect release, 0 and 0 for the other; a
        // light, medium or heavy pulse would break it.
        EXPECT_EQ(felt.Total(), felt.success) << "no other pulse";
        Seconds(1.5);
    }
}

TEST_F(ShootControllerTest, TheShotsHapticsGoStraightToThePluginAndItsSwitch) {
    Start();
    StartTraining();
    UserStats().ShootAccuracy = 100;
    DropUpgradeConfig();
    UserAccuracy().UpdateSuccessList();
    // The facade's own switch does not silence them; the plugin's does.
    TapticBrask::SetEnabled(false);
    // ReleaseAt() reports requested pulses, so this shows the request was made with the facade
    // switched off.
    EXPECT_EQ(ReleaseAt(PerfectBand().centre()).success, 1);
    TapticBrask::SetEnabled(true);
    Seconds(1.5);

    DeviceHaptics::SetTapticOn(false);
    // Requested and produced pulses are counted apart. With the plugin off the request count still
    // rises by one, while the produced count must stay at this snapshot.
    const HapticCounts produced = DeviceHaptics::Produced();
    EXPECT_EQ(ReleaseAt(PerfectBand().centre()).success, 1);
    EXPECT_EQ(DeviceHaptics::Produced().success, produced.success) << "the plugin's switch silences it";
}

}  // namespace
}  // namespace shot_test
