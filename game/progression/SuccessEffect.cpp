/*
 * Keeps the element at zero scale until SuccessAnim grows it, holds it and shrinks it again: 0.25
 * + 0.1 + 0.19 = 0.54 s with the default duration.
 */
#include "game/progression/SuccessEffect.h"

#include "platform/core/scene_object.h"
#include "platform/tween/tweens.h"

void SuccessEffect::awake() {
    transform().set_local_scale(glm::vec3(0.0f));
}

void SuccessEffect::on_disable() {
    _tween.kill();
}

void SuccessEffect::SuccessAnim(glm::vec2 pos) {
    _tween.kill();
    cv::Transform& t = transform();
    t.set_local_position({pos.x, pos.y, 0.0f});
    // A pop killed halfway leaves its scale behind, so the next starts from zero.
    t.set_local_scale(glm::vec3(0.0f));
    cv::Sequence pop = cv::tween::sequence();
    pop.append(cv::tween::scale_uniform(t, m_targetScale, m_duration).set_ease(m_ease))
        .append_interval(HOLD_TIME)
        .append(cv::tween::scale_uniform(t, 0.0f, SHRINK_TIME));
    pop.set_link(lifetime());
    _tween = pop;
}
