/*
 * Builds clips from float or 16-bit samples and reads them back on one float scale. The two
 * factories are the only way in: bad input gives an Error and no clip, so a new clip has at least
 * one sample. format_ tells which of the two vectors holds the sound.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cv {

Result<AudioClip> AudioClip::from_floats(std::string name, std::vector<float> samples) {
    if (samples.empty()) return Error{"audio clip '" + name + "' has no samples"};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float s = samples[i];
        // NaN fails both range comparisons, so only the isfinite test catches it.
        if (!std::isfinite(s) || s < -1.0f || s > 1.0f) {
            return Error{"audio clip '" + name + "': sample " + std::to_string(i) + " is " +
                         std::to_string(s) + ", outside [-1, 1]"};
        }
    }
    AudioClip clip;
    clip.name_ = std::move(name);
    clip.format_ = SampleFormat::Float32;
    clip.floats_ = std::move(samples);
    return clip;
}

Result<AudioClip> AudioClip::from_int16(std::string name, std::vector<std::int16_t> samples) {
    if (samples.empty()) return Error{"audio clip '" + name + "' has no samples"};
    AudioClip clip;
    clip.name_ = std::move(name);
    clip.format_ = SampleFormat::Int16;
    clip.int16s_ = std::move(samples);
    return clip;
}

std::size_t AudioClip::sample_count() const {
    return format_ == SampleFormat::Float32 ? floats_.size() : int16s_.size();
}

float AudioClip::sample(std::size_t i) const {
    if (format_ == SampleFormat::Float32) return floats_[i];
    // Dividing by 32768 sends -32768 to exactly -1 and 32767 to about 0.99997, so no value leaves
    // the range.
    return static_cast<float>(int16s_[i]) / 32768.0f;
}

float AudioClip::peak() const {
    float p = 0.0f;
    if (format_ == SampleFormat::Float32) {
        for (const float s : floats_) p = std::max(p, std::abs(s));
    } else {
        for (const std::int16_t s : int16s_) p = std::max(p, std::abs(static_cast<float>(s)) / 32768.0f);
    }
    return p;
}

}  // namespace cv
