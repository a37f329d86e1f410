/*
 * Fades the banner backdrop by tweening its CanvasGroup's alpha: awake finds the components and
 * starts it invisible, then Show and Hide both go through Fade.
 */
#include "game/services/BannerController.h"

#include "platform/core/application.h"
#include "platform/core/log.h"

void BannerController::awake() {
    // The newest controller takes over Instance; on_destroy clears it only while it still points
    // to the one being destroyed.
    Instance = this;
    _canvasGroup = get_component<cv::ui::CanvasGroup>();
    _canvas = get_component<cv::ui::Canvas>();
    if (_canvas) _canvas->set_enabled(true);
    if (_canvasGroup) _canvasGroup->set_alpha(0.0f);
    if (!_canvasGroup || !_canvas) {
        cv::log::error(
            "BannerController on '{}' needs a Canvas and a CanvasGroup; the backdrop will not show.",
            object().name());
    }
    if (BannerBackground && cv::application().platform == cv::Platform::Android) {
        const glm::vec2 size = BannerBackground->size_delta();
        BannerBackground->set_size_delta({size.x, size.y + ANDROID_EXTRA_HEIGHT});
    }
}

void BannerController::on_destroy() {
    if (Instance == this) Instance = nullptr;
}

void BannerController::Fade(float alpha) {
    if (!_canvasGroup) return;
    // The newest call owns the alpha.
    if (_fade.is_active()) _fade.kill();
    cv::ui::CanvasGroup* group = _canvasGroup;
    // The start value comes from the getter, so a fade reversed at alpha 0.4 goes on from 0.4 and
    // does not jump.
    _fade = cv::tween::to_float([group] { return group->alpha(); }, [group](float a) { group->set_alpha(a); },
                                alpha, AnimationDuration)
                .set_link(lifetime());
}
