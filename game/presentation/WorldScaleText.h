#pragma once
// A text that pops up at a point of the world (the perfect text over the hoop, the three-point
// text of the meter): grows to a slightly random scale in a slightly random time, stays a moment,
// shrinks away, and turns to the main camera.
#include <glm/vec3.hpp>

#include "game/presentation/AnimatedText.h"

class WorldScaleText : public AnimatedText {
public:
    float m_targetScale = 1.0f;
    float m_durationRandomness = 0.35f;
    float m_scaleRandomness = 0.3f;

    void InitText(glm::vec3 spawnPoint);
    // At the world origin.
    void ShowText() override { InitText(glm::vec3(0.0f)); }
    void HideText() override;

    [[nodiscard]] bool IsPlaying() const { return _pointTextSeq.is_active(); }

protected:
    void on_disable() override { HideText(); }

private:
    float _disappearDuration = 0.3f;
    float _lifeTime = 0.3f;
    cv::Sequence _pointTextSeq;
};
