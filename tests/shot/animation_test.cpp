// PlayerAnimationController on the authored player animator, in a small scene: the shot and its
// return, the delay by the clip a shot starts from, the transition speed, the plain triggers, the
// gesture loop and the upgrade particles.
#include <functional>

#include "content/templates/PlayerAnimator.h"
#include "platform/core/animator.h"
#include "platform/core/particle_system.h"
#include "tests/shot/shot_fixture.h"

namespace shot_test {
namespace {

using PAC = PlayerAnimationController;

// Each test builds its own player in a bare scene, moves time on with Frame or Seconds and reads
// the outcome from the animator's parameters and current state.
class AnimationTest : public SmallScene {
protected:
    // A player object with the authored animator and its controller, woken and started.
    PAC& Make(bool withAnimator = true) {
        MakeEngine();
        const cv::Template t{"Player", [withAnimator](cv::SceneObject& root) {
                                 // Both branches must leave a PAC on the root, because it is
                                 // fetched from there after instantiation. The template function
                                 // does so itself; the other branch adds a bare one.
                                 if (withAnimator) {
                                     cv::SceneObject& model = root.scene().create_object("Model", &root);
                                     templates::PlayerAnimation(root, model);
                                 } else {
                                     root.add_component<PAC>();
                                 }
                             }};
        PAC& pac = *engine_->scene().instantiate(t).get_component<PAC>();
        Frame();
        return pac;
    }
    // Dereferences the animator unchecked, so use it only on a player made with one.
    static cv::Animator& Anim(const PAC& pac) { return *pac.m_playerAnimator; }
};

TEST_F(AnimationTest, AShotReturnsToIdleOrToTheExhaustedPoseAfterSixTenthsOfASecond) {
    for (const bool idleAfterShoot : {true, false}) {
        SCOPED_TRACE(idleAfterShoot ? "fresh" : "tired");
        PAC& pac = Make();
        // Both return triggers are left set on purpose. If ShootAnim did not clear them, the
        // animator could leave the shot before its own return was due.
        Anim(pac).set_trigger(PAC::Idle);
        Anim(pac).set_trigger(PAC::Exhaust);
        pac.ShootAnim(idleAfterShoot);
        EXPECT_TRUE(Anim(pac).get_bool(PAC::Shoot));
        EXPECT_FALSE(Anim(pac).get_bool(PAC::Idle)) << "stale return triggers are cleared";
        EXPECT_FALSE(Anim(pac).get_bool(PAC::Exhaust));
        Seconds(0.3);
        EXPECT_EQ(pac.GetCurrentAnimationClip(), PAC::BASKET_CLIP);
        // Just short of the 0.6 s return, so the shot must still be playing. The next step ends at
        // 1.05 s, leaving 0.45 s for the blend.
        Seconds(0.25);  // 0.55 s
        EXPECT_EQ(Anim(pac).current_state_name(), "Shoot");
        Seconds(0.5);  // the return, and its blend
        EXPECT_EQ(Anim(pac).current_state_name(), idleAfterShoot ? "Idle" : "Exhausted");
        engine_.reset();
    }
}

TEST_F(AnimationTest, ANewShotOrDisablingCancelsThePendingReturn) {
    PAC& pac = Make();
    pac.ShootAnim(true);
    Seconds(0.4);
    pac.ShootAnim(false);
    // The first return was due at 0.6 s and the second is due at 1.0 s, so at 0.8 s only a return
    // that was not cancelled could have set Idle.
    Seconds(0.4);  // 0.8 s after the first shot, 0.4 s after the second
    EXPECT_FALSE(Anim(pac).get_bool(PAC::Idle)) << "the first shot's return was killed";
    EXPECT_EQ(Anim(pac).current_state_name(), "Shoot");
    Seconds(0.5);
    EXPECT_EQ(Anim(pac).current_state_name(), "Exhausted");

    pac.ShootAnim(true);
    // Only the controller is disabled. The animator runs on into Shoot and stays there, since no
    // return trigger comes.
    pac.set_enabled(false);
    Seconds(1.0);
    EXPECT_FALSE(Anim(pac).get_bool(PAC::Idle));
    EXPECT_EQ(Anim(pac).current_state_name(), "Shoot");
}

TEST_F(AnimationTest, TheDelayDependsOnTheClipTheShotStartsFrom) {
    struct Case {
        const char* state;
        float delay;
    };
    const Case cases[] = {
        {"Idle", PAC::SHOOT_DELAY},
        {"Exhausted", PAC::SHOOT_DELAY},
        {"Gesture3", PAC::SHOOT_DELAY},
        {"ShowMuscle", PAC::SHOOT_DELAY},
        {"Shoot", PAC::SHOOT_DELAY_FROM_BASKET},
    };
    PAC& pac = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // ShootAnim picks the delay from the clip playing when it is called, so the state has to
        // be set first. This also takes the animator out of the previous case's shot.
        Anim(pac).play(c.state, 0.3f);
        pac.ShootAnim(true);
        EXPECT_EQ(pac.GetShootDelay(), c.delay);
        // The answer is the one of the last shot, not of the clip playing now.
        Seconds(0.1);
        EXPECT_EQ(pac.GetShootDelay(), c.delay);
    }
}

TEST_F(AnimationTest, TransitionSpeedIsTwiceTheStaminaFactor) {
    PAC& pac = Make();
    EXPECT_FLOAT_EQ(Anim(pac).get_float(PAC::TransitionSpeed), 2.0f) << "the authored default";
    for (const float m : {1.0f, 0.7f, 0.4f}) {
        pac.SetTransitionSpeed(m);
        // A factor of 0.7 gives 1.4, and 0.4 gives 0.8.
        EXPECT_FLOAT_EQ(Anim(pac).get_float(PAC::TransitionSpeed), 2.0f * m);
    }
    // The states run at it: a spent player's shot plays at 0.4 of its pace.
    pac.SetTransitionSpeed(1.0f);
    Anim(pac).play("Idle");
    Seconds(0.5);
    const float fresh = Anim(pac).current_normalized_time();
    pac.SetTransitionSpeed(0.4f);
    // Idle is played afresh so that both readings cover 0.5 s from the same starting point; their
    // ratio is then the ratio of the speeds.
    Anim(pac).play("Idle");
    Seconds(0.5);
    EXPECT_NEAR(Anim(pac).current_normalized_time(), fresh * 0.4f, 1e-4f);
}

TEST_F(AnimationTest, EachPoseCallSetsItsTrigger) {
    const std::pair<void (PAC::*)(), cv::NameId> calls[] = {
        {&PAC::IdleAnim, PAC::Idle},
        {&PAC::ExhaustAnim, PAC::Exhaust},
        {&PAC::TransitionAnim, PAC::Transition},
        {&PAC::ShowMuscleAnim, PAC::ShowMuscle},
    };
    for (const auto& [call, trigger] : calls) {
        // A new player for each call, as a trigger set by the previous one could still be waiting.
        PAC& pac = Make();
        for (const auto& [other, otherTrigger] : calls) ASSERT_FALSE(Anim(pac).get_bool(otherTrigger));
        (pac.*call)();
        // Read before another frame runs, while the animator has had no chance to consume the
        // trigger. All four are checked, so a call that also set another one's trigger would fail.
        for (const auto& [other, otherTrigger] : calls)
            EXPECT_EQ(Anim(pac).get_bool(otherTrigger), otherTrigger == trigger);
        engine_.reset();
    }
}

TEST_F(AnimationTest, GesturesComeOneFrameEachEveryThreeToSixSecondsUntilStopped) {
    PAC& pac = Make();
    EXPECT_EQ(Anim(pac).get_integer(PAC::GestureIndex), -1);
    pac.SetRandomGestureAnim();
    EXPECT_TRUE(pac.IsGesturing());
    std::vector<double> starts;
    std::vector<int> indices;
    int previous = -1;
    // Has to run once per frame: it notes the time whenever the index is not -1, and previous
    // catches an index that is still there a frame later.
    const auto sample = [&] {
        const int index = Anim(pac).get_integer(PAC::GestureIndex);
        if (index != -1) {
            EXPECT_EQ(previous, -1) << "a gesture index lasts one frame";
            starts.push_back(engine_->clock().time);
            indices.push_back(index);
        }
        previous = index;
    };
    sample();  // the first gesture is set at once
    for (int i = 0; i < 60 * 60; ++i) {
        Frame();
        sample();
    }
    // The loop covers 60 s. Gaps of 6 s, each up to two frames late, fit nine times after the
    // first gesture, making 10; gaps of 3 s fit twenty times, making 21.
    ASSERT_GE(starts.size(), 10u);
    ASSERT_LE(starts.size(), 21u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const double gap = starts[i] - starts[i - 1];
        // The small allowance absorbs rounding in the summed clock. The upper bound adds two
        // frames, because a gesture can only start on a frame.
        EXPECT_GE(gap, 3.0 - 1e-6);
        EXPECT_LE(gap, 6.0 + 2 * kFrameDt);
    }
    for (const int index : indices) {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, PAC::GESTURE_COUNT);
    }
    // Restarting replaces the loop rather than adding one.
    pac.SetRandomGestureAnim();
    ASSERT_NE(Anim(pac).get_integer(PAC::GestureIndex), -1);
    const int shown = Anim(pac).get_integer(PAC::GestureIndex);
    pac.StopRandomGesture();
    EXPECT_FALSE(pac.IsGesturing());
    // Longer than the longest gap of 6 s, so if the first loop were still running beside the
    // second, it would have changed the index by now.
    Seconds(10.0);
    EXPECT_EQ(Anim(pac).get_integer(PAC::GestureIndex), shown) << "stopping keeps the index of that moment";
}

