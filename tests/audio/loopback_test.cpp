// What the players sound like: OpenAL renders into memory through the loopback device, in step
// with the engine's frames. Skipped when this OpenAL has no ALC_SOFT_loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"

namespace {

using audio_test::AudioTest;
using audio_test::kFrameDt;
using audio_test::tone;

// Drives audio players through engine frames and measures the samples OpenAL renders into memory,
// so that play state, timing and loudness are checked against real output. The fixture opens a
// loopback device and skips its tests when that mode is not granted. A typical test creates a
// player, starts it, then calls listen(), which empties the capture, runs some frames and returns
// what they rendered for peak() to judge. Gain changes need a couple of discarded frames before a
// measurement. The determinism test stands apart, building a whole engine per run and comparing
// the two captures.
constexpr int kChannels = cv::AudioDevice::LOOPBACK_CHANNELS;

float peak(const std::vector<float>& out) {
    float p = 0.0f;
    for (const float s : out) p = std::max(p, std::abs(s));
    return p;
}

// Sample frames from the start of `out` to its last audible frame.
std::size_t audible_frames(const std::vector<float>& out) {
    // Scans backwards, with i one past the sample under test so that the unsigned index can stop
    // at 0. Samples are interleaved: with two channels, a last audible sample at index 7 lies in
    // frame 3, which gives 4 frames. Output with nothing above the threshold gives 0.
    for (std::size_t i = out.size(); i > 0; --i) {
        if (std::abs(out[i - 1]) > 1e-4f) return (i - 1) / kChannels + 1;
    }
    return 0;
}

class Loopback : public AudioTest {
protected:
    Loopback() : AudioTest(cv::AudioMode::Loopback) {}

    // A skip raised in SetUp keeps the test body from running, so the bodies can rely on loopback
    // mode without asking again.
    void SetUp() override {
        if (device().mode() != cv::AudioMode::Loopback) {
            GTEST_SKIP() << "no loopback rendering in this OpenAL (" << device().description() << ")";
        }
    }

