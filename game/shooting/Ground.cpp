/*
 * Plays a randomly chosen bounce sound when a ball touches the floor, and takes one from the
 * ball's own count of audible bounces.
 */
#include "game/shooting/Ground.h"

#include "game/services/SoundManager.h"
#include "game/shooting/Ball.h"
#include "platform/core/random.h"

void Ground::InteractBegin(StateMachine& /*stateMachine*/, Ball& ball) {
    if (ball.BounceCountWithSound <= 0) return;
    const int n = cv::random().range(0, 3);
    const auto type =
        static_cast<SoundManager::AudioType>(static_cast<int>(SoundManager::AudioType::BounceSoft) + n);
    if (SoundManager::Instance) SoundManager::Instance->PlaySoundWithVolume(type, BOUNCE_VOLUME);
    // Spent even when no SoundManager exists to play the sound.
    --ball.BounceCountWithSound;
}
