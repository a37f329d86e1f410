#pragma once
// Shared helpers for the audio tests: a real engine with an audio device in the asked-for mode,
// players on their own objects, and plain test clips.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace audio_test {

inline constexpr double kFrameDt = 1.0 / 60.0;

// A sine tone of the given length at 0.5 amplitude.
inline std::shared_ptr<const cv::AudioClip> tone(double seconds, double hz = 440.0,
                                                 std::string name = "tone") {
    std::vector<float> s(static_cast<std::size_t>(std::lround(seconds * cv::AudioClip::SAMPLE_RATE)));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) /
                                                 cv::AudioClip::SAMPLE_RATE));
    }
    return std::make_shared<const cv::AudioClip>(*cv::AudioClip::from_floats(std::move(name), std::move(s)));
}

class AudioTest : public ::testing::Test {
protected:
    explicit AudioTest(cv::AudioMode mode = cv::AudioMode::Silent)
        : device_(engine_.add_module<cv::AudioDevice>(cv::AudioDeviceOptions{mode})) {}

    cv::AudioDevice& device() { return device_; }
    cv::Engine& engine() { return engine_; }
    cv::Scene& scene() { return engine_.scene(); }

    cv::AudioSource& player(std::shared_ptr<const cv::AudioClip> clip, const std::string& name = "player") {
        return scene().create_object(name).add_component<cv::AudioSource>(std::move(clip));
    }

    void run_frames(int n, double dt = kFrameDt) {
        for (int i = 0; i < n; ++i) engine_.frame(dt);
    }

    // Frames run until the player stops, at most `limit`; limit + 1 when it never stops.
    int frames_until_stopped(const cv::AudioSource& p, int limit, double dt = kFrameDt) {
        for (int i = 1; i <= limit; ++i) {
            engine_.frame(dt);
            if (!p.is_playing()) return i;
        }
        return limit + 1;
    }

    cv::Engine engine_{};
    cv::AudioDevice& device_;
};

}  // namespace audio_test
