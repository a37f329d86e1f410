// The shoot meter: fill and wrap, the band flags as physics-step samples of real triggers, the
// green band's pivot and size, haptic pacing, the perfect effect and the fades.
#include <cmath>

#include "game/services/SoundManager.h"
#include "game/shooting/HeldBall.h"
#include "game/shooting/ShootBarPerfectEffect.h"
#include "game/shooting/ShootMeterFeedbacks.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/layout.h"
#include "platform/ui/raycast.h"
#include "tests/shooting/shooting_fixture.h"

namespace shooting_test {
namespace {

// Adds short ways to reach the green band and the perfect effect to the running game scene. They
// look the objects up on each call instead of keeping pointers, because several tests rebuild the
// scene for each table row with TearDown and SetUp. Tests drive the meter either with a real press
// and frames, or with PlaceMarker, which sets the charge directly and runs no frame. The band
// flags change with physics steps, so a test that moves the marker has to run one before it reads
// them.
class ShootMeterTest : public ShootingTest {
protected:
    // Started, with the meter's first activation done.
    void StartMeter() {
        Start();
        Frame();
    }

    cv::ui::RectTransform& Green() const { return Element("Bar/Green"); }
    ShootBarPerfectEffect& PerfectEffect() const {
        return *MeterObject().find("Feedbacks")->get_component<ShootMeterFeedbacks>()->GetPerfectEffect();
    }
    const cv::ui::Image& EffectImage() const { return *PerfectEffect().m_greenEffectImage; }
};

TEST_F(ShootMeterTest, HoldingFillsStepByStepShowsFullForOneFrameAndWrapsToOneStep) {
    StartMeter();
    Arm();
    finger_->press(kCourtPoint);
    std::vector<float> fills;
    // At about 60 frames a cycle, 130 frames hold two wraps, near frames 60 and 120, and end well
    // before a third.
    for (int i = 0; i < 130; ++i) {
        Frame();
        fills.push_back(Meter().FillAmount());
        const float markerY = Element("Bar/Marker").anchored_position().y;
        ASSERT_NEAR(markerY, ShootBarCanvasController::MARKER_TOP * fills.back(), 1e-6f) << "frame " << i;
    }
    std::vector<int> wraps;  // indices of the frames that started again
    for (std::size_t i = 1; i < fills.size(); ++i) {
        // A full bar is shown for one frame and the next frame starts over, so the step after a
        // full value is checked against a single frame's fill and not against the sum.
        if (fills[i - 1] >= 1.0f) {
            EXPECT_FLOAT_EQ(fills[i], kStep) << "a full bar goes back to one frame's fill";
            wraps.push_back(static_cast<int>(i));
        } else {
            EXPECT_NEAR(fills[i], std::min(1.0f, fills[i - 1] + kStep), 1e-6f) << "frame " << i;
        }
    }
    // Stops here on a wrong count, because the lines below index both wraps.
    ASSERT_EQ(wraps.size(), 2u);
    // About one second a cycle at full stamina: 60 steps reach the top, the full bar shows once.
    const int cycle = wraps[1] - wraps[0];
    // Adding 1/60 as a float sixty times may land just under 1. The bar then needs one more step
    // to be full, so 61 is accepted too.
    EXPECT_GE(cycle, 60);
    EXPECT_LE(cycle, 61);
    EXPECT_FLOAT_EQ(fills[static_cast<std::size_t>(wraps[0]) - 1], 1.0f);
}

TEST_F(ShootMeterTest, BandFlagsAreTheLastPhysicsStepsOverlapOfTheMarker) {
    StartMeter();
    const Span green = InBar("Bar/Green");
    const Span perfect = InBar("Bar/Perfect");
    // The perfect band has to lie strictly inside the green one, or the rows that expect success
    // without perfect would have no place to put the marker.
    ASSERT_LT(green.min, perfect.min);
    ASSERT_LT(perfect.max, green.max);
    // The marker has a height of its own and overlaps a band before its centre gets there. The
    // rows outside the green band therefore stay a whole marker height plus 0.05 away from its
    // edge.
    const float marker = InBar("Bar/Marker").height();

    struct Case {
        const char* where;
        float y;
        bool success;
        bool perfect;
    };
    const Case cases[] = {
        {"below the green band", green.min - marker - 0.05f, false, false},
        {"in the green band below the perfect band", (green.min + perfect.min) * 0.5f, true, false},
        {"on the perfect band", perfect.centre(), true, true},
        {"in the green band above the perfect band", (perfect.max + green.max) * 0.5f, true, false},
        {"above the green band", green.max + marker + 0.05f, false, false},
        {"past the top of the fill", ShootBarCanvasController::MARKER_TOP, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Keeps the flags left by the previous row, to show that moving the marker alone does not
        // change them.
        const bool wasSuccess = Interactor().IsSuccess();
        const bool wasPerfect = Interactor().IsPerfect();
        PlaceMarker(c.y);
        // Until the physics steps, the flags still describe the marker's previous place.
        EXPECT_EQ(Interactor().IsSuccess(), wasSuccess);
        EXPECT_EQ(Interactor().IsPerfect(), wasPerfect);
        PhysicsStep();
        EXPECT_EQ(Interactor().IsSuccess(), c.success);
        EXPECT_EQ(Interactor().IsPerfect(), c.perfect);
        // Staying put, the next step reports the same.
        PhysicsStep();
        EXPECT_EQ(Interactor().IsSuccess(), c.success);
        EXPECT_EQ(Interactor().IsPerfect(), c.perfect);
    }
}

TEST_F(ShootMeterTest, TheReleaseReadsTheFlagsWhereTheHoldLeftTheMarker) {
    struct Case {
        const char* where;
        // A function and not a number, since the bands can only be measured once the row's scene
        // has been spawned.
        std::function<float(const Span& green, const Span& perfect)> target;
        bool success;
        bool perfect;
    };
    const Case cases[] = {
        {"early", [](const Span& g, const Span&) { return g.min * 0.5f; }, false, false},
        {"green", [](const Span& g, const Span& p) { return (g.min + p.min) * 0.5f; }, true, false},
        {"perfect", [](const Span&, const Span& p) { return p.centre(); }, true, true},
        {"late", [](const Span& g, const Span&) { return (g.max + 1.0f) * 0.5f; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Each row needs a fresh scene, as the shot list must hold this row's single shot.
        // TearDown also clears onShot_, so the callback has to be set after it.
        TearDown();
        SetUp();
        Start();
        Arm();
        const float y = c.target(InBar("Bar/Green"), InBar("Bar/Perfect"));
        // Turns a height into a hold time: a charge of 0.5 at 1/60 a frame is 30 frames. Rounding
        // to whole frames moves the marker by at most half a step from the target.
        const int frames = static_cast<int>(std::lround(ChargeFor(y) / kStep));
        // Both start as the opposite of what is expected, so a callback that never runs fails the
        // row.
        bool success = !c.success;
        bool perfect = !c.perfect;
        // The flags are read inside the release step, where the shot is decided. After Shoot
        // returns the rest of that frame has run and they may describe a later sample.
        onShot_ = [&] {
            success = Interactor().IsSuccess();
            perfect = Interactor().IsPerfect();
        };
        Shoot(frames);
        ASSERT_EQ(shots_.size(), 1u);
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(perfect, c.perfect);
    }
}

TEST_F(ShootMeterTest, AResetLeavesTheFlagsUntilTheNextPhysicsStep) {
    StartMeter();
    PlaceMarker(InBar("Bar/Perfect").centre());
    PhysicsStep();
    ASSERT_TRUE(Interactor().IsSuccess() && Interactor().IsPerfect());

    // A wrap resets the fill but not the samples; the marker only moves with the next charge.
    Meter().ResetBar();
    EXPECT_FLOAT_EQ(Meter().FillAmount(), 0.0f);
    EXPECT_TRUE(Interactor().IsSuccess() && Interactor().IsPerfect());
    // One step of charge moves the marker down near the foot, outside both bands, while the flags
    // still hold the sample taken on the perfect band.
    Meter().IncreaseBarAmount(kStep);
    EXPECT_TRUE(Interactor().IsSuccess() && Interactor().IsPerfect()) << "read before the physics steps";
    PhysicsStep();
    EXPECT_FALSE(Interactor().IsSuccess());
    EXPECT_FALSE(Interactor().IsPerfect());

    // Only ResetTriggers clears them by hand.
    PlaceMarker(InBar("Bar/Perfect").centre());
    PhysicsStep();
    // This call takes effect at once, with no physics step, although the marker still stands on
    // the perfect band.
    Interactor().ResetTriggers();
    EXPECT_FALSE(Interactor().IsSuccess() || Interactor().IsPerfect());
}

// Both calls must give the same pivot, (0, 1), whatever their names suggest. Resizing then moves
// only the lower edge, which keeps the top of the band at a fixed charge.
TEST_F(ShootMeterTest, BothPivotCallsHangTheGreenBandFromItsTopEdge) {
    const std::pair<const char*, void (ShootBarCanvasController::*)()> calls[] = {
        {"SetPivotToTop", &ShootBarCanvasController::SetPivotToTop},
        {"SetPivotToCenter", &ShootBarCanvasController::SetPivotToCenter},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        StartMeter();
        // Starts from a different pivot, so the check fails if the call does nothing.
        Green().set_pivot({0.5f, 0.5f});
        (Meter().*call)();
        EXPECT_EQ(Green().pivot(), glm::vec2(0.0f, 1.0f));

        // Measured after the pivot call, so that only the resizing below can account for a change.
        const Span before = InBar("Bar/Green");
        const glm::vec2 anchorMin = Green().anchor_min();
        const glm::vec2 anchorMax = Green().anchor_max();
        Meter().SetBarSuccessPart(before.height() * 0.5f);
        const Span shorter = InBar("Bar/Green");
        EXPECT_NEAR(shorter.max, before.max, 1e-5f) << "the top edge stays";
        EXPECT_NEAR(shorter.height(), before.height() * 0.5f, 1e-5f);
        EXPECT_EQ(Green().anchor_min(), anchorMin) << "anchors kept";
        EXPECT_EQ(Green().anchor_max(), anchorMax);

        // The scale multiplies the height set before: half the height at scale 0.5 is a quarter of
        // the first height.
        Meter().SetSuccessPartScaleY(0.5f);
        const Span scaled = InBar("Bar/Green");
        EXPECT_NEAR(scaled.max, before.max, 1e-5f);
        EXPECT_NEAR(scaled.height(), before.height() * 0.25f, 1e-5f);
    }
}

TEST_F(ShootMeterTest, TheGreenTriggerFollowsTheBandsHeightAndScale) {
    StartMeter();
    const Span full = InBar("Bar/Green");
    const float marker = InBar("Bar/Marker").height();
    // Inside the band's lower half only.
    const float low = full.min + full.height() * 0.25f;
    PlaceMarker(low);
    PhysicsStep();
    ASSERT_TRUE(Interactor().IsSuccess());

    // Tired: the band shrinks from below and the same marker place is outside it.
    Meter().SetSuccessPartScaleY(0.4f);
    // With the top edge fixed, scale 0.4 lifts the lower edge to 0.6 of the old height, while the
    // marker's centre is at 0.25. The check makes sure that the gap exceeds the marker's own
    // height, so no overlap is left.
    ASSERT_GT(InBar("Bar/Green").min, low + marker);
    PhysicsStep();
    EXPECT_FALSE(Interactor().IsSuccess());

    // A taller band reaches it again.
    Meter().SetSuccessPartScaleY(1.0f);
    // One and a half times the height puts the lower edge below its first place, so the marker is
    // covered again without having moved.
    Meter().SetBarSuccessPart(full.height() * 1.5f);
    PhysicsStep();
    EXPECT_TRUE(Interactor().IsSuccess());
    const auto* box = MeterObject().find("Triggers/GreenTrigger")->get_component<cv::BoxCollider>();
    EXPECT_NEAR(box->world_size().y, full.height() * 1.5f, 1e-4f) << "one bar unit is one metre in the rig";
}

// The expected interval goes from the minimum on the band to the start value at distance 1. With
// the defaults, a distance of 0.8 would give 15 * 0.8 = 12 and so a pulse each 13th frame.
TEST_F(ShootMeterTest, PulsesArePacedByTheDistanceToThePerfectBand) {
    struct Case {
        const char* name;
        const char* minFrame;    // TAPTIC_MIN_FRAME, or the default 0
        const char* startFrame;  // TAPTIC_START_FRAME, or the default 15
        bool onPerfect;          // else at the bar's foot
    };
    const Case cases[] = {
        {"defaults on the band: every frame", nullptr, nullptr, true},
        {"defaults at the foot", nullptr, nullptr, false},
        {"limit 2.5 rounds to 2", "2.5", "2.5", false},
        {"limit 3.5 rounds to 4", "3.5", "3.5", true},
        {"far limit 40", "0", "40", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Remote values go in after SetUp and before the scene starts, so that they are in force
        // before the meter reads them.
        if (c.minFrame) SetRemote(RemoteKey::TAPTIC_MIN_FRAME, c.minFrame);
        if (c.startFrame) SetRemote(RemoteKey::TAPTIC_START_FRAME, c.startFrame);
        StartMeter();
        // Pulses are counted from here, so earlier requests do not matter.
        int pulses = Pulses();
        PlaceMarker(c.onPerfect ? InBar("Bar/Perfect").centre() : 0.0f);
        // The marker's distance from the band, in bar units, measured on the canvas.
        const float d = std::abs(InBar("Bar/Perfect").centre() - InBar("Bar/Marker").centre());
        const float end = c.minFrame ? std::stof(c.minFrame) : 0.0f;
        const float start = c.startFrame ? std::stof(c.startFrame) : 15.0f;
        // nearbyint rounds halves to the even number by default: 2.5 becomes 2 and 3.5 becomes 4,
        // giving intervals of 3 and 5. In those rows both limits are equal, so the distance drops
        // out.
        const int every = static_cast<int>(std::nearbyint(end + (start - end) * d)) + 1;

        // PlaceMarker was the first charging frame; each further frame stays there.
        std::vector<int> pulseFrames;
        for (int frame = 1; frame <= 3 * every; ++frame) {
            // A charge of zero counts as a charging frame but leaves the marker in place, so the
            // interval stays constant through the loop.
            if (frame > 1) Meter().IncreaseBarAmount(0.0f);
            if (Pulses() != pulses) pulseFrames.push_back(frame);
            pulses = Pulses();
        }
        EXPECT_EQ(pulseFrames, (std::vector<int>{every, 2 * every, 3 * every}));
        if (c.onPerfect && !c.minFrame) {
            EXPECT_EQ(every, 1);
        }
    }
}

TEST_F(ShootMeterTest, NoChargingPulsesWhenStoppedOrInStartEndMode) {
    struct Case {
        const char* name;
        const char* typeIndex;
        bool stop;
        bool pulses;
    };
    const Case cases[] = {
        {"on hold", "0", false, true},
        {"on hold, stopped", "0", true, false},
        {"start and end", "1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetRemote(RemoteKey::TAPTIC_TYPE_INDEX, c.typeIndex);
        StartMeter();
        Meter().StopTapTic(c.stop);
        EXPECT_EQ(Meter().IsStopTaptic(), c.stop);
        PlaceMarker(InBar("Bar/Perfect").centre());
        // On the perfect band with default limits every charging call would pulse, so silence over
        // these calls cannot be a matter of pacing.
        for (int i = 0; i < 20; ++i) Meter().IncreaseBarAmount(0.0f);
        EXPECT_EQ(Pulses() > 0, c.pulses);
        // Lifting the flag brings the pulses back (in the mode that has them).
        Meter().StopTapTic(false);
        // One call is enough to see a pulse here, because the interval on the band is 1.
        const int before = Pulses();
        Meter().IncreaseBarAmount(0.0f);
        EXPECT_EQ(Pulses() > before, c.typeIndex[0] == '0');
    }
}

// With both limits at 3 the interval is 3 + 1 = 4 wherever the marker is. Three calls are made,
// then PlaceMarker resets the bar and makes the next one. Had the count gone on, that call would
// have been the fourth and would have pulsed.
TEST_F(ShootMeterTest, AResetRestartsThePulseCount) {
    SetRemote(RemoteKey::TAPTIC_MIN_FRAME, "3");
    SetRemote(RemoteKey::TAPTIC_START_FRAME, "3");
    StartMeter();
    const float y = InBar("Bar/Perfect").centre();
    PlaceMarker(y);  // frame 1
    Meter().IncreaseBarAmount(0.0f);
    Meter().IncreaseBarAmount(0.0f);  // frame 3: one short of a pulse
    ASSERT_EQ(Pulses(), 0);
    PlaceMarker(y);  // counting again from 1
    Meter().IncreaseBarAmount(0.0f);
    Meter().IncreaseBarAmount(0.0f);
    EXPECT_EQ(Pulses(), 0);
    Meter().IncreaseBarAmount(0.0f);
    EXPECT_EQ(Pulses(), 1);
}

TEST_F(ShootMeterTest, WhileChargingTheBallRisesInTheHandsAndTheClickRisesInPitch) {
    StartMeter();
    Arm();
    HeldBall* held = cv::Engine::current().scene().find_first<HeldBall>();
    ASSERT_NE(held, nullptr);
    ASSERT_NE(held->Look, nullptr);
    EXPECT_FALSE(held->Look->active_self()) << "no ball in the hands before a press";
    // Gives 0 while no click source exists, so the loop below can take the first value above 0 as
    // the first click's pitch.
    const auto tickPitch = [] {
        cv::AudioSource* tick =
            SoundManager::Instance->FindExistAudioSource(SoundManager::AudioType::ChargeTick);
        return tick ? tick->pitch() : 0.0f;
    };

    finger_->press(kCourtPoint);
    float lastY = -1.0f;
    float firstPitch = 0.0f;
    for (int i = 0; i < 55; ++i) {  // short of a full bar: no wrap
        Frame();
        ASSERT_TRUE(held->Look->active_self()) << "frame " << i;
        const glm::vec3 at = held->Look->transform().local_position();
        // Compared exactly and in the same frame: the ball has to be placed from the fill that
        // this frame produced, not from the one before.
        EXPECT_EQ(at, held->PlaceAt(Meter().FillAmount())) << "frame " << i;
        EXPECT_GT(at.y, lastY) << "frame " << i;
        lastY = at.y;
        if (firstPitch == 0.0f) firstPitch = tickPitch();
    }
    EXPECT_GT(firstPitch, 0.0f) << "the first tenth of the fill clicks";
    EXPECT_GT(tickPitch(), firstPitch) << "later clicks are higher";
    EXPECT_LT(held->PlaceAt(0.0f).y, held->PlaceAt(1.0f).y);

    finger_->release();
    Frame();
    EXPECT_EQ(shots_.size(), 1u);
    EXPECT_FALSE(held->Look->active_self()) << "the thrown ball takes over at the release";
}

TEST_F(ShootMeterTest, AZoneChangeWhileChargingHidesTheMeterAndResizesThePerfectBand) {
    Start();
    ShootZone* zone = ShootZoneManager::Instance()->GetCurrentShootZone();
    ASSERT_NE(zone, nullptr);
    // The meter came with the user's player in the level's first frame.
    const float authored = zone->m_shootBarProperties.m_perfectHeight;
    Arm();
    EXPECT_FLOAT_EQ(Element("Bar/Perfect").transform().local_scale().y, authored)
        << "sized on first activation";

    finger_->press(kCourtPoint);
    Frames(10);
    ASSERT_FLOAT_EQ(Meter().CanvasAlpha(), 1.0f);
    zone->m_shootBarProperties.m_perfectHeight = 1.75f;
    // No frame runs between this call and the checks, so the meter must vanish at once instead of
    // fading, and the band must take its new height within the call. The height is set first for
    // that reason.
    ShootZoneManager::OnZoneChanged();
    EXPECT_FLOAT_EQ(Meter().CanvasAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Element("Bar/Perfect").transform().local_scale().y, 1.75f);

    // Charging goes on unseen until the release.
    const float fill = Meter().FillAmount();
    Frames(3);
    EXPECT_NEAR(Meter().FillAmount(), fill + 3 * kStep, 1e-5f);
    EXPECT_FLOAT_EQ(Meter().CanvasAlpha(), 0.0f);
    finger_->release();
    Frame();
    // The shot still comes out, so hiding the meter does not cancel the press.
    EXPECT_EQ(shots_.size(), 1u);
}

TEST_F(ShootMeterTest, ThePerfectEffectSweepsFromTheChargeAndFadesAfterAMoment) {
    StartMeter();
    PlaceMarker(0.4f);
    const float charge = Meter().FillAmount();
    Meter().ShowPerfectEffect();
    EXPECT_FLOAT_EQ(EffectImage().alpha(), PerfectEffect().m_maxAlphaAmount);
    Frame();
    // After one frame the sweep is already above the charge but not yet full, which shows that it
    // starts from the charge and not from an empty image.
    EXPECT_GT(EffectImage().fill_amount(), charge);
    EXPECT_LT(EffectImage().fill_amount(), 1.0f);

    Frames(10);  // past the 0.15 s sweep, before the fade's 0.2 s delay
    EXPECT_FLOAT_EQ(EffectImage().fill_amount(), 1.0f);
    EXPECT_FLOAT_EQ(EffectImage().alpha(), 1.0f);
    // Frames since the effect was shown: 11 at the checks above, or 0.183 s, then 17 here, or
    // 0.283 s, which is inside the fade. The 120 that follow make 2.283 s, past its end at 2.2 s.
    Frames(6);
    EXPECT_LT(EffectImage().alpha(), 1.0f);
    EXPECT_GT(EffectImage().alpha(), 0.0f);
    Frames(120);  // 0.2 s + 2 s in all
    EXPECT_FLOAT_EQ(EffectImage().alpha(), 0.0f);
    EXPECT_FALSE(PerfectEffect().IsPlaying());

    // A press (reset and show) switches a running effect off at once.
    const std::pair<const char*, void (ShootBarCanvasController::*)()> offs[] = {
        {"ResetBar", &ShootBarCanvasController::ResetBar},
        {"ShowBar", &ShootBarCanvasController::ShowBar},
    };
    for (const auto& [name, off] : offs) {
        SCOPED_TRACE(name);
        Meter().ShowPerfectEffect();
        Frames(3);
        ASSERT_TRUE(PerfectEffect().IsPlaying());
        (Meter().*off)();
        EXPECT_FALSE(PerfectEffect().IsPlaying());
        EXPECT_FLOAT_EQ(EffectImage().alpha(), 0.0f);
        EXPECT_FLOAT_EQ(EffectImage().fill_amount(), 0.0f);
        // A tween that was still alive would write the alpha again in these frames.
        Frames(3);
        EXPECT_FLOAT_EQ(EffectImage().alpha(), 0.0f);
    }
}

TEST_F(ShootMeterTest, HideFadesOverAFifthOfASecondAndShowOrAZoneChangeCutsIn) {
    StartMeter();
    Meter().ShowBar();
    Meter().HideBar();
    Frames(6);  // 0.1 s
    EXPECT_GT(Meter().CanvasAlpha(), 0.0f);
    EXPECT_LT(Meter().CanvasAlpha(), 1.0f);
    // Twelve frames in all make the 0.2 s of the fade.
    Frames(6);
    EXPECT_FLOAT_EQ(Meter().CanvasAlpha(), 0.0f);

    // Showing during a fade stops it.
    Meter().HideBar();
    Frames(3);
    Meter().ShowBar();
    // The fade had about nine frames left when the bar was shown, so 20 frames would have brought
    // the alpha to 0 if it were still running.
    Frames(20);
    EXPECT_FLOAT_EQ(Meter().CanvasAlpha(), 1.0f);

    // Checked without running a frame, as this variant has no fade.
    Meter().HideBarInstant();
    EXPECT_FLOAT_EQ(Meter().CanvasAlpha(), 0.0f);
}

TEST_F(ShootMeterTest, TheMeterAndTheStaminaBarNeverTakeATouch) {
    StartMeter();
    cv::Scene& scene = engine_->scene();
    std::vector<cv::ui::RaycastResult> hits;
    for (const char* name : {"Bar", "Marker", "Fill"}) {
        SCOPED_TRACE(name);
        const auto centre = cv::ui::element_center(scene, name);
        ASSERT_TRUE(centre.has_value());
        cv::ui::raycast(scene, *centre, hits);
        // Other things may lie under the point and be hit. Only objects below the player, which
        // carries the meter and the stamina bar, must be absent from the list.
        for (const auto& hit : hits) {
            EXPECT_FALSE(hit.object->is_descendant_of(*player_)) << hit.object->name();
        }
    }
    // The stamina bar starts full, filling from the left.
    cv::SceneObject* stamina = player_->find(std::string(templates::kStaminaBarCanvas) + "/Bar/Fill");
    ASSERT_NE(stamina, nullptr);
    const auto* fill = stamina->get_component<cv::ui::Image>();
    EXPECT_EQ(fill->type(), cv::ui::Image::Type::Filled);
    EXPECT_EQ(fill->fill_method(), cv::ui::Image::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(fill->fill_amount(), 1.0f);
    EXPECT_NE(cv::ui::canvas_of(*stamina), nullptr);
}

}  // namespace
}  // namespace shooting_test
