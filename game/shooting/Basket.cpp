/*
 * Publishes the hoop through the state machine while it is enabled, and plays its shake. ShakeHoop
 * builds the whole sequence in one call and keeps it in _shakeTween, so that the next hit or a
 * disable can kill it.
 */
#include "game/shooting/Basket.h"

#include <glm/glm.hpp>

#include "game/game_flow/StateMachine.h"
#include "game/services/TapticBrask.h"
#include "game/shooting/ShootTargetAreaController.h"
#include "platform/core/application.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/tween/easing.h"
#include "platform/tween/tweens.h"

void Basket::awake() {
    _shootTargetAreaController = get_component<::ShootTargetAreaController>();
}

void Basket::on_enable() {
    if (StateMachine::Instance) StateMachine::Instance->Basket = this;
}

void Basket::on_disable() {
    // Clears the slot only while it still holds this basket, so that one registered since then
    // keeps its place.
    if (StateMachine::Instance && StateMachine::Instance->Basket == this)
        StateMachine::Instance->Basket = nullptr;
    _shakeTween.kill();
}

void Basket::ShakeHoop(bool isBallBelongToUser) {
    _shakeTween.kill();
    _shakeTween = cv::tween::sequence();
    _shakeTween.set_update(cv::UpdateType::Fixed);
    cv::Random& random = cv::random();
    cv::Transform& t = transform();
    const bool tap = cv::application().platform != cv::Platform::Android && isBallBelongToUser;
    const int count = random.range(4, 8);
    for (int i = 0; i < count; ++i) {
        // Falls linearly from 1: with count = 4 the factors are 1, 0.75, 0.5 and 0.25. It scales
        // both the random angle and the random duration, so later tilts tend to be smaller and
        // quicker.
        const float f = glm::mix(1.0f, 0.0f, static_cast<float>(i) / static_cast<float>(count));
        const int angle = random.range(-5, 20);
        const float duration = random.range(0.1f, 0.25f);
        _shakeTween.append(cv::tween::rotate_local(t, glm::vec3(static_cast<float>(angle) * f, 0.0f, 0.0f),
                                                   f * duration, cv::RotateMode::Fast)
                               .set_ease(cv::Ease::InOutBounce));
        // All at once, as the sequence is built.
        if (tap) TapticBrask::Light();
    }
    // The last factor in the loop is 1 / count, not 0, so a separate step has to bring the hoop
    // back to zero rotation.
    _shakeTween.append(
        cv::tween::rotate_local(t, glm::vec3(0.0f), random.range(0.1f, 0.25f), cv::RotateMode::Fast)
            .set_ease(cv::Ease::InOutBounce));
}
