/*
 * Keeps one player's settings and play state, and mirrors them to an OpenAL source when it has
 * one. al_source_ selects the path: nonzero means OpenAL keeps the time and sync_openal copies it
 * back once a frame; zero means advance() moves position_ itself. state_ records what the caller
 * asked for, so the device's global pause leaves it unchanged. The player joins the device in
 * awake() or, failing that, in play(), and leaves it in release().
 */
#include "platform/audio/audio_source.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace cv {

AudioSource::AudioSource(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}

AudioSource::~AudioSource() {
    release();
}

void AudioSource::awake() {
    find_device();
}

void AudioSource::on_disable() {
    stop();
}

// stop() comes first because it still uses the source that release() deletes.
void AudioSource::on_destroy() {
    stop();
    release();
}

void AudioSource::find_device() {
    // Attaching twice would list the player twice with the device and advance it twice a frame.
    if (device_) return;
    device_ = scene().engine().module<AudioDevice>();
    if (device_) device_->attach(*this);
}

// Runs from both on_destroy and the destructor; clearing both members makes the second call do
// nothing.
void AudioSource::release() {
    if (al_source_ != 0) {
        alDeleteSources(1, &al_source_);
        al_source_ = 0;
    }
    if (device_) device_->detach(*this);
    device_ = nullptr;
}

// --- settings ---------------------------------------------------------------------------------

void AudioSource::set_clip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    // OpenAL refuses a new buffer on a playing or paused source, so the source is rewound first. A
    // changed clip therefore does not start by itself; play() must be called again.
    stop();
    // Keep the old clip until its buffer is off the source, so the device never frees a buffer in use.
    const std::shared_ptr<const AudioClip> old = std::move(clip_);
    clip_ = std::move(clip);
    if (al_source_ == 0) return;
    const ALuint buffer = device_->buffer_for(clip_);
    // A null clip with buffer 0 is valid and just empties the source. A real clip with buffer 0
    // has failed to load, so the player moves to the silent clock.
    if (clip_ && buffer == 0) {
        drop_openal();
        return;
    }
    alSourcei(al_source_, AL_BUFFER, static_cast<ALint>(buffer));
}

