#pragma once
// AudioDevice: the engine's audio output, one per engine (an engine module).
//
// Modes:
//  - Device: the default OpenAL output. When there is none (no sound card, CI, a container) or it
//    cannot be opened, the device runs Silent instead; nothing crashes or waits.
//  - Silent: no OpenAL at all. Players keep their play state exactly as if they were heard, so
//    tests and headless runs can see what plays. Headless runs ask for this mode.
//  - Loopback: OpenAL renders into memory (ALC_SOFT_loopback) instead of a sound card, in step
//    with the frames, for tests that listen to the output. Without the extension it runs Silent.
// One info line at start-up says which mode runs and why. Only one OpenAL device can be open in a
// process at a time (an OpenAL context is process-wide); a second AudioDevice while one is open
// runs Silent.
//
// Time: audio plays in real time, as in the usual game engines: the time scale (a slow-motion
// moment, a paused game clock) does not slow it down, so play state advances with the frame's
// unscaled time (after the frame's update hooks and
// routines, frame step 5). In Silent mode a clip that does not loop stops by itself after
// length / pitch seconds of frames; with OpenAL a player mirrors its OpenAL source's state,
// polled once a frame.
//
// Where there is no sound card, ALSA writes its own complaints to stderr while the device looks
// for one; they are harmless.
//
//     engine.add_module<cv::AudioDevice>(cv::AudioDeviceOptions{headless ? cv::AudioMode::Silent
//                                                                         : cv::AudioMode::Device});
//
// The listener: a master volume (the settings panel) and a global pause (the game's pause) that
// stops every player in place and lets it go on when released; a player started during the pause
// waits for the release.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/forward.h"
#include "platform/core/engine.h"

namespace cv {

enum class AudioMode : unsigned char { Device, Silent, Loopback };

struct AudioDeviceOptions {
    AudioMode mode = AudioMode::Device;
    // Loopback output, interleaved stereo float at this rate.
    int loopback_rate = 44100;
    // Loopback output kept for rendered(); older output beyond this many seconds is dropped.
    double loopback_capture_seconds = 60.0;
};

class AudioDevice : public EngineModule {
public:
    static constexpr int LOOPBACK_CHANNELS = 2;

    explicit AudioDevice(AudioDeviceOptions options = {});
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The mode that runs (which may be Silent although another was asked for).
    AudioMode mode() const { return mode_; }
    // The output device's name, or why the device runs silent.
    const std::string& description() const { return description_; }

    // 0..1, out-of-range values clamped; not a number is ignored.
    void set_master_volume(float volume);
    float master_volume() const { return master_volume_; }
    void set_paused(bool paused);
    bool paused() const { return paused_; }

    // Loopback only: renders `frames` more sample frames now, outside the frame clock, and
    // appends them to rendered(). Returns the frames rendered (0 in the other modes).
    int render(int frames);
    // Loopback output so far: interleaved stereo floats. Empty in the other modes.
    const std::vector<float>& rendered() const { return rendered_; }
    void clear_rendered() { rendered_.clear(); }
    int loopback_rate() const { return options_.loopback_rate; }

    // OpenAL sources currently held by players (0 when silent).
    std::size_t openal_sources() const;
    // Players known to the device (awake and not destroyed).
    std::size_t player_count() const { return players_.size(); }

    void after_update(float dt, float unscaled_dt) override;

private:
    friend class AudioSource;
    struct OpenAl;

    void open_default();
    void open_loopback();
    void fall_silent(std::string why);
    bool has_openal() const { return mode_ != AudioMode::Silent; }

    // Players register when they wake and leave when destroyed.
    void attach(AudioSource& player);
    void detach(AudioSource& player);
    // The OpenAL buffer holding the clip, made on first use (0 when silent or on failure).
    unsigned int buffer_for(const std::shared_ptr<const AudioClip>& clip);
    void drop_unused_buffers();
    // The device is gone (unplugged, server died): every player goes on silently.
    void check_connected();

    AudioDeviceOptions options_;
    AudioMode mode_ = AudioMode::Silent;
    std::string description_;
    std::unique_ptr<OpenAl> al_;
    std::vector<AudioSource*> players_;
    float master_volume_ = 1.0f;
    bool paused_ = false;
    bool owns_process_openal_ = false;
    double render_debt_ = 0.0;  // sample frames owed to the loopback output
    std::vector<float> rendered_;
    bool capture_full_warned_ = false;
};

}  // namespace cv
