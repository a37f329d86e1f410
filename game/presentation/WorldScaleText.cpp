/*
 * Plays the pop-up as one sequence of grow, hold and shrink, with its scale and grow time drawn
 * afresh on each call.
 */
#include "game/presentation/WorldScaleText.h"

#include "game/presentation/RandomExtensions.h"
#include "platform/core/scene_object.h"
#include "platform/tween/tweens.h"

void WorldScaleText::InitText(glm::vec3 spawnPoint) {
    // Ends a pop-up still playing, so two sequences never drive the same scale.
    HideText();
    transform().set_position(spawnPoint);
    const float duration = RandomExtensions::GetRandomNumberAroundTo(m_duration, m_durationRandomness);
    const float endScale = RandomExtensions::GetRandomNumberAroundTo(m_targetScale, m_scaleRandomness);
    _pointTextSeq = cv::tween::sequence();
    _pointTextSeq.append(cv::tween::scale_uniform(transform(), endScale, duration).set_ease(m_animEase))
        .append_interval(_lifeTime)
        .append(
            cv::tween::scale_uniform(transform(), 0.0f, _disappearDuration).set_ease(cv::Ease::InOutQuad));
    // Tied to this component's lifetime, as the tweens use its transform.
    _pointTextSeq.set_link(lifetime());
    FaceMainCamera();
}

void WorldScaleText::HideText() {
    _pointTextSeq.kill();
    SetUniformScale(0.0f);
}
