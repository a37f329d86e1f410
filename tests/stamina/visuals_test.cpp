// Sweat and redness: the two thresholds, the sweat emission and the skin colour on the private
// copy in slot 1.
#include <ostream>
#include <string>

#include "tests/stamina/stamina_rig.h"

namespace stamina_test {
namespace {

// ---- Thresholds ---------------------------------------------------------------------------------

// Capacity 10, sweat from 0.5 (above 5 s), red from 0.7 (at 7 s or more). Speeds are 0, so the
// steps check the thresholds at exactly the placed exhaustion.
struct ThresholdCase {
    const char* name;
    // The two values are set directly, with no time passing between them, so the state left by the
    // wear step is what the rest step starts from. A row can therefore jump from 9 to 4 and cross
    // both thresholds in a single rest step.
    float riseTo;  // placed, then one wear step
    float restAt;  // placed, then one rest step
    // Expected after the wear step. sweatUp also stands for a playing particle system and exactly
    // one SweatingStarted event.
    bool sweatUp, redUp;
    bool sweatAfterRest, redAfterRest;
    friend void PrintTo(const ThresholdCase& row, std::ostream* os) { *os << row.name; }
};

class ThresholdTest : public StaminaRig, public ::testing::WithParamInterface<ThresholdCase> {};

// The same exhaustion can give different answers by direction: a wear step at exactly 7 turns red
// on, while a rest step at exactly 7 turns it off. Sweat has no such overlap, since exactly 5 is
// off both ways.
TEST_P(ThresholdTest, SweatAndRedSwitchOnRisingAndOffRestingAtTheirThresholds) {
    const ThresholdCase& c = GetParam();
    Build({.tire = 0.0f, .rest = 0.0f});
    int started = 0;
    int ended = 0;
    auto onStart = Sweating().SweatingStarted.listen([&] { ++started; });
    auto onEnd = Sweating().SweatingEnd.listen([&] { ++ended; });

    SetExhaustion(c.riseTo);
    Exhaust().IncreaseExhaustion();
    EXPECT_EQ(Sweating().IsStartSweating(), c.sweatUp);
    EXPECT_EQ(Redness().IsStartBeingRed(), c.redUp);
    EXPECT_EQ(Particle().is_playing(), c.sweatUp);
    Exhaust().IncreaseExhaustion();  // a second step above the threshold starts nothing again
    EXPECT_EQ(started, c.sweatUp ? 1 : 0);

    SetExhaustion(c.restAt);
    Exhaust().DecreaseExhaustion();
    EXPECT_EQ(Sweating().IsStartSweating(), c.sweatAfterRest);
    EXPECT_EQ(Redness().IsStartBeingRed(), c.redAfterRest);
    EXPECT_EQ(Particle().is_playing(), c.sweatAfterRest);
    // The end event is due only when sweating came on and then went off. 5.01 rested at 5.01 is
    // still sweating and gives 0, 5.01 rested at 5 gives 1, and a row that never sweated must not
    // report an end either.
    EXPECT_EQ(ended, c.sweatUp && !c.sweatAfterRest ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Stamina, ThresholdTest,
    ::testing::Values(ThresholdCase{"AtTheSweatThresholdIsNotYetSweating", 5.0f, 5.0f, false, false, false,
                                    false},
                      ThresholdCase{"JustAboveSweats", 5.01f, 5.01f, true, false, true, false},
                      ThresholdCase{"RestBackToTheThresholdStops", 5.01f, 5.0f, true, false, false, false},
                      ThresholdCase{"JustBelowRed", 6.99f, 6.0f, true, false, true, false},
                      ThresholdCase{"AtTheRedThresholdIsRed", 7.0f, 7.01f, true, true, true, true},
                      ThresholdCase{"RestBackToTheRedThresholdClearsIt", 7.5f, 7.0f, true, true, true, false},
                      ThresholdCase{"RestBelowBoth", 9.0f, 4.0f, true, true, false, false}),
    RowName<ThresholdCase>);

class VisualsTest : public StaminaRig {};

TEST_F(VisualsTest, HoldingFromFreshSweatsOncePastHalfAndRestEndsIt) {
    Build();
    int started = 0;
    int ended = 0;
    auto onStart = Sweating().SweatingStarted.listen([&] { ++started; });
    auto onEnd = Sweating().SweatingEnd.listen([&] { ++ended; });
    // Wear runs at 1 per second in the default build, so this ends at 4.9, just short of the
    // threshold of 5.
    Hold(4.9);
    EXPECT_FALSE(Sweating().IsStartSweating());
    // Goes on from 4.9 to 7.9. Many steps are taken above 5 on the way, yet the start event must
    // have come once.
    Hold(3.0);
    EXPECT_TRUE(Sweating().IsStartSweating());
    EXPECT_EQ(started, 1);
    Rest(0.4);  // 7.9 - 2 = 5.9: still tired
    EXPECT_TRUE(Sweating().IsStartSweating());
    Rest(0.3);  // 4.4
    EXPECT_FALSE(Sweating().IsStartSweating());
    EXPECT_EQ(ended, 1);
}

// ---- Sweat emission -----------------------------------------------------------------------------

struct EmissionCase {
    const char* name;
    float exhaustion;
    float rate;  // particles per second
    friend void PrintTo(const EmissionCase& row, std::ostream* os) { *os << row.name; }
};

class EmissionTest : public StaminaRig, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(EmissionTest, RateRisesFromZeroAtTheThresholdToSixtyWhenSpent) {
    Build({.tire = 0.0f});  // threshold 5 of 10
    SetExhaustion(GetParam().exhaustion);
    Exhaust().IncreaseExhaustion();
    ASSERT_TRUE(Sweating().IsStartSweating());
    EXPECT_NEAR(Particle().emission().rate_over_time, GetParam().rate, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Stamina, EmissionTest,
                         ::testing::Values(EmissionCase{"JustPastTheThreshold", 5.05f, 0.6f},
                                           EmissionCase{"Halfway", 7.5f, 30.0f},
                                           EmissionCase{"NearlySpent", 9.9f, 58.8f}),
                         RowName<EmissionCase>);

TEST_F(VisualsTest, RestLowersTheRateWhileStillSweatingAndTheParticlesEmit) {
    Build();
    // 60 x (9 - 5) / 5 = 48. One unit of exhaustion is worth 12 particles per second, so the
    // tolerance of 0.1 allows the held time to be off by less than a hundredth of a second.
    Hold(9.0);  // 48 per second
    EXPECT_NEAR(Particle().emission().rate_over_time, 48.0f, 0.1f);
    // Particles need frames to appear. These frames must leave the exhaustion at 9, because the
    // rest below counts down from there: 9 - 0.4 x 5 = 7.
    Frames(30);
    EXPECT_GT(Particle().particle_count(), 0u) << "a playing sweat system emits";
    Rest(0.4);  // 7: 24 per second
    EXPECT_NEAR(Particle().emission().rate_over_time, 24.0f, 0.1f);
}

TEST_F(VisualsTest, AFreshPlayerDoesNotSweat) {
    Build();
    EXPECT_FALSE(Particle().is_playing());
    Hold(2.0);
    EXPECT_FALSE(Particle().is_playing());
    EXPECT_EQ(Particle().emission().rate_over_time, 0.0f);
}

// ---- Redness ------------------------------------------------------------------------------------

struct RednessCase {
    const char* name;
    float exhaustion;
    float t;  // towards the flushed tone: (exhaustion - 7) / (10 - 7)
    friend void PrintTo(const RednessCase& row, std::ostream* os) { *os << row.name; }
};

class RednessTest : public StaminaRig, public ::testing::WithParamInterface<RednessCase> {};

TEST_P(RednessTest, TheSkinCopyInSlot1TurnsFromItsToneTowardsItsFlush) {
    Build({.tire = 0.0f});
    SetExhaustion(GetParam().exhaustion);
    Exhaust().IncreaseExhaustion();
    // The full flush is taken from the controller itself, so the mix below checks only the blend.
    // The bounds that follow check the flush colour on its own.
    const glm::vec4 flushed = PlayerRednessController::FlushedTone(kSkinTone);
    // Redder than the tone, but still skin: not the pure red that read as a fault.
    EXPECT_GT(flushed.r, kSkinTone.r);
    EXPECT_LT(flushed.g, kSkinTone.g);
    EXPECT_GT(flushed.g, 0.3f);
    EXPECT_GT(flushed.b, 0.2f);
    const glm::vec4 expected = glm::mix(kSkinTone, flushed, GetParam().t);
    const auto copy = Redness().CopySkinMaterial();
    // A copy is required even at exactly 7, where t is 0 and its colour still equals the tone:
    // being red is what brings the copy in, not a visible change. The assert also guards the reads
    // through the pointer below.
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(Mesh().material(PlayerRednessController::SKIN_SLOT), copy) << "the copy sits in slot 1";
    const glm::vec4 got = copy->get_color(PlayerRednessController::BaseColor);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 1e-4f) << "channel " << i;
    // The shared skin, the other renderer and the jersey keep their looks.
    EXPECT_EQ(skin_->get_color("_BaseColor"), kSkinTone);
    // The bench renderer uses the same skin material, so a colour written to the shared one
    // instead of the copy would redden it too.
    EXPECT_EQ(bench_->material(1), skin_);
    EXPECT_EQ(Mesh().material(0)->get_color("_BaseColor"), kJersey);
}

INSTANTIATE_TEST_SUITE_P(Stamina, RednessTest,
                         ::testing::Values(RednessCase{"AtTheThreshold", 7.0f, 0.0f},
                                           RednessCase{"Halfway", 8.5f, 0.5f},
                                           RednessCase{"NearlySpent", 9.97f, 0.99f}),
                         RowName<RednessCase>);

TEST_F(VisualsTest, BelowTheRedThresholdTheSkinIsNotTouched) {
    Build();
    Hold(6.5);
    EXPECT_FALSE(Redness().IsStartBeingRed());
    // Still the shared material itself, not merely an equal colour: no copy may take the slot
    // before red starts.
    EXPECT_EQ(Mesh().material(PlayerRednessController::SKIN_SLOT), skin_);
}

TEST_F(VisualsTest, RestKeepsTheLastColourOnceBelowTheThresholdAndResetRestoresTheTone) {
    Build();
    Hold(9.5);
    // The pointer is kept for the whole test, so the later reads also show that rest and reset
    // work on this same copy.
    const auto copy = Redness().CopySkinMaterial();
    const glm::vec4 deepest = copy->get_color(PlayerRednessController::BaseColor);
    EXPECT_GT(deepest.r, kSkinTone.r);
    EXPECT_LT(deepest.g, kSkinTone.g);
    Rest(1.0);  // 4.5: below the threshold
    EXPECT_FALSE(Redness().IsStartBeingRed());
    const glm::vec4 kept = copy->get_color(PlayerRednessController::BaseColor);
    // The last rest step above the threshold left it close to the tone, and nothing moved it since.
    EXPECT_LT(kept.r - kSkinTone.r, 0.05f);
    EXPECT_LT(kept.r, deepest.r);
    // From 4.5 down to 2. The comparison is exact because resting below the threshold must not
    // write the colour at all; only the reset brings the tone back.
    Rest(0.5);
    EXPECT_EQ(copy->get_color(PlayerRednessController::BaseColor), kept);
    Exhaust().ResetExhaust();
    EXPECT_EQ(copy->get_color(PlayerRednessController::BaseColor), kSkinTone);
}

TEST_F(VisualsTest, APlayerWithoutASkinSlotSaysSoAndNeverReddens) {
    // Capturing has to begin before the player is made, or an error logged during its setup would
    // be missed.
    cv::log::Capture capture;
    engine_->scene().instantiate(cv::Template{
        "Bare", [](cv::SceneObject& root) {
            root.add_component<PlayerStats>().Stamina = 10.0f;
            auto& player = root.add_component<RigPlayer>();
            root.add_component<PlayerExhaustController>();
            root.add_component<PlayerSweatingController>();  // no particle system either
            root.add_component<PlayerRednessController>();
            auto& mesh = root.scene().create_object("Model", &root).add_component<cv::Renderer>();
            // A single material fills slot 0 only, so there is a mesh but no slot 1 to copy a skin
            // from.
            mesh.set_materials({cv::Material::create("Only")});
            player.mesh = &mesh;
        }});
    Frame();
    EXPECT_TRUE(capture.contains("no character mesh with a skin in material slot 1", cv::log::Level::Error));
    auto* exhaust = engine_->scene().find_first<PlayerExhaustController>();
    auto* sweating = engine_->scene().find_first<PlayerSweatingController>();
    // 9 of 10 is past both thresholds, so the missing copy at the end comes from the missing slot
    // and not from too little exhaustion. The step must also get through without a particle system
    // or a skin.
    exhaust->m_exhaustData.CurrentExhaustionTime = 9.0f;
    exhaust->IncreaseExhaustion();
    EXPECT_TRUE(sweating->IsStartSweating()) << "sweating still counts without particles";
    EXPECT_EQ(engine_->scene().find_first<PlayerRednessController>()->CopySkinMaterial(), nullptr);
}

}  // namespace
}  // namespace stamina_test
