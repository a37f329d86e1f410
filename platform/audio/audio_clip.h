#pragma once
// AudioClip: a mono sound held in memory, 16-bit or float PCM at 44.1 kHz.
//
// Clips are immutable and shared: players hold a std::shared_ptr<const AudioClip>, and "the same
// clip" means the same object. The game's clips are made by cv::synth (synth.h); nothing is read
// from sound files.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/forward.h"
#include "platform/core/result.h"

namespace cv {

enum class SampleFormat : unsigned char { Int16, Float32 };

class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 44100;

    // Float samples must be finite and within [-1, 1]; a clip needs at least one sample.
    [[nodiscard]] static Result<AudioClip> from_floats(std::string name, std::vector<float> samples);
    [[nodiscard]] static Result<AudioClip> from_int16(std::string name, std::vector<std::int16_t> samples);

    const std::string& name() const { return name_; }
    SampleFormat format() const { return format_; }
    std::size_t sample_count() const;
    // Seconds at pitch 1.
    double length() const { return static_cast<double>(sample_count()) / SAMPLE_RATE; }

    // Sample i as a float in [-1, 1], whatever the format; i < sample_count().
    float sample(std::size_t i) const;
    // Largest absolute sample value.
    float peak() const;

    // The samples in their own format; the other span is empty.
    std::span<const float> floats() const { return floats_; }
    std::span<const std::int16_t> int16s() const { return int16s_; }

private:
    AudioClip() = default;

    std::string name_;
    SampleFormat format_ = SampleFormat::Float32;
    std::vector<float> floats_;
    std::vector<std::int16_t> int16s_;
};

}  // namespace cv
