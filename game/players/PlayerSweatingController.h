#pragma once
// Sweat on a tired player: past the sweat threshold (PlayerExhaustData::SweatParticleStartTime)
// the sweat particles play, thicker the closer the player is to spent, and the player counts as
// tired (IsStartSweating: the exhausted pose after a shot, the slow-down hint, the tired-shot
// analytics). Rest back to the threshold or below stops it. The exhaust controller calls the
// steps; this component only keeps the state.
#include "platform/core/component.h"
#include "platform/core/event.h"

struct PlayerExhaustData;
namespace cv {
class ParticleSystem;
}

class PlayerSweatingController : public cv::Component {
public:
    // Particles per second when spent; 0 at the threshold.
    static constexpr float MAX_SWEAT_RATE = 60.0f;

    // Authored: the sweat particle system.
    cv::ParticleSystem* m_exhaustParticle = nullptr;

    cv::Event<> SweatingStarted;
    cv::Event<> SweatingEnd;

    [[nodiscard]] bool IsStartSweating() const { return _isStartSweating; }

    // Starts sweating if not sweating and exhaustion is above the threshold.
    void SweatPlayerIfThresholdPassed();
    // Stops sweating if sweating and exhaustion is back at the threshold or below.
    void StopSweatingAfterRest();
    void StartSweat();
    // Stops the particles, clears the flag and raises SweatingEnd, whatever the state.
    void StopSweat();
    // While sweating: the emission rate from 0 at the threshold to MAX_SWEAT_RATE when spent.
    void SetSweatingParticleAmount();

protected:
    void awake() override;

private:
    const PlayerExhaustData* _playerExhaustData = nullptr;
    bool _isStartSweating = false;
};