    // Output of the next n frames alone.
    std::vector<float> listen(int frames) {
        // The capture accumulates over frames, so it is emptied first; otherwise earlier sound
        // would count in a later silence check.
        device().clear_rendered();
        run_frames(frames);
        return device().rendered();
    }
};

TEST_F(Loopback, RendersInStepWithTheFrames) {
    auto& p = player(tone(0.5));
    EXPECT_TRUE(p.has_openal_source());
    EXPECT_EQ(device().openal_sources(), 1u);
    p.play();
    const auto out = listen(6);
    // Six frames of 1/60 s give 4410 sample frames, times the channel count because rendered()
    // holds interleaved samples.
    EXPECT_EQ(out.size(), 6u * 735u * kChannels) << "1/60 s at 44.1 kHz is 735 frames";
    EXPECT_GT(peak(out), 0.2f);
    EXPECT_TRUE(p.is_playing());
}

TEST_F(Loopback, NothingPlayingIsSilence) {
    player(tone(0.5));
    // The comparison is exact: an idle source must add nothing at all to the mix, not merely
    // something quiet.
    EXPECT_EQ(peak(listen(6)), 0.0f);
}

// One way to silence a player, with the step that brings it back. still_playing is what
// is_playing() must say while hushed: muting, zero gain and a listener pause leave the player
// running, while stop, pause and deactivation do not.
struct Hush {
    const char* name;
    std::function<void(cv::AudioSource&, cv::AudioDevice&)> apply;
    std::function<void(cv::AudioSource&, cv::AudioDevice&)> undo;
    bool still_playing;
};

class LoopbackHush : public Loopback, public ::testing::WithParamInterface<Hush> {};

TEST_P(LoopbackHush, RendersSilenceUntilUndone) {
    const Hush& h = GetParam();
    auto& p = player(tone(0.5));
    // Looping rules out the end of the clip as the cause of the silence measured below.
    p.set_loop(true);
    p.play();
    ASSERT_GT(peak(listen(3)), 0.2f);
    h.apply(p, device());
    listen(2);  // OpenAL ramps gain changes over one mix
    EXPECT_EQ(peak(listen(6)), 0.0f);
    EXPECT_EQ(p.is_playing(), h.still_playing);
    h.undo(p, device());
    // The ramp back up is thrown away too, so the next peak is taken at settled gain.
    listen(2);
    EXPECT_GT(peak(listen(3)), 0.2f);
    EXPECT_TRUE(p.is_playing());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoopbackHush,
    ::testing::Values(
        Hush{"muted", [](auto& p, auto&) { p.set_mute(true); }, [](auto& p, auto&) { p.set_mute(false); },
             true},
        Hush{"stopped", [](auto& p, auto&) { p.stop(); }, [](auto& p, auto&) { p.play(); }, false},
        Hush{"paused", [](auto& p, auto&) { p.pause(); }, [](auto& p, auto&) { p.unpause(); }, false},
        Hush{"zero_volume", [](auto& p, auto&) { p.set_volume(0.0f); },
             [](auto& p, auto&) { p.set_volume(1.0f); }, true},
        Hush{"zero_master", [](auto&, auto& d) { d.set_master_volume(0.0f); },
             [](auto&, auto& d) { d.set_master_volume(1.0f); }, true},
        Hush{"listener_paused", [](auto&, auto& d) { d.set_paused(true); },
             [](auto&, auto& d) { d.set_paused(false); }, true},
        Hush{"deactivated", [](auto& p, auto&) { p.object().set_active(false); },
             [](auto& p, auto&) {
                 p.object().set_active(true);
                 // Reactivating the object does not resume the player, so undoing this case takes
                 // a fresh play().
                 p.play();
             },
             false}),
    [](const auto& c) { return std::string(c.param.name); });

struct PitchCase {
    float pitch;
    int playing_frames;  // frames after which the player is still playing; one more stops it
};

class LoopbackPitch : public Loopback, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(LoopbackPitch, ChangesTheRenderedDuration) {
    const PitchCase c = GetParam();
    auto& p = player(tone(0.2));
    p.set_pitch(c.pitch);
    p.play();
    // Emptied right after play(), so that the capture starts with the clip and its audible length
    // can be read from the front.
    device().clear_rendered();
    for (int i = 0; i < c.playing_frames; ++i) {
        engine().frame(kFrameDt);
        ASSERT_TRUE(p.is_playing()) << "stopped after " << i + 1 << " frames";
    }
    // Two frames rather than one, which leaves room when the end falls on a frame boundary: at
    // pitch 1.0 the clip lasts exactly 12 frames and must still be playing after 11.
    run_frames(2);
    EXPECT_FALSE(p.is_playing());
    // Trailing frames put silence behind the clip, so the last audible frame marks its real end
    // and not the end of the capture.
    run_frames(10);
    const double seconds =
        static_cast<double>(audible_frames(device().rendered())) / device().loopback_rate();
    // At pitch 1.3 this expects 0.2 / 1.3 = 0.154 s; the 2 ms tolerance is about 88 sample frames
    // at 44.1 kHz.
    EXPECT_NEAR(seconds, 0.2 / c.pitch, 0.002);
}

// 0.2 s of clip: 0.4 s, 0.2 s, 0.154 s (the pitch of a late perfect streak) and 0.1 s of output.
INSTANTIATE_TEST_SUITE_P(Cases, LoopbackPitch,
                         ::testing::Values(PitchCase{0.5f, 23}, PitchCase{1.0f, 11}, PitchCase{1.3f, 9},
                                           PitchCase{2.0f, 5}));

TEST_F(Loopback, TimeIsTheOpenAlPlaybackPosition) {
    auto& p = player(tone(1.0));
    p.set_pitch(1.5f);
    p.play();
    run_frames(6);
    // The position counts seconds of clip, not of wall time: 6 frames at pitch 1.5 are 0.1 s of
    // output but 0.15 s of clip.
    EXPECT_NEAR(p.time(), 6 * kFrameDt * 1.5, 1e-3);
    p.pause();
    const double held = p.time();
    run_frames(6);
    EXPECT_NEAR(p.time(), held, 1e-6);
    p.stop();
    EXPECT_EQ(p.time(), 0.0);
}

TEST_F(Loopback, VolumeAndMasterVolumeScaleTheOutput) {
    struct Case {
        float volume, master, ratio;
    };
    auto& p = player(tone(2.0));
    p.set_loop(true);
    p.play();
    listen(3);
    // The reference is measured after three settling frames, and the cases are judged as ratios to
    // it, so the tone's own amplitude does not matter.
    const float full = peak(listen(3));
    ASSERT_GT(full, 0.2f);
    for (const Case c :
         {Case{0.5f, 1.0f, 0.5f}, Case{1.0f, 0.5f, 0.5f}, Case{0.5f, 0.5f, 0.25f}, Case{1.0f, 1.0f, 1.0f}}) {
        p.set_volume(c.volume);
        device().set_master_volume(c.master);
        listen(2);
        // The two gains multiply: 0.5 x 0.5 must give a quarter. The last case returns to full
        // volume and shows that nothing was lost on the way.
        EXPECT_NEAR(peak(listen(3)) / full, c.ratio, 0.02) << c.volume << " x " << c.master;
    }
}

TEST_F(Loopback, LoopingKeepsSoundingPastTheClipsEnd) {
    auto& p = player(tone(0.1));
    p.set_loop(true);
    p.play();
    listen(30);  // half a second: five times round
    EXPECT_TRUE(p.is_playing());
    EXPECT_GT(peak(listen(3)), 0.2f);
    p.set_loop(false);
    // With the loop off the current pass still plays out, at most 0.1 s or 6 frames, so 10 frames
    // are enough to reach the stop.
    listen(10);
    EXPECT_FALSE(p.is_playing());
}

TEST_F(Loopback, APlayerStartedDuringTheListenersPauseWaitsForTheRelease) {
    device().set_paused(true);
    auto& p = player(tone(0.5));
    p.play();
    EXPECT_EQ(peak(listen(6)), 0.0f);
    EXPECT_TRUE(p.is_playing());
    EXPECT_EQ(p.time(), 0.0);
    device().set_paused(false);
    EXPECT_GT(peak(listen(3)), 0.2f);
    // Only the three frames since the release count, 0.05 s; the six spent paused must not have
    // moved the position.
    EXPECT_NEAR(p.time(), 3 * kFrameDt, 1e-3);
}

TEST_F(Loopback, RestartingDuringTheListenersPauseStartsFromTheBeginningOnRelease) {
    auto& p = player(tone(1.0));
    p.play();
    run_frames(18);  // 0.3 s in
    device().set_paused(true);
    // Restarting while paused must drop the old position of 0.3 s. If it survived, the time after
    // release would be near 0.35 s instead of 0.05 s.
    p.play();
    run_frames(3);
    device().set_paused(false);
    run_frames(3);
    EXPECT_NEAR(p.time(), 3 * kFrameDt, 1e-3);
}

TEST_F(Loopback, AClipThatEndedByItselfStaysStopped) {
    auto& p = player(tone(0.1));
    p.play();
    // The clip lasts 6 frames, so it has ended on its own well before pause() is called.
    run_frames(10);
    EXPECT_FALSE(p.is_playing());
    p.pause();
    EXPECT_FALSE(p.is_paused()) << "nothing to pause";
    p.unpause();
    EXPECT_EQ(peak(listen(6)), 0.0f) << "unpause does not bring it back";
    EXPECT_FALSE(p.is_playing());
    EXPECT_EQ(p.time(), 0.0);
}

TEST_F(Loopback, SixteenBitAndSharedClipsPlay) {
    std::vector<std::int16_t> pcm(4410);
    // The sign flips every 50 samples, a square wave of 441 Hz at 44.1 kHz. An amplitude of 12000
    // out of 32768 is about 0.37, clear of the 0.1 threshold below.
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = (i / 50) % 2 == 0 ? 12000 : -12000;
    auto& a = player(std::make_shared<const cv::AudioClip>(*cv::AudioClip::from_int16("square", pcm)), "a");
    const auto shared = cv::synth::buzzer();
    auto& b = player(shared, "b");
    auto& c = player(shared, "c");
    for (cv::AudioSource* p : {&a, &b, &c}) {
        // Muting all but the player under test makes the measured peak its own; b and c share one
        // clip object, so this also shows that two sources can play the same clip.
        for (cv::AudioSource* q : {&a, &b, &c}) q->set_mute(q != p);
        p->play();
        EXPECT_GT(peak(listen(3)), 0.1f) << p->object().name();
        p->stop();
    }
}

TEST_F(Loopback, ANewClipReplacesTheOldOneOnTheSameSource) {
    auto& p = player(tone(0.5, 440.0, "a"));
    p.play();
    listen(3);
    p.set_clip(tone(1.0, 440.0, "b"));
    p.play();
    // 40 frames are 0.67 s: beyond the old clip's 0.5 s but inside the new one's 1.0 s, so only
    // the new clip can still be sounding.
    run_frames(40);  // past the end of the old clip
    EXPECT_TRUE(p.is_playing());
    EXPECT_GT(peak(listen(3)), 0.2f);
}

TEST_F(Loopback, DestroyingAPlayerGivesItsOpenAlSourceBack) {
    auto& a = player(tone(0.5), "a");
    auto& b = player(tone(0.5), "b");
    EXPECT_EQ(device().openal_sources(), 2u);
    b.object().set_active(false);
    EXPECT_EQ(device().openal_sources(), 2u) << "an inactive player keeps its source for later";
    a.play();
    // Destroyed in mid-play, so both the source count and the output must show that the sound went
    // with it.
    scene().destroy(a.object());
    EXPECT_EQ(device().openal_sources(), 1u);
    EXPECT_EQ(peak(listen(6)), 0.0f);
    scene().destroy(b.object());
    EXPECT_EQ(device().openal_sources(), 0u);
}

TEST_F(Loopback, ASecondDeviceWhileThisOneIsOpenRunsSilent) {
    cv::log::Capture capture;
    // The fixture's device already holds OpenAL, so asking for loopback here falls back to silent
    // mode instead of failing.
    const cv::AudioDevice second(cv::AudioDeviceOptions{cv::AudioMode::Loopback});
    EXPECT_EQ(second.mode(), cv::AudioMode::Silent);
    // Sound was asked for, so its absence is a warning: the game's console shows warnings only.
    EXPECT_TRUE(
        capture.contains("audio: silent (another AudioDevice holds OpenAL)", cv::log::Level::Warning));
    // The first one still renders.
    auto& p = player(tone(0.5));
    p.play();
    EXPECT_GT(peak(listen(3)), 0.2f);
}

// The same frames give the same samples, byte for byte, run after run.
TEST(LoopbackRender, IsDeterministic) {
    // The engine and its device are local to the lambda and gone when it returns, which lets the
    // second run open OpenAL again. The samples are returned by value and so outlive them.
    const auto run = [] {
        cv::Engine engine;
        auto& device = engine.add_module<cv::AudioDevice>(cv::AudioDeviceOptions{cv::AudioMode::Loopback});
        if (device.mode() != cv::AudioMode::Loopback) return std::vector<float>{};
        auto& swish =
            engine.scene().create_object("swish").add_component<cv::AudioSource>(cv::synth::swish());
        auto& crowd = engine.scene().create_object("crowd").add_component<cv::AudioSource>(
            cv::synth::arena_ambience(1.0f));
        crowd.set_loop(true);
        crowd.set_volume(0.4f);
        crowd.play();
        for (int i = 0; i < 40; ++i) {
            if (i == 5) swish.play();
            // The pitch changes 7 frames into the swish, while it is still sounding, so resampling
            // in mid-clip is part of the comparison.
            if (i == 12) swish.set_pitch(1.2f);
            engine.frame(1.0 / 60.0);
        }
        return device.rendered();
    };
    const auto first = run();
    if (first.empty()) GTEST_SKIP() << "no loopback rendering in this OpenAL";
    const auto second = run();
    // The sizes must match before memcmp, which reads first.size() samples from both buffers.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_GT(peak(first), 0.1f);
}

}  // namespace
