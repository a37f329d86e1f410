/*
 * Plays sounds by type on a pool of audio sources that grows on demand from a template. A play
 * request passes through FindSound, which picks the asset and applies the sound and music
 * settings, then looks for a source already holding that clip, then for an idle or new one. The
 * pool keeps weak references, so each loop over it must expect sources that are gone. awake has to
 * run before the first play, since it loads the two settings.
 */
#include "game/services/SoundManager.h"

#include <array>
#include <climits>
#include <cmath>
#include <utility>

#include "game/game_flow/StateMachine.h"
#include "game/presentation/SettingsType.h"
#include "game/presentation/SettingsUIController.h"
#include "game/services/RemoteConfigUtility.h"
#include "game/services/RemoteKey.h"
#include "game/services/Sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"
#include "platform/tween/tweens.h"

namespace {

using AudioType = SoundManager::AudioType;

// Used in both directions, so types and names must each be unique. A new type needs a row here and
// a larger array size.
constexpr std::array<std::pair<AudioType, std::string_view>, 15> kNames{{
    {AudioType::Button, "Button"},
    {AudioType::Buzzer, "Buzzer"},
    {AudioType::PerfectNetSwish, "PerfectNetSwish"},
    {AudioType::BounceSoft, "BounceSoft"},
    {AudioType::BounceMid, "BounceMid"},
    {AudioType::BounceHeavy, "BounceHeavy"},
    {AudioType::Board, "Board"},
    {AudioType::Buy, "Buy"},
    {AudioType::SuccessNetSwish, "SuccessNetSwish"},
    {AudioType::ThrowingBallBouncing, "ThrowingBallBouncing"},
    {AudioType::ParkAmbiance, "ParkAmbiance"},
    {AudioType::MatchAmbiance, "MatchAmbiance"},
    {AudioType::ChargeTick, "ChargeTick"},
    {AudioType::Miss, "Miss"},
    {AudioType::None, "None"},
}};

// Converting a float outside the int range is undefined, hence the checks before the cast. INT_MAX
// rounds up to 2147483648 as a float, so the test is >= and not >. 2.9 gives 2, -2.9 gives -2, and
// NaN or infinity gives the fallback.
int Truncated(float value, int fallback) {
    if (!std::isfinite(value)) return fallback;
    const float t = std::trunc(value);
    if (t >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (t <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(t);
}

}  // namespace

std::string_view SoundManager::AudioTypeName(AudioType type) {
    for (const auto& [t, name] : kNames) {
        if (t == type) return name;
    }
    return {};
}

// Exact case. "None" is a valid name and gives AudioType::None; nullopt means the name is unknown.
std::optional<SoundManager::AudioType> SoundManager::ParseAudioType(std::string_view name) {
    for (const auto& [t, n] : kNames) {
        if (n == name) return t;
    }
    return std::nullopt;
}

void SoundManager::awake() {
    // A second manager removes itself and leaves the first one's state alone.
    if (Instance && Instance != this) {
        scene().destroy(*this);
        return;
    }
    Instance = this;
    _isSoundOn = SettingsUIController::GetPref(SettingsType::Sound);
    _isMusicOn = SettingsUIController::GetPref(SettingsType::Music);
    // Read once here, so a new remote value counts only from the next awake. The service holds a
    // float, which is cut to a whole count.
    _bounceCountWithSound =
        Truncated(RemoteConfigUtility::GetInstance().GetRemoteFloatWithKey(
                      RemoteKey::BOUNCE_COUNT_WITH_SOUND, DEFAULT_BOUNCE_COUNT_WITH_SOUND, true),
                  static_cast<int>(DEFAULT_BOUNCE_COUNT_WITH_SOUND));
}

void SoundManager::on_destroy() {
    // The check matters for a duplicate destroyed in awake: it must not clear the pointer to the
    // manager that stays.
    if (Instance == this) Instance = nullptr;
}

// With isPlay false the settings are ignored, so a source can be looked up even while its kind of
// sound is switched off. With isPlay true a switched-off sound gives null without an error; only a
// type with no asset is logged.
const Sounds* SoundManager::FindSound(AudioType type, bool isPlay) {
    for (const Sounds* sound : m_sounds) {
        if (!sound || sound->Type != type) continue;
        if (!isPlay) return sound;
        const bool on = sound->IsMusic ? _isMusicOn : _isSoundOn;
        return on ? sound : nullptr;
    }
    cv::log::error("{}", NO_ASSET_ERROR);
    return nullptr;
}

cv::AudioSource* SoundManager::FindExistAudioSource(AudioType type) {
    const Sounds* sound = FindSound(type, false);
    if (!sound) return nullptr;
    for (const auto& ref : _audioSources) {
        cv::AudioSource* player = ref.get();
        // Sources without a clip are passed over, so an asset whose Audio is null matches nothing.
        if (!player || !player->clip() || player->clip() != sound->Audio) continue;
        // A sound that may overlap itself needs another source while this one is busy; other
        // sounds get the same source back.
        if (sound->IsMultiple && player->is_playing()) continue;
        return player;
    }
    return nullptr;
}

// Any source that is not playing will do, whatever clip it last held, so the caller must set it up
// again.
cv::AudioSource* SoundManager::FindOrCreateAudioSource() {
    for (const auto& ref : _audioSources) {
        cv::AudioSource* player = ref.get();
        if (player && !player->is_playing()) return player;
    }
    if (!AudioSourceTemp || !*AudioSourceTemp) return nullptr;
    cv::SceneObject& copy = scene().instantiate(*AudioSourceTemp, &object());
    cv::AudioSource* player = copy.get_component<cv::AudioSource>();
    if (!player) {
        // The template had no audio source, so the copy is removed and not left behind unused in
        // the scene.
        scene().destroy(copy);
        return nullptr;
    }
    _audioSources.push_back(player->weak_ref<cv::AudioSource>());
    return player;
}

void SoundManager::Play(AudioType type, std::optional<float> pitch, std::optional<float> volumeMultiplier) {
    const Sounds* sound = FindSound(type, true);
    if (!sound) return;
    cv::AudioSource* player = FindExistAudioSource(type);
    if (!player) {
        player = FindOrCreateAudioSource();
        if (player) {
            // A source from the pool may still carry another sound's settings, so all four are
            // overwritten.
            player->set_clip(sound->Audio);
            player->set_volume(sound->Volume);
            player->set_pitch(sound->Pitch);
            player->set_loop(sound->IsLoop);
        }
    }
    if (!player) {
        cv::log::error("{}", NO_PLAYER_ERROR);
        return;
    }
    if (pitch) player->set_pitch(*pitch);
    // Scales the asset's volume, not the source's current one, so repeated calls do not add up:
    // 0.5 with multiplier 0.5 gives 0.25 every time.
    if (volumeMultiplier) player->set_volume(sound->Volume * *volumeMultiplier);
    player->play();
}

void SoundManager::PlaySound(AudioType type) {
    Play(type, std::nullopt, std::nullopt);
}

void SoundManager::PlaySound(AudioType type, float pitch) {
    Play(type, pitch, std::nullopt);
}

void SoundManager::PlaySoundWithVolume(AudioType type, float multiplier) {
    Play(type, std::nullopt, multiplier);
}

void SoundManager::StopSound(AudioType type) {
    if (cv::AudioSource* player = FindExistAudioSource(type)) player->stop();
}

void SoundManager::PauseSound(AudioType type) {
    if (cv::AudioSource* player = FindExistAudioSource(type)) player->pause();
}

void SoundManager::DoFadeout(AudioType type, float to, float duration) {
    cv::AudioSource* player = FindExistAudioSource(type);
    if (!player) return;
    const float before = player->volume();
    const cv::Lifetime life = player->lifetime();
    // The callbacks hold a raw pointer, so the tween is linked to the source's lifetime. On
    // completion the starting volume returns, so a fade from 0.8 to 0 does not leave the source
    // silent for its next use.
    cv::tween::to_float([player] { return player->volume(); }, [player](float v) { player->set_volume(v); },
                        to, duration)
        .set_link(life)
        .on_complete([player, before] { player->set_volume(before); });
}

void SoundManager::DoFadeoutMusic(float to, float delay) {
    // The delay argument is used as the length of the fade; the fade starts at once.
    DoFadeout(_currentMusicType, to, delay);
}

void SoundManager::SetMusicActive(bool isActive) {
    // Set before any music starts, because FindSound refuses music assets while this is false.
    _isMusicOn = isActive;
    if (!isActive) {
        StopIngameMusic();
        StopMatchMusic();
        return;
    }
    const StateMachine* machine = StateMachine::Instance;
    const State* state = machine ? machine->CurrentState() : nullptr;
    // With no state machine or no current state only the setting changes. Otherwise just the
    // training and match states start music.
    if (!state) return;
    if (state == machine->TrainingState) {
        PlayIngameMusic();
    } else if (state == machine->MatchState) {
        PlayMatchMusic();
    }
}

// Acts on the sources directly and leaves the sound and music settings as they are.
void SoundManager::SetMute(bool mute) {
    for (const auto& ref : _audioSources) {
        if (cv::AudioSource* player = ref.get()) player->set_mute(mute);
    }
}

// Stops the old music and records the new type; starting it is left to the caller.
void SoundManager::UpdateInGameMusic(AudioType audioType) {
    StopIngameMusic();
    _currentMusicType = audioType;
}
