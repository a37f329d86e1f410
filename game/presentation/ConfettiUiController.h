#pragma once
// The confetti of the win screen: a set of particle systems played and stopped together.
#include <vector>

#include "platform/core/component.h"

namespace cv {
class ParticleSystem;
}

class ConfettiUiController : public cv::Component {
public:
    inline static ConfettiUiController* Instance = nullptr;

    // Scene value.
    std::vector<cv::ParticleSystem*> Confetti;

    // Every system from time 0.
    void Play();
    void Stop();

protected:
    void awake() override;
    // In start, after the systems below have woken (and played on awake).
    void start() override { Stop(); }
    void on_destroy() override;
};
