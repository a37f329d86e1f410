/*
 * Opens OpenAL on a sound card or an in-memory renderer, or runs without it, and drives the
 * registered players once a frame. The constructor picks the mode, and each failure on the way
 * ends in fall_silent, which leaves mode_ Silent and al_ empty. Players attach to get a source and
 * ask buffer_for for their clip's data, which is shared between players of the same clip.
 * after_update renders or checks the output first, then lets each player poll its source or
 * advance its own clock. Sources must be deleted before al_ goes, since that destroys the context
 * they live in.
 */
#include "platform/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"

namespace cv {
namespace {

// An OpenAL context is current for the whole process, so only one device may hold one.
bool g_openal_taken = false;

// A missing function comes back as null, which the caller must check. The bytes are copied because
// standard C++ does not promise a cast from an object pointer to a function pointer.
template <typename F>
F proc(ALCdevice* device, const char* name) {
    void* p = alcGetProcAddress(device, name);
    F f = nullptr;
    static_assert(sizeof(f) == sizeof(p), "function and object pointers differ in size");
    std::memcpy(&f, &p, sizeof(f));
    return f;
}

}  // namespace

// Owns the device, the context and the clip buffers, so resetting al_ closes whatever had been
// opened, even halfway through a failed start.
struct AudioDevice::OpenAl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    bool float_buffers = false;
    bool disconnect_ext = false;

    // The weak pointer lets a clip die while its buffer is cached; key is only compared, never
    // dereferenced.
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        const AudioClip* key = nullptr;
        ALuint id = 0;
    };
    std::vector<Buffer> buffers;

    // The order matters: deleting buffers needs the current context, a context should not be
    // current when destroyed, and a device can be closed only after its contexts are gone.
    ~OpenAl() {
        for (const Buffer& b : buffers) alDeleteBuffers(1, &b.id);
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

AudioDevice::AudioDevice(AudioDeviceOptions options) : options_(options) {
    options_.loopback_rate = std::clamp(options_.loopback_rate, 8000, 192000);
    if (!std::isfinite(options_.loopback_capture_seconds) || options_.loopback_capture_seconds < 0.0) {
        options_.loopback_capture_seconds = 0.0;
    }
    // This runs before anything is opened, because making a second context current would take the
    // first device's place for the whole process.
    if (options_.mode != AudioMode::Silent && g_openal_taken) {
        fall_silent("another AudioDevice holds OpenAL");
        return;
    }
    switch (options_.mode) {
        case AudioMode::Device:
            open_default();
            break;
        case AudioMode::Loopback:
            open_loopback();
            break;
        case AudioMode::Silent:
            fall_silent("asked for");
            break;
    }
    // Only a successful open passes this point, so a device that fell silent never sets the
    // process flag and its destructor will not clear another device's claim.
    if (!has_openal()) return;
    g_openal_taken = true;
    owns_process_openal_ = true;
    al_->float_buffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    al_->disconnect_ext = alcIsExtensionPresent(al_->device, "ALC_EXT_disconnect") == ALC_TRUE;
    alListenerf(AL_GAIN, master_volume_);
    // Clears any error left by the set-up calls, so that it is not blamed on a later one.
    alGetError();
}

AudioDevice::~AudioDevice() {
    // The engine destroys its scene before its modules, so players are normally gone by now.
    for (AudioSource* p : players_) {
        // Each source is deleted while the context still exists, and the player's pointer is
        // cleared so that its own release() does not call detach on a destroyed device.
        p->drop_openal();
        p->device_ = nullptr;
    }
    players_.clear();
    al_.reset();
    if (owns_process_openal_) g_openal_taken = false;
}

void AudioDevice::open_default() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        fall_silent(fmt::format("no output device, OpenAL error 0x{:x}", alcGetError(nullptr)));
        return;
    }
    // al_ takes the device before the context is tried, so the failure path below closes it
    // through fall_silent.
    al_ = std::make_unique<OpenAl>();
    al_->device = device;
    al_->context = alcCreateContext(device, nullptr);
    if (!al_->context || alcMakeContextCurrent(al_->context) != ALC_TRUE) {
        // The message is built before fall_silent runs, so alcGetError still sees an open device.
        fall_silent(
            fmt::format("the output device has no context, OpenAL error 0x{:x}", alcGetError(device)));
        return;
    }
    const char* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    mode_ = AudioMode::Device;
    description_ = name ? name : "default output";
    log::info("audio: playing on '{}'", description_);
}

