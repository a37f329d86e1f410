// Stamina on the authored players: the templates, the user's stamina bar and slow-down hint, the
// training state's rest and bar, and the tired-shot analytics.
#include <ostream>
#include <string>

#include "game/players/PlayerRednessController.h"
#include "game/presentation/AnimatedText.h"
#include "game/presentation/AnimatedTextCanvasController.h"
#include "game/shooting/ShootInputController.h"
#include "platform/core/material.h"
#include "platform/core/particle_system.h"
#include "platform/core/renderer.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "tests/stamina/stamina_game.h"

namespace stamina_test {
namespace {

// Spawns the authored game scene and checks how the real players' exhaustion reaches the bar, the
// hint, the training state and the event log. Start must come first, since the accessors go
// through the state machine it creates. Most tests then place exhaustion with PlaceUser, which
// also runs the frame that applies it; in the intro nothing else moves the value. StartTraining
// leaves the intro with a tap that also shoots, so training tests first let that shot's cost pass
// where it would disturb the numbers.
constexpr float kEps = 1e-3f;

void ExpectColorNear(glm::vec4 got, glm::vec4 expected) {
    // Compares channel by channel so that a failure names the one that is off.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 1e-4f) << "channel " << i;
}

// ---- The authored players ------------------------------------------------------------------------

TEST_F(StaminaGame, BothPlayersCarryStaminaWithItsAuthoredValuesAndAQuietSweat) {
    Start();
    // The casts give both entries the same pointer type, which the braced list needs for its
    // element type to be deduced.
    for (Player* player : {static_cast<Player*>(&User()), static_cast<Player*>(&Opponent())}) {
        SCOPED_TRACE(player->object().name());
        ASSERT_NE(player->PlayerExhaustController(), nullptr);
        ASSERT_NE(player->PlayerSweatingController(), nullptr);
        ASSERT_NE(player->PlayerRednessController(), nullptr);
        const PlayerExhaustData& data = player->PlayerExhaustController()->ExhaustData();
        EXPECT_EQ(data.m_sweatParticleStartTime, 0.6f);
        EXPECT_EQ(data.m_beingRedStartTime, 0.75f);
        EXPECT_EQ(data.m_exhaustAmountPerShoot, 0.03f);
        EXPECT_EQ(data.TireSpeed(), 1.0f);
        // Compared with the player's stats rather than a number, because the capacity is taken
        // from them and not authored on the controller.
        EXPECT_EQ(data.MaxExhaustionTime, player->PlayerStats()->Stamina);
        EXPECT_EQ(data.CurrentExhaustionTime, 0.0f);
        const cv::ParticleSystem* sweat = player->PlayerSweatingController()->m_exhaustParticle;
        ASSERT_NE(sweat, nullptr);
        EXPECT_FALSE(sweat->is_playing());
        // Redness found the skin in slot 1 and copied it.
        cv::Renderer* mesh = player->GetCharacterMesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->material(PlayerRednessController::SKIN_SLOT)->name(), "Skin");
        ASSERT_NE(player->PlayerRednessController()->CopySkinMaterial(), nullptr);
        EXPECT_EQ(player->PlayerRednessController()->StartSkinTone(),
                  mesh->material(PlayerRednessController::SKIN_SLOT)->get_color("_BaseColor"));
    }
}

// Fresh green at full stamina, yellow halfway, red when spent.
struct BarCase {
    const char* name;
    float left;
    glm::vec4 color;
    friend void PrintTo(const BarCase& row, std::ostream* os) { *os << row.name; }
};

class BarColorTest : public StaminaGame, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarColorTest, TheBarFillsWithTheStaminaLeftColouredByHowSpent) {
    Start();
    Bar().SetBar(GetParam().left);
    EXPECT_NEAR(Bar().FillAmount(), GetParam().left, 1e-6f);
    ExpectColorNear(Bar().BarColor(), GetParam().color);
}

// The gradient is read at the spent share, 1 - left. QuarterLeft reads it at 0.75, midway between
// yellow and red: green is (0.85 + 0.2) / 2 = 0.525.
INSTANTIATE_TEST_SUITE_P(Stamina, BarColorTest,
                         ::testing::Values(BarCase{"Fresh", 1.0f, {0.3f, 0.9f, 0.4f, 1.0f}},
                                           BarCase{"Half", 0.5f, {1.0f, 0.85f, 0.2f, 1.0f}},
                                           BarCase{"QuarterLeft", 0.25f, {0.975f, 0.525f, 0.175f, 1.0f}},
                                           BarCase{"Spent", 0.0f, {0.95f, 0.2f, 0.15f, 1.0f}}),
                         RowName<BarCase>);

// ---- The user's stamina bar -----------------------------------------------------------------------

TEST_F(StaminaGame, TheUsersBarFollowsEveryChangeAndKeepsTheLastValueWhenSpent) {
    Start();
    EXPECT_EQ(Bar().FillAmount(), 1.0f);
    EXPECT_EQ(Bar().CanvasAlpha(), 1.0f) << "shown from creation";

    PlaceUser(0.4f * UserCapacity());
    EXPECT_NEAR(Bar().FillAmount(), 0.6f, kEps);
    // The gradient takes the share spent, 0.4, while the fill takes the share left, 0.6. Swapping
    // the two would colour a fresh bar red.
    ExpectColorNear(Bar().BarColor(), Bar().m_staminaGradientColor.evaluate(0.4f));

    PlaceUser(0.98f * UserCapacity());
    EXPECT_NEAR(Bar().FillAmount(), 0.02f, kEps);
    // Past the capacity: no update, the bar shows the last value below it.
    PlaceUser(1.02f * UserCapacity());
    // PlaceUser does not stop at the capacity, so the fraction really is about -0.02 here. The bar
    // must not follow it.
    EXPECT_LT(UserExhaust().GetClampedStamina(), 0.0f);
    EXPECT_NEAR(Bar().FillAmount(), 0.02f, kEps);
}

