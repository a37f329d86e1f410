#pragma once
// Called by the dribbling animation at each bounce: plays the user's dribble sounds, alternating
// the soft bounce with a random one of the other two. Silent under any other player.
#include <cstdint>

#include "game/services/SoundManager.h"
#include "platform/core/component.h"

class BouncingAnimationEvent : public cv::Component {
public:
    static constexpr std::uint32_t RANDOM_SEED = 6759192u;

    void PlayBounce();
    [[nodiscard]] SoundManager::AudioType LastBounce() const { return _lastBounce; }

protected:
    void awake() override;

private:
    // Its own xorshift32 stream, so dribbling never shifts the game's random sequence.
    std::uint32_t NextRandom();

    SoundManager::AudioType _lastBounce = SoundManager::AudioType::Button;
    bool _isPlayer = false;
    std::uint32_t _rand = RANDOM_SEED;
};
