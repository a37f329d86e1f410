// Play state of players on a silent device: what plays, for how long, and what stops it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio_fixture.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace {

using audio_test::AudioTest;
using audio_test::kFrameDt;
using audio_test::tone;

// Checks the play state of audio players when no sound is rendered, so positions and endings come
// from the frame times given to the engine. Tests create a player through the fixture, start it,
// step frames and compare time() and is_playing() with figures worked out by hand. A clip ends on
// the first frame that brings its position to its length, which is length / pitch / frame time
// rounded up. Further tests cover pausing, muting, activation, bad settings and the device's list
// of players. The last one runs an engine with no audio device at all.
class SilentPlayer : public AudioTest {};

// length is seconds of clip at pitch 1 and dt is the frame time. frames is length / pitch / dt
// rounded up, using the clamped pitch: 0.5 / 0.8 / (1/30) = 18.75 gives 19.
struct EndCase {
    double length;
    float pitch;
    double dt;
    int frames;  // the frame after which the player has stopped
};

class SilentPlayerEnd : public SilentPlayer, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SilentPlayerEnd, StopsByItselfAfterLengthOverPitch) {
    const EndCase c = GetParam();
    auto& p = player(tone(c.length));
    p.set_pitch(c.pitch);
    p.play();
    ASSERT_TRUE(p.is_playing());
    // Stops one frame short of the expected end. When frames is 1 this runs nothing, and the
    // player is checked at position 0.
    run_frames(c.frames - 1, c.dt);
    EXPECT_TRUE(p.is_playing()) << "stopped early";
    // Uses the player's pitch and not the case's, since set_pitch() may have clamped it: a request
    // of 5 is held at 3.
    EXPECT_NEAR(p.time(), (c.frames - 1) * c.dt * p.pitch(), 1e-4);
    engine().frame(c.dt);
    EXPECT_FALSE(p.is_playing());
    // Ending by itself rewinds, just as stop() does.
    EXPECT_EQ(p.time(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SilentPlayerEnd,
                         ::testing::Values(EndCase{0.2, 1.3f, kFrameDt, 10},     // 0.154 s: 9.2 frames
                                           EndCase{0.19, 1.0f, 1.0 / 50.0, 10},  // 9.5 frames of 1/50 s
                                           EndCase{0.5, 0.8f, 1.0 / 30.0, 19},   // 0.625 s
                                           EndCase{1.0, 2.2f, kFrameDt, 28},     // 0.4545 s
                                           EndCase{0.35, 5.0f, kFrameDt, 7},  // pitch clamped to 3: 0.1167 s
                                           EndCase{0.05, 0.5f, 0.25,
                                                   1}));  // a long frame ends a short clip at once

TEST_F(SilentPlayer, PlaysInRealTimeWhateverTheTimeScale) {
    auto& p = player(tone(0.2));
    p.set_pitch(1.3f);
    // A scale of 0 freezes scaled time, yet the clip must still end after 0.2 / 1.3 = 0.154 s, on
    // the 10th frame.
    cv::Time::set_time_scale(0.0f);
    p.play();
    EXPECT_EQ(frames_until_stopped(p, 60), 10);
    // The scale is static state and outlives this test's engine, so it is put back for the tests
    // that follow.
    cv::Time::set_time_scale(1.0f);
}

TEST_F(SilentPlayer, PitchChangedWhilePlayingAppliesFromThatFrame) {
    auto& p = player(tone(1.0));
    p.play();
    run_frames(30);  // 0.5 s at pitch 1
    p.set_pitch(1.7f);
    run_frames(10);  // + 0.2833 s of clip
    // The position is the sum of both stretches, each at its own pitch: 10 frames at 1.7 add 17/60
    // s. Applying the new pitch to the whole elapsed time would give 1.133 s, past the clip's end.
    EXPECT_NEAR(p.time(), 0.5 + 17.0 / 60.0, 1e-4);
    EXPECT_EQ(frames_until_stopped(p, 60), 8);  // the last 0.2167 s of clip: 7.6 frames
}

TEST_F(SilentPlayer, LoopingKeepsPlayingAndWrapsItsPosition) {
    auto& p = player(tone(0.27));
    p.set_loop(true);
    p.play();
    run_frames(100);  // 1.667 s: 6.2 times round
    EXPECT_TRUE(p.is_playing());
    // 1.667 s less six passes of 0.27 s leaves about 0.047 s.
    EXPECT_NEAR(p.time(), std::fmod(100 * kFrameDt, 0.27), 1e-4);
    // Turning the loop off lets the current pass end.
    p.set_loop(false);
    const double left = 0.27 - p.time();
    // About 0.223 s of the pass remain, 13.4 frames, so the player stops on the 14th.
    EXPECT_EQ(frames_until_stopped(p, 60), static_cast<int>(std::ceil(left / kFrameDt)));
}

TEST_F(SilentPlayer, PauseHoldsThePositionAndUnpauseGoesOn) {
    auto& p = player(tone(0.49));
    p.play();
    run_frames(6);
    p.pause();
    EXPECT_FALSE(p.is_playing());
    EXPECT_TRUE(p.is_paused());
    const double held = p.time();
    EXPECT_NEAR(held, 0.1, 1e-4);
    run_frames(120);
    // Exact equality: a paused position must not drift at all, even over two seconds of frames.
    EXPECT_EQ(p.time(), held);
    EXPECT_TRUE(p.is_paused());
    p.unpause();
    EXPECT_TRUE(p.is_playing());
    // The whole clip takes 29.4 frames, so 30; six were played before the pause and none of the
    // 120 paused ones count.
    EXPECT_EQ(frames_until_stopped(p, 60), 24);  // the other 0.39 s
}

TEST_F(SilentPlayer, StopRewindsAndPlayStartsAgainFromTheBeginning) {
    auto& p = player(tone(0.49));
    p.play();
    run_frames(10);
    p.stop();
    EXPECT_FALSE(p.is_playing());
    EXPECT_FALSE(p.is_paused());
    EXPECT_EQ(p.time(), 0.0);
    // Frames run while stopped must not advance the position.
    run_frames(5);
    EXPECT_EQ(p.time(), 0.0);
    p.play();
    // The full 30 frames are needed again; going on from the old position would end the clip after
    // 20.
    EXPECT_EQ(frames_until_stopped(p, 60), 30);
}

TEST_F(SilentPlayer, PlayWhilePlayingOrPausedRestarts) {
    auto& p = player(tone(0.49));
    p.play();
    run_frames(20);
    p.play();
    // play() on a playing clip rewinds at once, before another frame runs.
    EXPECT_EQ(p.time(), 0.0);
    run_frames(10);
    p.pause();
    // play() from pause is a restart and not an unpause, so the position drops to 0 and the paused
    // state is left behind.
    p.play();
    EXPECT_TRUE(p.is_playing());
    EXPECT_EQ(p.time(), 0.0);
    EXPECT_EQ(frames_until_stopped(p, 60), 30);
}

TEST_F(SilentPlayer, PauseAndUnpauseOutOfTurnChangeNothing) {
    auto& p = player(tone(0.1));
    p.pause();  // stopped: stays stopped
    EXPECT_FALSE(p.is_paused());
    p.play();
    // The clip lasts 6 frames, so the pause and unpause that follow meet a player that is already
    // stopped.
    run_frames(10);  // ended by itself
    p.pause();
    p.unpause();
    EXPECT_FALSE(p.is_playing());
    p.set_clip(tone(0.5));
    p.play();
    run_frames(3);
    p.unpause();  // not paused: goes on as it was
    EXPECT_TRUE(p.is_playing());
    // Three frames at pitch 1 are 0.05 s; a restart by unpause() would have shown 0.
    EXPECT_NEAR(p.time(), 0.05, 1e-4);
}

TEST_F(SilentPlayer, MuteKeepsPlayingAtZeroOutputVolume) {
    auto& p = player(tone(0.49));
    p.set_volume(0.7f);
    p.play();
    run_frames(6);
    p.set_mute(true);
    EXPECT_TRUE(p.is_playing());
    // Mute acts on the output only: volume() keeps 0.7, which is how unmuting can restore it.
    EXPECT_EQ(p.output_volume(), 0.0f);
    EXPECT_EQ(p.volume(), 0.7f);
    run_frames(6);
    EXPECT_NEAR(p.time(), 0.2, 1e-4);
    p.set_mute(false);
    EXPECT_EQ(p.output_volume(), 0.7f);
    // The 12 frames before this, six of them muted, all count towards the 30 the clip needs.
    EXPECT_EQ(frames_until_stopped(p, 60), 18);
}

TEST_F(SilentPlayer, DeactivatingOrDisablingStopsIt) {
    auto& p = player(tone(1.0));
    p.play();
    run_frames(5);
    p.object().set_active(false);
    EXPECT_FALSE(p.is_playing());
    EXPECT_EQ(p.time(), 0.0);
    p.object().set_active(true);
    EXPECT_FALSE(p.is_playing()) << "reactivating does not resume";

    p.play();
    run_frames(5);
    // Disabling the component alone, with its object still active, must stop it as well.
    p.set_enabled(false);
    EXPECT_FALSE(p.is_playing());
}

TEST_F(SilentPlayer, PlayOnAnInactivePlayerWarnsAndPlaysNothing) {
    auto& p = player(tone(1.0), "benched");
    p.object().set_active(false);
    cv::log::Capture capture;
    // The object's name appears in the message, which is why this player is not given the default
    // one.
    p.play();
    EXPECT_FALSE(p.is_playing());
    EXPECT_TRUE(capture.contains("AudioSource on 'benched': play() while inactive or disabled",
                                 cv::log::Level::Warning));
}

TEST_F(SilentPlayer, PlayWithoutAClipWarnsAndPlaysNothing) {
    auto& p = player(nullptr, "empty");
    cv::log::Capture capture;
    p.play();
    EXPECT_FALSE(p.is_playing());
    EXPECT_TRUE(capture.contains("AudioSource on 'empty': play() without a clip", cv::log::Level::Warning));
}

TEST_F(SilentPlayer, ANewClipStopsThePlayerAndTheSameClipDoesNot) {
    const auto a = tone(1.0, 440.0, "a");
    auto& p = player(a);
    p.play();
    run_frames(5);
    // Setting the clip it already has is no change, so playback goes on; a different clip stops
    // the player, and play() has to be called again.
    p.set_clip(a);
    EXPECT_TRUE(p.is_playing());
    p.set_clip(tone(1.0, 440.0, "b"));
    EXPECT_FALSE(p.is_playing());
    EXPECT_EQ(p.clip()->name(), "b");
}

TEST_F(SilentPlayer, SettingsAreClampedAndNonNumbersKeptOut) {
    auto& p = player(tone(1.0), "knobs");
    struct Case {
        float value;
        float volume;  // expected volume after set_volume(value)
        float pitch;   // expected pitch after set_pitch(value)
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Rows run in order on one player, so the two non-finite rows expect the values left by the
    // 7.0 row. There a clamped infinity would look the same as a rejected one; the warning checked
    // below tells them apart.
    const Case cases[] = {
        {0.5f, 0.5f, 0.5f},
        {-1.0f, 0.0f, cv::AudioSource::MIN_PITCH},
        {0.0f, 0.0f, cv::AudioSource::MIN_PITCH},
        {7.0f, 1.0f, cv::AudioSource::MAX_PITCH},
        {nan, 1.0f, cv::AudioSource::MAX_PITCH},  // kept from the row before
        {inf, 1.0f, cv::AudioSource::MAX_PITCH},
        {1.25f, 1.0f, 1.25f},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps a warning from one value from counting for the next.
        cv::log::Capture capture;
        p.set_volume(c.value);
        p.set_pitch(c.value);
        EXPECT_EQ(p.volume(), c.volume) << c.value;
        EXPECT_EQ(p.pitch(), c.pitch) << c.value;
        const bool bad = !std::isfinite(c.value);
        EXPECT_EQ(capture.contains("is not a number", cv::log::Level::Warning), bad) << c.value;
    }
}

TEST_F(SilentPlayer, ListenerPauseFreezesEveryPlayerAndHoldsNewOnesAtTheStart) {
    auto& a = player(tone(0.5), "a");
    auto& b = player(tone(0.5), "b");
    a.play();
    run_frames(6);
    device().set_paused(true);
    // Started during the pause, b counts as playing but must stay at position 0 until the release.
    b.play();
    run_frames(60);
    EXPECT_TRUE(a.is_playing()) << "its own state stays playing";
    EXPECT_TRUE(b.is_playing());
    EXPECT_NEAR(a.time(), 0.1, 1e-4);
    EXPECT_EQ(b.time(), 0.0);
    device().set_paused(false);
    run_frames(6);
    // 60 paused frames add nothing: a has 6 + 6 frames behind it and b only the last 6.
    EXPECT_NEAR(a.time(), 0.2, 1e-4);
    EXPECT_NEAR(b.time(), 0.1, 1e-4);
}

TEST_F(SilentPlayer, MasterVolumeIsClampedAndNonNumbersKeptOut) {
    device().set_master_volume(0.25f);
    EXPECT_EQ(device().master_volume(), 0.25f);
    device().set_master_volume(3.0f);
    EXPECT_EQ(device().master_volume(), 1.0f);
    device().set_master_volume(-3.0f);
    EXPECT_EQ(device().master_volume(), 0.0f);
    cv::log::Capture capture;
    // The value before this is 0, so the rejected NaN must leave 0 in place.
    device().set_master_volume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(device().master_volume(), 0.0f);
    EXPECT_TRUE(capture.contains("audio: master volume nan is not a number", cv::log::Level::Warning));
}

TEST_F(SilentPlayer, DestroyedPlayersLeaveTheDevice) {
    auto& a = player(tone(0.5), "a");
    // The returned reference is not needed, because the player belongs to the scene and not to
    // this test.
    player(tone(0.5), "b");
    EXPECT_EQ(device().player_count(), 2u);
    a.play();
    scene().destroy(a.object());
    EXPECT_EQ(device().player_count(), 1u);
    run_frames(2);  // the device walks only live players
    EXPECT_EQ(device().player_count(), 1u);
    EXPECT_EQ(device().openal_sources(), 0u);
}

TEST_F(SilentPlayer, APlayerOnAnObjectNotYetActiveJoinsWhenItWakes) {
    auto& holder = scene().create_object("holder");
    holder.set_active(false);
    // The parent is inactive, so the new player is not active in the scene and has not yet
    // registered with the device.
    auto& p = scene().create_object("late", &holder).add_component<cv::AudioSource>(tone(0.19));
    EXPECT_EQ(device().player_count(), 0u);
    holder.set_active(true);
    EXPECT_EQ(device().player_count(), 1u);
    p.play();
    // 0.19 s are 11.4 frames, so it stops on the 12th; joining late does not shorten the clip.
    EXPECT_EQ(frames_until_stopped(p, 60), 12);
}

// Without an audio device in the engine a player cannot play; the error names the fix once.
TEST(AudioSourceWithoutDevice, ErrorsOnceAndPlaysNothing) {
    // No audio module is added to this engine, so the player has no device to find.
    cv::Engine engine;
    auto& p = engine.scene().create_object("lonely").add_component<cv::AudioSource>(tone(0.2));
    cv::log::Capture capture;
    p.play();
    p.play();
    EXPECT_FALSE(p.is_playing());
    // Two calls but one error: the report is not repeated on later attempts.
    EXPECT_EQ(capture.count(cv::log::Level::Error), 1u);
    EXPECT_TRUE(capture.contains("the engine has no AudioDevice", cv::log::Level::Error));
}

}  // namespace
