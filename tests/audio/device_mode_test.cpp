// Which mode the device runs in, and that asking for the sound card never crashes or blocks
// where there is none.
#include <gtest/gtest.h>

#include <string>

#include "audio_fixture.h"
#include "platform/core/log.h"

namespace {

std::size_t audio_lines(const cv::log::Capture& capture) {
    std::size_t n = 0;
    for (const auto& line : capture.lines()) n += line.text.rfind("audio: ", 0) == 0 ? 1 : 0;
    return n;
}

TEST(AudioDeviceMode, SilentWhenAskedWithOneLineSayingSo) {
    cv::log::Capture capture;
    const cv::AudioDevice device(cv::AudioDeviceOptions{cv::AudioMode::Silent});
    EXPECT_EQ(device.mode(), cv::AudioMode::Silent);
    EXPECT_EQ(device.description(), "asked for");
    EXPECT_EQ(audio_lines(capture), 1u);
    EXPECT_TRUE(capture.contains("audio: silent (asked for)", cv::log::Level::Info));
    EXPECT_TRUE(device.rendered().empty());
}

// On a machine with a sound card this plays through it; without one (CI) it runs silent. Either
// way the players work and one line says which.
TEST(AudioDeviceMode, TheDefaultDeviceOrSilenceWithoutACard) {
    cv::log::Capture capture;
    cv::Engine engine;
    auto& device = engine.add_module<cv::AudioDevice>();
    EXPECT_EQ(audio_lines(capture), 1u);
    ASSERT_NE(device.mode(), cv::AudioMode::Loopback);
    if (device.mode() == cv::AudioMode::Silent) {
        EXPECT_NE(device.description().find("no output device"), std::string::npos) << device.description();
        // A window asked for sound: a player who hears none is told where the console shows it.
        EXPECT_TRUE(capture.contains("audio: silent (no output device", cv::log::Level::Warning));
    }
    EXPECT_EQ(capture.count(cv::log::Level::Error), 0u);

    auto& p = engine.scene().create_object("p").add_component<cv::AudioSource>(audio_test::tone(0.5));
    EXPECT_EQ(p.has_openal_source(), device.mode() == cv::AudioMode::Device);
    p.play();
    engine.frame(audio_test::kFrameDt);
    EXPECT_TRUE(p.is_playing());
    p.stop();
    EXPECT_FALSE(p.is_playing());
}

TEST(AudioDeviceMode, RenderDoesNothingOutsideLoopback) {
    cv::AudioDevice device(cv::AudioDeviceOptions{cv::AudioMode::Silent});
    EXPECT_EQ(device.render(1000), 0);
    EXPECT_TRUE(device.rendered().empty());
}

TEST(AudioDeviceMode, LoopbackCaptureKeepsOnlyTheNewestOutput) {
    cv::AudioDevice device(cv::AudioDeviceOptions{cv::AudioMode::Loopback, 44100, 0.1});
    if (device.mode() != cv::AudioMode::Loopback) GTEST_SKIP() << device.description();
    cv::log::Capture capture;
    EXPECT_EQ(device.render(3000), 3000);
    EXPECT_EQ(device.render(3000), 3000);
    EXPECT_EQ(device.rendered().size(), 4410u * cv::AudioDevice::LOOPBACK_CHANNELS);
    EXPECT_EQ(capture.count(cv::log::Level::Warning), 1u);
    EXPECT_EQ(device.render(-5), 0);
}

}  // namespace
