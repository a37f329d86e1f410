#include "content/templates/Ads.h"

#include "content/templates/FeedbackUi.h"
#include "game/services/AdManager.h"
#include "game/services/AdUtility.h"
#include "game/services/BannerController.h"
#include "platform/core/scene.h"

namespace templates {

void AddAds(cv::SceneObject& parent) {
    namespace ui = feedback_ui;
    cv::Scene& scene = parent.scene();
    scene.create_object(kAdManager, &parent).add_component<AdManager>();
    scene.create_object(kAdUtility, &parent).add_component<AdUtility>();

    // The backdrop behind a banner: a dark strip the height of a standard banner, faded in and out
    // with the banner itself. It catches no touches, so the court under it stays playable.
    cv::SceneObject& canvas = ui::Canvas(parent, kBannerCanvas, kBannerSortOrder, true);
    const ui::Place strip{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0, 150}, {0, 0}};
    cv::ui::Image& backdrop = ui::Image(canvas, "BannerBackground", strip, "", {0.05f, 0.05f, 0.07f, 1.0f});
    backdrop.set_raycast_target(false);
    auto& banner = canvas.add_component<BannerController>();
    banner.BannerBackground = backdrop.object().get_component<cv::ui::RectTransform>();
}

}  // namespace templates
