#pragma once
// AudioSource: an audio player component; plays one clip at a time.
//
// Settings: clip, volume (0..1), pitch (playback speed, clamped to [MIN_PITCH, MAX_PITCH]), loop
// and mute. Volume, pitch, loop and mute apply at once, also while playing; a new clip stops the
// player. Out-of-range volume and pitch are clamped; a value that is not a number is ignored with
// a warning. Mute keeps playing (time() runs on) at zero output volume.
//
// Play state: play() starts from the beginning (also when already playing or paused); stop()
// stops and rewinds; pause() holds the position and unpause() goes on from it. is_playing() is
// false while paused or stopped. time() is the position in the clip in seconds (clip time, so at
// pitch 2 it runs twice as fast as the clock); 0 when stopped.
//
// The player needs an AudioDevice in its engine (see audio_device.h for the modes and the clock).
// It takes one OpenAL source when it wakes and has OpenAL; if none can be had it runs silently
// with the same play state. Deactivating or disabling it stops it; destroying it gives the OpenAL
// source back. play() on an inactive player does nothing but warn.
#include <memory>

#include "platform/audio/forward.h"
#include "platform/core/component.h"

namespace cv {

class AudioSource : public Component {
public:
    static constexpr float MIN_PITCH = 0.01f;
    static constexpr float MAX_PITCH = 3.0f;

    explicit AudioSource(std::shared_ptr<const AudioClip> clip = nullptr);
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void set_clip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    void set_volume(float volume);
    float pitch() const { return pitch_; }
    void set_pitch(float pitch);
    bool loop() const { return loop_; }
    void set_loop(bool loop);
    bool mute() const { return mute_; }
    void set_mute(bool mute);

    void play();
    void stop();
    void pause();
    void unpause();

    [[nodiscard]] bool is_playing() const;
    [[nodiscard]] bool is_paused() const { return state_ == State::Paused; }
    [[nodiscard]] double time() const;
    // The volume the output gets from this player: volume, or 0 when muted (the master volume
    // comes on top).
    [[nodiscard]] float output_volume() const { return mute_ ? 0.0f : volume_; }
    // Whether an OpenAL source plays this player (false when silent).
    [[nodiscard]] bool has_openal_source() const { return al_source_ != 0; }

protected:
    void awake() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class AudioDevice;
    enum class State : unsigned char { Stopped, Playing, Paused };

    // Called by the device once a frame (frame step 5).
    void advance(double seconds);  // silent players
    void sync_openal();            // OpenAL players
    // The device paused or released the listener.
    void on_listener_paused(bool paused);
    // The device lost its output: go on silently from the current position.
    void drop_openal();
    // Gives a fresh OpenAL source this player's clip and settings.
    void configure_openal();
    void release();
    void find_device();

    void apply_gain() const;
    double length() const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    State state_ = State::Stopped;
    double position_ = 0.0;  // clip seconds; silent players, and the last polled OpenAL offset
    AudioDevice* device_ = nullptr;
    unsigned int al_source_ = 0;
    bool warned_no_device_ = false;
};

}  // namespace cv
