/*
 * Chooses a dribble sound that differs from the last one by drawing again on a repeat, using a
 * private random stream that awake restarts from the fixed seed.
 */
#include "game/shooting/BouncingAnimationEvent.h"

#include "game/players/UserPlayer.h"
#include "platform/core/scene_object.h"

void BouncingAnimationEvent::awake() {
    _isPlayer = object().get_component_in_parent<UserPlayer>() != nullptr;
    _rand = RANDOM_SEED;
}

std::uint32_t BouncingAnimationEvent::NextRandom() {
    const std::uint32_t s = _rand;
    std::uint32_t x = s;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    _rand = x;
    return s;
}

void BouncingAnimationEvent::PlayBounce() {
    if (!_isPlayer) return;
    using AudioType = SoundManager::AudioType;
    auto candidate = AudioType::BounceSoft;
    while (candidate == _lastBounce) {
        // The upper 32 bits of s * 3 map the draw to 0, 1 or 2, for example s = 0x80000000 gives
        // 1; the product needs 64 bits.
        const std::uint64_t s = NextRandom();
        candidate = static_cast<AudioType>(static_cast<int>(AudioType::BounceSoft) +
                                           static_cast<int>((s * 3u) >> 32));
    }
    _lastBounce = candidate;
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(candidate);
}