void AudioDevice::open_loopback() {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        fall_silent("ALC_SOFT_loopback is not available in this OpenAL");
        return;
    }
    // These are looked up with a null device because the first of them is what opens the loopback
    // device.
    const auto open = proc<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    const auto supported = proc<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
    const auto render = proc<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
    if (!open || !supported || !render) {
        fall_silent("ALC_SOFT_loopback is listed but its functions are missing");
        return;
    }
    ALCdevice* device = open(nullptr);
    if (!device) {
        fall_silent(fmt::format("no loopback device, OpenAL error 0x{:x}", alcGetError(nullptr)));
        return;
    }
    al_ = std::make_unique<OpenAl>();
    al_->device = device;
    al_->render = render;
    const int rate = options_.loopback_rate;
    // Asked before the context is made, as render() relies on exactly this layout: two interleaved
    // floats per sample frame.
    if (supported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        fall_silent(fmt::format("the loopback device cannot render stereo float at {} Hz", rate));
        return;
    }
    std::vector<ALCint> attrs{ALC_FREQUENCY,        rate,          ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT};
    // Plain panning and no limiter, so that the output is the sources' own samples.
    if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF") == ALC_TRUE) {
        attrs.insert(attrs.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    }
    if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") == ALC_TRUE) {
        attrs.insert(attrs.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
    }
    // The attributes are key and value pairs, and OpenAL reads them until this terminating zero.
    attrs.push_back(0);
    al_->context = alcCreateContext(device, attrs.data());
    if (!al_->context || alcMakeContextCurrent(al_->context) != ALC_TRUE) {
        fall_silent(
            fmt::format("the loopback device has no context, OpenAL error 0x{:x}", alcGetError(device)));
        return;
    }
    mode_ = AudioMode::Loopback;
    description_ = fmt::format("loopback renderer, stereo float at {} Hz", rate);
    log::info("audio: {}", description_);
}

// Common end of each failed start. mode_ becomes what runs, while options_.mode keeps what was
// asked for, and comparing against the latter decides between an info line and a warning.
void AudioDevice::fall_silent(std::string why) {
    al_.reset();
    mode_ = AudioMode::Silent;
    description_ = std::move(why);
    // Silence nobody asked for is worth a word where the player listens: the console shows warnings.
    if (options_.mode == AudioMode::Silent) {
        log::info("audio: silent ({})", description_);
    } else {
        log::warn("audio: silent ({}); the game plays without sound", description_);
    }
}

void AudioDevice::set_master_volume(float volume) {
    // std::clamp would let NaN through, since its comparisons with NaN are false.
    if (!std::isfinite(volume)) {
        log::warn("audio: master volume {} is not a number; keeping {}", volume, master_volume_);
        return;
    }
    master_volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (has_openal()) alListenerf(AL_GAIN, master_volume_);
}

void AudioDevice::set_paused(bool paused) {
    // Players are told of changes only, so repeating the same value does not pause or restart a
    // source twice.
    if (paused == paused_) return;
    paused_ = paused;
    for (AudioSource* p : players_) p->on_listener_paused(paused);
}

int AudioDevice::render(int frames) {
    if (mode_ != AudioMode::Loopback || frames <= 0) return 0;
    // Counts floats, not frames: 441 stereo frames need 882.
    const std::size_t n = static_cast<std::size_t>(frames) * LOOPBACK_CHANNELS;
    const std::size_t at = rendered_.size();
    rendered_.resize(at + n);
    al_->render(al_->device, rendered_.data() + at, frames);

    // The seconds are cut to whole frames before the channels are multiplied in, so the cap is
    // even and trimming never splits a left/right pair. The defaults give 60 * 44100 * 2 = 5292000
    // floats.
    const auto cap = static_cast<std::size_t>(options_.loopback_capture_seconds * options_.loopback_rate) *
                     LOOPBACK_CHANNELS;
    if (rendered_.size() > cap) {
        if (!capture_full_warned_) {
            log::warn("audio: loopback capture holds {} s; dropping the oldest output",
                      options_.loopback_capture_seconds);
            capture_full_warned_ = true;
        }
        rendered_.erase(rendered_.begin(),
                        rendered_.begin() + static_cast<std::ptrdiff_t>(rendered_.size() - cap));
    }
    return frames;
}

void AudioDevice::after_update(float /*dt*/, float unscaled_dt) {
    const double seconds = std::max(0.0, static_cast<double>(unscaled_dt));
    if (mode_ == AudioMode::Loopback) {
        // Frame times rarely match a whole number of sample frames, so the fraction is carried
        // over: 0.0167 s at 44100 Hz is 736.47, of which 736 are rendered now and 0.47 is owed to
        // the next update. Without the carry the output would fall behind the frame clock.
        render_debt_ += seconds * options_.loopback_rate;
        const double whole = std::floor(render_debt_);
        render_debt_ -= whole;
        render(static_cast<int>(whole));
    } else if (mode_ == AudioMode::Device) {
        check_connected();
    }
    // Runs after the render and the connection check, so sources are polled in their newest state
    // and players that just lost their device advance silently in this same frame. The silent
    // clock must be held here during the global pause; a paused OpenAL source holds its own
    // position.
    for (AudioSource* p : players_) {
        if (p->al_source_ != 0) {
            p->sync_openal();
        } else if (!paused_) {
            p->advance(seconds);
        }
    }
}

