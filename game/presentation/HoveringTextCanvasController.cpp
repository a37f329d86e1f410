/*
 * PlayAnimation sets the texts and starts a routine that moves, fades and finally hides the
 * message, one step per frame. Only one routine runs at a time, and its clocks are local, so a
 * restart begins from zero.
 */
#include "game/presentation/HoveringTextCanvasController.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

void HoveringTextCanvasController::awake() {
    if (!Instance) Instance = this;
    // Read before any animation writes the alpha, because it is the shadow's full value for every
    // later message.
    if (HoveringTextShadow) _shadowAlpha = HoveringTextShadow->alpha();
}

void HoveringTextCanvasController::on_destroy() {
    if (Instance == this) Instance = nullptr;
}

void HoveringTextCanvasController::PlayAnimation(const std::string& text) {
    // Otherwise the older routine would go on writing position and alpha, and would switch the
    // canvas off during the new message.
    stop_routine(_animationRoutine);
    if (HoveringText) HoveringText->set_text(text);
    if (HoveringTextShadow) HoveringTextShadow->set_text(text);
    if (!is_active_and_enabled()) {
        cv::log::error("HoveringTextCanvasController on '{}' is inactive; the message '{}' is not shown",
                       object().name(), text);
        return;
    }
    _animationRoutine = start_routine(Animate());
}

void HoveringTextCanvasController::SetAlphas(float message, float shadow) {
    if (HoveringText) HoveringText->set_alpha(message);
    if (HoveringTextShadow) HoveringTextShadow->set_alpha(shadow);
}

cv::Routine HoveringTextCanvasController::Animate() {
    const glm::vec3 start(0.0f);
    transform().set_local_position(start);
    SetAlphas(1.0f, _shadowAlpha);
    if (ParentCanvas) ParentCanvas->set_enabled(true);
    float elapsed = 0.0f;
    float fadeElapsed = 0.0f;
    for (bool first = true;; first = false) {
        // The first pass skips the end and fade tests, so the message is drawn at least once at
        // its start with full alpha.
        if (!first) {
            if (elapsed > Duration) {
                if (ParentCanvas) ParentCanvas->set_enabled(false);
                SetAlphas(0.0f, 0.0f);
                co_return;
            }
            if (elapsed >= FadeDelay && fadeElapsed <= TransparencyDuration) {
                const float a = glm::mix(1.0f, 0.0f, fadeElapsed / TransparencyDuration);
                // The shadow fades at a third of the message's alpha, capped at its own full
                // value: 0.75 s into the fade the message is at 0.5 and the shadow at about 0.17.
                SetAlphas(a, std::clamp(a / 3.0f, 0.0f, _shadowAlpha));
                fadeElapsed += cv::Time::delta_time();
            }
        }
        transform().set_local_position(start +
                                       (TargetPosition - start) * std::clamp(elapsed / Duration, 0.0f, 1.0f));
        elapsed += cv::Time::delta_time();
        co_await cv::NextFrame{};
    }
}
