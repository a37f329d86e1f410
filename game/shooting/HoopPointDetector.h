#pragma once
// The scoring trigger inside the hoop, just below the rim. Every ball that enters it scores for
// whoever threw it, whatever the shot was decided as: the thrower's match points grow, the net
// starts to catch the ball, and a user's basket pays, counts for the zone, and plays its sound,
// texts and haptics.
#include "game/shooting/IInteractableEnter.h"
#include "platform/core/component.h"

namespace cv {
class ParticleSystem;
}

class HoopPointDetector : public cv::Component, public IInteractableEnter {
public:
    // Authored: where the perfect text and the money text appear, and the dust of a perfect basket.
    cv::Transform* m_perfectTextSpawnPosHolder = nullptr;
    cv::Transform* m_moneyTextSpawnPosHolder = nullptr;
    cv::ParticleSystem* m_hoopDustParticle = nullptr;

    void InteractBegin(StateMachine& stateMachine, Ball& ball) override;

private:
    void UserBasketFeedback(StateMachine& stateMachine, const Ball& ball);
};