TEST_F(StaminaGame, TheSlowDownHintShowsWhileTheUserSweats) {
    Start();
    AnimatedText* hint = AnimatedTextCanvasController::Instance()->SlowdownText();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->transform().local_scale().x, 0.0f);

    PlaceUser(0.7f * UserCapacity());  // past the sweat threshold of 0.6
    ASSERT_TRUE(User().PlayerSweatingController()->IsStartSweating());
    Seconds(0.5);
    EXPECT_GT(hint->transform().local_scale().x, 0.5f) << "grown in and pulsing";

    StartTraining();
    Seconds(3.0);  // no finger on the screen: training rests the user below the threshold
    EXPECT_FALSE(User().PlayerSweatingController()->IsStartSweating());
    EXPECT_EQ(hint->transform().local_scale().x, 0.0f);
}

TEST_F(StaminaGame, TheOpponentsSweatShowsNoHint) {
    Start();
    AnimatedText* hint = AnimatedTextCanvasController::Instance()->SlowdownText();
    PlayerExhaustController& exhaust = *Opponent().PlayerExhaustController();
    // Well past the sweat threshold, and applied by the frames that follow, since a zero-length
    // cost still needs a frame to land.
    exhaust.SetExhaustionInstant(0.9f * exhaust.ExhaustData().MaxExhaustionTime, 0.0f);
    Seconds(0.5);
    // Without this, a hint at scale 0 would prove nothing, because the opponent might not be
    // sweating at all.
    ASSERT_TRUE(Opponent().PlayerSweatingController()->IsStartSweating());
    EXPECT_EQ(hint->transform().local_scale().x, 0.0f);
}

// ---- Training -------------------------------------------------------------------------------------

TEST_F(StaminaGame, TrainingShowsTheBarOnEnterAndHidesItOnExit) {
    Start();
    // The bar is visible from creation, so it is hidden first; otherwise the check after entering
    // training would pass without training doing anything.
    Bar().HideBar();
    StartTraining();
    EXPECT_EQ(Bar().CanvasAlpha(), 1.0f);
    // Leaves training without entering another state, so the hidden bar can only come from the
    // exit.
    Machine().SetState(nullptr);
    EXPECT_EQ(Bar().CanvasAlpha(), 0.0f);
}

TEST_F(StaminaGame, TrainingRestsTheUserEveryFrameWithoutAFingerDown) {
    Start();
    PlaceUser(4.0f);
    Seconds(1.0);
    EXPECT_NEAR(UserExhaustion(), 4.0f, kEps) << "the intro rests nobody";
    StartTraining();  // its tap also shoots; its cost overrides rest for 0.3 s
    // Longer than the 0.3 s cost, so the frame measured below contains rest alone.
    Seconds(0.4);
    const float before = UserExhaustion();
    // Rest floors at zero, so a value already there could not show a full frame's drop.
    ASSERT_GT(before, 0.0f);
    Frame();
    EXPECT_NEAR(UserExhaustion(), before - UserExhaust().ExhaustData().RestSpeed() / 60.0f, 1e-4f)
        << "one frame of rest";
    Seconds(5.0);
    EXPECT_EQ(UserExhaustion(), 0.0f);
    EXPECT_EQ(Bar().FillAmount(), 1.0f);
}

TEST_F(StaminaGame, HoldingWithShotInputOnWearsAndHoldingWithItOffRests) {
    Start();
    StartTraining();
    Seconds(2.0);  // the first tap's cost rested away
    ASSERT_EQ(UserExhaustion(), 0.0f);

    finger_->press(kCourtPoint);
    Seconds(2.0);
    // The tolerance equals three frames of wear at 1 per second. Rest running alongside would win
    // at its higher speed and keep the value near zero.
    EXPECT_NEAR(UserExhaustion(), 2.0f, 0.05f) << "charging a shot: wear only, no rest";

    ShootInputController& input = *User().ShootInputController();
    input.DisableShotInput();
    Seconds(0.2);
    // Wear going on would read about 2.2 by now. Falling from 2 to below 1.1 takes a drop of about
    // 0.9 in 0.2 s, which needs rest in nearly every frame.
    EXPECT_LT(UserExhaustion(), 1.1f) << "a finger held while shot input is off still rests";
    finger_->release();
    Frame();
}

// ---- Analytics ------------------------------------------------------------------------------------

TEST_F(StaminaGame, OnlyAShotTakenWhileSweatingIsReportedAsTired) {
    Start();
    StartTraining();  // a fresh shot
    Seconds(1.0);
    // The first tap's shot was taken fresh, so it must not count. This also makes the later count
    // of 1 belong to the second tap alone.
    EXPECT_EQ(CountEvents("shoot_on_exhausted"), 0);

    // Training is already resting the user, so the value is placed far above the 0.6 threshold and
    // the tap follows at once, while the sweat still lasts.
    PlaceUser(0.9f * UserCapacity());
    ASSERT_TRUE(User().PlayerSweatingController()->IsStartSweating());
    Tap();
    EXPECT_EQ(CountEvents("shoot_on_exhausted"), 1);
}

}  // namespace
}  // namespace stamina_test