std::size_t AudioDevice::openal_sources() const {
    return static_cast<std::size_t>(std::count_if(players_.begin(), players_.end(),
                                                  [](const AudioSource* p) { return p->al_source_ != 0; }));
}

void AudioDevice::attach(AudioSource& player) {
    // Registered before any OpenAL work, so a player that gets no source is still advanced by
    // after_update.
    players_.push_back(&player);
    if (!has_openal()) return;
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) {
        log::warn("audio: no OpenAL source left for the player on '{}'; it plays silently",
                  player.object().name());
        return;
    }
    // The game's sounds are not placed in the world: every player sits on the listener.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    // Must be set before configure_openal, which writes the settings to al_source_ and may drop it
    // again if the clip gets no buffer.
    player.al_source_ = id;
    player.configure_openal();
}

void AudioDevice::detach(AudioSource& player) {
    players_.erase(std::remove(players_.begin(), players_.end(), &player), players_.end());
}

// Looks the clip up by object identity, so two clips with equal samples get two buffers, while
// players sharing one clip share one.
unsigned int AudioDevice::buffer_for(const std::shared_ptr<const AudioClip>& clip) {
    if (!has_openal() || !clip) return 0;
    // Must come before the search: a new clip can be allocated at a dead clip's address, and a
    // stale entry with that key would then return the old sound.
    drop_unused_buffers();
    for (const OpenAl::Buffer& b : al_->buffers) {
        if (b.key == clip.get()) return b.id;
    }
    // OpenAL keeps an error until it is read, so an older one is cleared before the calls whose
    // result is tested.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        log::warn("audio: no OpenAL buffer for clip '{}'; it plays silently", clip->name());
        return 0;
    }
    const auto rate = static_cast<ALsizei>(AudioClip::SAMPLE_RATE);
    if (clip->format() == SampleFormat::Int16) {
        const auto s = clip->int16s();
        alBufferData(id, AL_FORMAT_MONO16, s.data(), static_cast<ALsizei>(s.size_bytes()), rate);
    } else if (al_->float_buffers) {
        const auto s = clip->floats();
        alBufferData(id, AL_FORMAT_MONO_FLOAT32, s.data(), static_cast<ALsizei>(s.size_bytes()), rate);
    } else {
        // Without float buffers the clip is converted to 16 bits. The factor 32767 keeps 1.0
        // inside the range, where 32768 would overflow; 0.5 becomes 16383.5 and rounds to 16384.
        std::vector<std::int16_t> s(clip->sample_count());
        for (std::size_t i = 0; i < s.size(); ++i) {
            s[i] =
                static_cast<std::int16_t>(std::lround(std::clamp(clip->sample(i), -1.0f, 1.0f) * 32767.0f));
        }
        alBufferData(id, AL_FORMAT_MONO16, s.data(), static_cast<ALsizei>(s.size() * sizeof(std::int16_t)),
                     rate);
    }
    if (const ALenum e = alGetError(); e != AL_NO_ERROR) {
        log::warn("audio: OpenAL refused clip '{}' (error 0x{:x}); it plays silently", clip->name(), e);
        alDeleteBuffers(1, &id);
        return 0;
    }
    al_->buffers.push_back({clip, clip.get(), id});
    return id;
}

void AudioDevice::drop_unused_buffers() {
    // A clip nobody holds any more is on no source either (a player lets go of its buffer before
    // it lets go of the clip), so its buffer can go.
    auto& buffers = al_->buffers;
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (it->clip.expired()) {
            alDeleteBuffers(1, &it->id);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioDevice::check_connected() {
    if (!al_ || !al_->disconnect_ext) return;
    // Starts as connected, so a query that writes nothing does not count as a lost device.
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(al_->device, ALC_CONNECTED, 1, &connected);
    if (connected == ALC_TRUE) return;
    log::warn("audio: the output device '{}' was lost; going on silently", description_);
    // Sources go first, while their context exists; the players keep their state and position and
    // carry on by the silent clock.
    for (AudioSource* p : players_) p->drop_openal();
    al_.reset();
    mode_ = AudioMode::Silent;
    description_ = "the output device was lost";
}

}  // namespace cv
