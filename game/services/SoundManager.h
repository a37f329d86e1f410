#pragma once
// SoundManager: every sound effect and both ambience loops play through it.
//
// Each sound is a Sounds asset (clip, volume, pitch, loop and music flags) answering to one
// AudioType. Players come from a pool of copies of AudioSourceTemp that only grows: a sound that
// already holds a player reuses it (a non-multiple sound restarts on its own player; a multiple
// one takes another player while its copy still plays), otherwise the first idle player is
// reconfigured, and a new one is made only when every player is busy.
//
// The user's switches (settings panel) gate new requests: sound effects by the sound switch,
// ambience by the music switch; a request while its switch is off is ignored without a word.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/lifetime.h"

class Sounds;
namespace cv {
class AudioSource;
struct Template;
}  // namespace cv

class SoundManager : public cv::Component {
public:
    enum class AudioType : std::int32_t {
        Button = 0,
        Buzzer = 1,
        PerfectNetSwish = 2,
        BounceSoft = 3,
        BounceMid = 4,
        BounceHeavy = 5,
        Board = 6,
        Buy = 7,
        SuccessNetSwish = 8,
        ThrowingBallBouncing = 9,
        ParkAmbiance = 10,
        MatchAmbiance = 11,
        ChargeTick = 12,  // the shoot meter while it fills, pitched by the charge
        Miss = 13,        // the user's shot missed
        None = 21,
    };

    static constexpr const char* NO_ASSET_ERROR = "There is no SO for this Type of Audio";
    static constexpr const char* NO_PLAYER_ERROR = "Sound Manger PlaySound Audio Source NULL";
    static constexpr float DEFAULT_BOUNCE_COUNT_WITH_SOUND = 2.0f;

    // "PerfectNetSwish"; "" for a value outside the enumeration.
    [[nodiscard]] static std::string_view AudioTypeName(AudioType type);
    [[nodiscard]] static std::optional<AudioType> ParseAudioType(std::string_view name);

    // The live manager; a second one removes itself.
    inline static SoundManager* Instance = nullptr;

    // Scene values.
    const cv::Template* AudioSourceTemp = nullptr;
    std::vector<const Sounds*> m_sounds;

    void PlaySound(AudioType type = AudioType::Button);
    void PlaySound(AudioType type, float pitch);
    void PlaySoundWithVolume(AudioType type, float multiplier);
    void StopSound(AudioType type = AudioType::Button);
    void PauseSound(AudioType type);
    // Fades the sound's player to `to` over `duration` seconds, then puts its volume back.
    void DoFadeout(AudioType type, float to, float duration);
    // DoFadeout of the training music.
    void DoFadeoutMusic(float to, float delay);

    // Off stops both ambiences; on starts the one of the current state (training or match), if any.
    void SetMusicActive(bool isActive);
    // Sounds already playing go on.
    void SetSoundActive(bool isActive) { _isSoundOn = isActive; }
    [[nodiscard]] bool IsMusicOn() const { return _isMusicOn; }
    [[nodiscard]] bool IsSoundOn() const { return _isSoundOn; }

    // Every player of the pool as it is now; players made later are not muted.
    void MuteAudios() { SetMute(true); }
    void UnmuteAudios() { SetMute(false); }

    // Stops the current training music and makes `audioType` the training music (not started).
    void UpdateInGameMusic(AudioType audioType);
    void PlayIngameMusic() { PlaySound(_currentMusicType); }
    void PlayMatchMusic() { PlaySound(_matchMusicType); }
    void StopIngameMusic() { StopSound(_currentMusicType); }
    void StopMatchMusic() { StopSound(_matchMusicType); }
    [[nodiscard]] AudioType CurrentMusicType() const { return _currentMusicType; }

    // How many bounces of the user's thrown ball make a sound (remote, read when created).
    [[nodiscard]] int BounceCountWithSound() const { return _bounceCountWithSound; }

    // The first asset of that type; when isPlay, only if its switch is on. None (with an error
    // line) when no asset has the type.
    const Sounds* FindSound(AudioType type, bool isPlay = true);
    // The pool's player already holding the sound's clip (an idle one for a multiple sound).
    cv::AudioSource* FindExistAudioSource(AudioType type);
    // The first idle player, or a new one.
    cv::AudioSource* FindOrCreateAudioSource();

    // The pool, in creation order.
    [[nodiscard]] std::size_t PoolSize() const { return _audioSources.size(); }
    [[nodiscard]] cv::AudioSource* PoolPlayer(std::size_t i) const { return _audioSources[i].get(); }

protected:
    void awake() override;
    void on_destroy() override;

private:
    void Play(AudioType type, std::optional<float> pitch, std::optional<float> volumeMultiplier);
    void SetMute(bool mute);

    std::vector<cv::WeakRef<cv::AudioSource>> _audioSources;
    AudioType _currentMusicType = AudioType::ParkAmbiance;
    AudioType _matchMusicType = AudioType::MatchAmbiance;
    bool _isMusicOn = true;
    bool _isSoundOn = true;
    int _bounceCountWithSound = 0;
};
