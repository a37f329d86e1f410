// ShootEffector: the stamina curves of the meter's speed and the green band's length, and how the
// user's player follows them as exhaustion changes.
#include "platform/core/animator.h"
#include "tests/shot/shot_fixture.h"

namespace shot_test {
namespace {

TEST(ShootEffectorCurves, SpeedAndLengthFallOverTheLastFifthAndTheLastFortyPercent) {
    struct Case {
        float r;  // stamina left
        float speedStart;
        float lengthStart;
        float speed;
        float length;
    };
    const Case cases[] = {
        {1.0f, 0.2f, 0.4f, 1.0f, 1.0f},    // fresh
        {0.4f, 0.2f, 0.4f, 1.0f, 1.0f},    // at the length's start: not below it yet
        {0.3f, 0.2f, 0.4f, 1.0f, 0.775f},  // Lerp(1, 0.1, 0.25)
        {0.2f, 0.2f, 0.4f, 1.0f, 0.55f},
        {0.1f, 0.2f, 0.4f, 0.7f, 0.325f},
        {0.0f, 0.2f, 0.4f, 0.4f, 0.1f},    // spent
        {-0.05f, 0.2f, 0.4f, 0.4f, 0.1f},  // a shot's cost overshot the capacity
        // The start values only gate; the slopes stay where they are.
        {0.1f, 0.05f, 0.05f, 1.0f, 1.0f},
        {0.04f, 0.05f, 0.05f, 0.52f, 0.19f},
        {0.3f, 0.5f, 0.9f, 1.0f, 0.775f},  // a start above the slope changes nothing
        {0.5f, 1.0f, 1.0f, 1.0f, 1.0f},    // below the start, above the slope: the factor clamps to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "r " << c.r << ", starts " << c.speedStart << "/" << c.lengthStart);
        EXPECT_NEAR(ShootEffector::SpeedFor(c.r, c.speedStart), c.speed, 1e-5f);
        EXPECT_NEAR(ShootEffector::LengthFor(c.r, c.lengthStart), c.length, 1e-5f);
    }
}

class ShootEffectorTest : public ShotGameTest {
protected:
    // Stamina left `r` of the capacity, told to the listeners as a change.
    void SetStaminaLeft(float r) {
        Exhaust().m_exhaustData.CurrentExhaustionTime =
            (1.0f - r) * Exhaust().ExhaustData().MaxExhaustionTime;
        Exhaust().OnExhaustionUpdate();
    }
    float GreenScaleY() const { return Meter().m_greenImage->transform().local_scale().y; }
    float AnimatorSpeed() const {
        return User().get_component<PlayerAnimationController>()->m_playerAnimator->get_float(
            PlayerAnimationController::TransitionSpeed);
    }
};

TEST_F(ShootEffectorTest, TheUsersMeterBandAndAnimationFollowEveryExhaustionChange) {
    Start();
    Frame();
    EXPECT_FLOAT_EQ(Effector().StaminaEffectToShootBarSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(Effector().StaminaEffectToShootBarLength(), 1.0f);
    struct Case {
        float r;
        float speed;
        float length;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f}, {0.3f, 1.0f, 0.775f}, {0.1f, 0.7f, 0.325f}, {0.01f, 0.43f, 0.1225f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "r " << c.r);
        SetStaminaLeft(c.r);
        EXPECT_NEAR(Effector().StaminaEffectToShootBarSpeed(), c.speed, 1e-4f);
        EXPECT_NEAR(Effector().StaminaEffectToShootBarLength(), c.length, 1e-4f);
        EXPECT_NEAR(GreenScaleY(), c.length, 1e-4f);
        EXPECT_NEAR(AnimatorSpeed(), 2.0f * c.speed, 1e-4f);
    }

    // Disabled it stops following; enabled again it follows again.
    Effector().set_enabled(false);
    SetStaminaLeft(1.0f);
    EXPECT_NEAR(Effector().StaminaEffectToShootBarSpeed(), 0.43f, 1e-4f);
    EXPECT_NEAR(GreenScaleY(), 0.1225f, 1e-4f);
    Effector().set_enabled(true);
    SetStaminaLeft(0.1f);
    EXPECT_NEAR(Effector().StaminaEffectToShootBarSpeed(), 0.7f, 1e-4f);
    EXPECT_NEAR(GreenScaleY(), 0.325f, 1e-4f);
}

TEST_F(ShootEffectorTest, TheBonusIsReadFromTheRemoteFlagOffByDefault) {
    struct Case {
        const char* value;
        bool bonus;
    };
    const Case cases[] = {{nullptr, false}, {"true", true}, {"TRUE", true}, {"false", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        TearDown();
        SetUp();
        if (c.value) SetRemote(RemoteKey::STAMINA_BONUS_EFFECT, c.value);
        Start();
        EXPECT_EQ(Effector().StaminaBonusEffect(), c.bonus);
    }
}

}  // namespace
}  // namespace shot_test