void AudioSource::set_volume(float volume) {
    // Infinity is refused here along with NaN, which std::clamp would pass through unchanged.
    if (!std::isfinite(volume)) {
        log::warn("AudioSource on '{}': volume {} is not a number; keeping {}", object().name(), volume,
                  volume_);
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    apply_gain();
}

void AudioSource::set_pitch(float pitch) {
    if (!std::isfinite(pitch)) {
        log::warn("AudioSource on '{}': pitch {} is not a number; keeping {}", object().name(), pitch,
                  pitch_);
        return;
    }
    pitch_ = std::clamp(pitch, MIN_PITCH, MAX_PITCH);
    if (al_source_ != 0) alSourcef(al_source_, AL_PITCH, pitch_);
}

void AudioSource::set_loop(bool loop) {
    loop_ = loop;
    if (al_source_ != 0) alSourcei(al_source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioSource::set_mute(bool mute) {
    mute_ = mute;
    apply_gain();
}

// Volume and mute changes both end here, so the source's gain is written in one place.
void AudioSource::apply_gain() const {
    if (al_source_ != 0) alSourcef(al_source_, AL_GAIN, output_volume());
}

// Called by attach() on a fresh source, to copy over the settings made while the player had none.
void AudioSource::configure_openal() {
    const ALuint buffer = device_->buffer_for(clip_);
    if (clip_ && buffer == 0) {
        drop_openal();
        return;
    }
    alSourcei(al_source_, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(al_source_, AL_PITCH, pitch_);
    alSourcei(al_source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    apply_gain();
}

// --- play state -------------------------------------------------------------------------------

void AudioSource::play() {
    // Each early return below comes before state_ is touched, so a refused play() leaves the
    // current state as it was.
    if (!is_active_and_enabled()) {
        log::warn("AudioSource on '{}': play() while inactive or disabled; nothing plays", object().name());
        return;
    }
    if (!clip_) {
        log::warn("AudioSource on '{}': play() without a clip; nothing plays", object().name());
        return;
    }
    // Tried again because the AudioDevice module may have been added after this player woke.
    find_device();
    if (!device_) {
        if (!warned_no_device_) {
            log::error(
                "AudioSource on '{}': the engine has no AudioDevice, so nothing plays; add one (AudioMode::Silent needs no sound card)",
                object().name());
            warned_no_device_ = true;
        }
        return;
    }
    state_ = State::Playing;
    position_ = 0.0;
    if (al_source_ != 0) {
        // Rewinding makes play() restart from the beginning even if the clip is already sounding.
        alSourceRewind(al_source_);
        // During the listener's pause the source waits at the start until the release.
        if (!device_->paused()) alSourcePlay(al_source_);
    }
}

void AudioSource::stop() {
    state_ = State::Stopped;
    position_ = 0.0;
    if (al_source_ != 0) alSourceRewind(al_source_);
}

void AudioSource::pause() {
    if (state_ != State::Playing) return;
    if (al_source_ != 0) {
        // Read before the state changes, so position_ holds the exact stopping point and not last
        // frame's poll.
        position_ = time();
        alSourcePause(al_source_);
    }
    state_ = State::Paused;
}

void AudioSource::unpause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    // If the global pause is on, only state_ changes; on_listener_paused starts the source at the
    // release.
    if (al_source_ != 0 && !device_->paused()) alSourcePlay(al_source_);
}

bool AudioSource::is_playing() const {
    if (state_ != State::Playing) return false;
    // During the global pause a player still counts as playing. Otherwise the source is asked
    // directly, as state_ learns of a clip's end only at the next frame's poll.
    if (al_source_ == 0 || device_->paused()) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(al_source_, AL_SOURCE_STATE, &state);
    return state != AL_STOPPED;
}

double AudioSource::time() const {
    if (state_ == State::Stopped) return 0.0;
    if (al_source_ == 0) return position_;
    ALfloat offset = 0.0f;
    alGetSourcef(al_source_, AL_SEC_OFFSET, &offset);
    return offset;
}

double AudioSource::length() const {
    return clip_ ? clip_->length() : 0.0;
}

// --- the device's calls -----------------------------------------------------------------------

void AudioSource::advance(double seconds) {
    if (state_ != State::Playing) return;
    const double length_s = length();
    // Pitch scales the clip time covered: 0.5 s at pitch 2 moves 1 s.
    position_ += seconds * pitch_;
    if (position_ < length_s) return;
    if (loop_ && length_s > 0.0) {
        // The overshoot is kept, so a loop does not drift: in a 2 s clip, 2.4 becomes 0.4, and a
        // long frame reaching 5.0 becomes 1.0. A looping player without a clip has length 0 and
        // stops instead, as fmod by zero gives NaN.
        position_ = std::fmod(position_, length_s);
    } else {
        state_ = State::Stopped;
        position_ = 0.0;
    }
}

void AudioSource::sync_openal() {
    if (state_ == State::Stopped) return;
    ALint state = AL_STOPPED;
    alGetSourcei(al_source_, AL_SOURCE_STATE, &state);
    // A stopped source means the clip ran out, as the player's own stop() would already have set
    // state_.
    if (state_ == State::Playing && !device_->paused() && state == AL_STOPPED) {
        state_ = State::Stopped;
        position_ = 0.0;
        return;
    }
    ALfloat offset = 0.0f;
    alGetSourcef(al_source_, AL_SEC_OFFSET, &offset);
    position_ = offset;
}

void AudioSource::on_listener_paused(bool paused) {
    // Only players in the Playing state follow the global pause, so one paused by its own pause()
    // stays paused at the release.
    if (al_source_ == 0 || state_ != State::Playing) return;
    if (paused) {
        alSourcePause(al_source_);
    } else {
        alSourcePlay(al_source_);
    }
}

void AudioSource::drop_openal() {
    if (al_source_ == 0) return;
    // position_ holds the offset polled last frame; the silent clock goes on from there.
    alDeleteSources(1, &al_source_);
    // Zero sends the later calls down the silent path; state_ is left alone, so a playing clip
    // keeps counting as playing until its time is up.
    al_source_ = 0;
}

}  // namespace cv
