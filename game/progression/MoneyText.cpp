/*
 * Plays the money label as one tween sequence: grow, hold, shrink to nothing. InitText first goes
 * through HideText, which kills the sequence in progress, so that two of them do not drive the
 * same scale.
 */
#include "game/progression/MoneyText.h"

#include <string>

#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"

void MoneyText::awake() {
    if (!m_text) m_text = get_component<cv::ui::Text>();
}

void MoneyText::InitText(glm::vec3 spawnPoint, int moneyAmount) {
    HideText();
    transform().set_position({TEXT_X, spawnPoint.y, spawnPoint.z});
    const float duration =
        cv::random().range(m_duration - DURATION_RANDOMNESS, m_duration + DURATION_RANDOMNESS);
    // With the default target of 1.0 the text grows to somewhere between 0.7 and 1.3.
    const float endScale =
        cv::random().range(m_targetScale - SCALE_RANDOMNESS, m_targetScale + SCALE_RANDOMNESS);
    if (m_text) m_text->set_text("+" + std::to_string(moneyAmount));
    _pointTextSeq = cv::tween::sequence();
    _pointTextSeq.append(cv::tween::scale_uniform(transform(), endScale, duration).set_ease(m_animEase))
        .append_interval(LIFE_TIME)
        .append(
            cv::tween::scale_uniform(transform(), 0.0f, DISAPPEAR_DURATION).set_ease(cv::Ease::InOutQuad));
    // Ends the sequence with this component, whose transform it scales.
    _pointTextSeq.set_link(lifetime());
    FaceMainCamera();
}

void MoneyText::HideText() {
    _pointTextSeq.kill();
    SetUniformScale(0.0f);
}