TEST_F(AnimationTest, AnUpgradePlaysTheParticles) {
    PAC& pac = Make();
    ASSERT_FALSE(pac.m_upgradeParticle->is_playing()) << "not on awake";
    pac.PlayUpgrade();
    EXPECT_TRUE(pac.m_upgradeParticle->is_playing());
    // Playing alone is not enough for the count: the particle system needs a frame to emit.
    Frame();
    EXPECT_GT(pac.m_upgradeParticle->particle_count(), 0u);
}

TEST_F(AnimationTest, WithoutAnAnimatorEveryCallIsHarmless) {
    PAC& pac = Make(false);
    pac.ShootAnim(true);
    EXPECT_EQ(pac.GetCurrentAnimationClip(), "");
    // With no clip to go by, the shot gets the ordinary delay, not the one for a shot started from
    // the basket clip.
    EXPECT_EQ(pac.GetShootDelay(), PAC::SHOOT_DELAY);
    pac.SetTransitionSpeed(0.5f);
    pac.IdleAnim();
    pac.ExhaustAnim();
    pac.TransitionAnim();
    pac.ShowMuscleAnim();
    pac.PlayUpgrade();
    pac.SetRandomGestureAnim();
    // Past the longest gap of 6 s, so the gesture loop comes round at least once with no animator
    // to set.
    Seconds(7.0);
    EXPECT_TRUE(pac.IsGesturing());
    pac.StopRandomGesture();
    EXPECT_FALSE(pac.IsGesturing());
}

}  // namespace
}  // namespace shot_test
