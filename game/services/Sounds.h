#pragma once
// One sound: the identifier it answers to, its clip and how it plays.
#include <memory>

#include "game/services/SoundManager.h"

namespace cv {
class AudioClip;
}

class Sounds {
public:
    SoundManager::AudioType Type = SoundManager::AudioType::None;
    std::shared_ptr<const cv::AudioClip> Audio;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool IsLoop = false;
    // Obeys the music switch instead of the sound switch.
    bool IsMusic = false;
    // Several copies may play at once.
    bool IsMultiple = false;
};
