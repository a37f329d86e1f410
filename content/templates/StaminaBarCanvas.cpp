// The user's stamina bar: a screen canvas in the user player's tree with a horizontal bar under
// the shooter whose fill is the stamina left.
//
//   StaminaBarCanvas   canvas, scaler, group, StaminaBarCanvasController
//     Bar              background strip
//       Fill           filled from the left; the stamina bar's controller drives it
#include <glm/glm.hpp>

#include "content/templates/Templates.h"
#include "game/shooting/StaminaBarCanvasController.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace templates {
namespace {

constexpr glm::vec2 BAR_SIZE{360.0f, 28.0f};  // canvas units
constexpr float FILL_INSET = 4.0f;            // canvas units on every side
constexpr glm::vec4 BACKGROUND_COLOR{0.08f, 0.09f, 0.12f, 0.75f};
// The fill's colour by how spent the player is: fresh green, yellow halfway, red when spent.
constexpr glm::vec3 FRESH_COLOR{0.3f, 0.9f, 0.4f};
constexpr glm::vec3 TIRED_COLOR{1.0f, 0.85f, 0.2f};
constexpr glm::vec3 SPENT_COLOR{0.95f, 0.2f, 0.15f};

void SetStaminaGradient(cv::Gradient& gradient) {
    const cv::Status set = gradient.set_keys({{.color = FRESH_COLOR, .time = 0.0f},
                                              {.color = TIRED_COLOR, .time = 0.5f},
                                              {.color = SPENT_COLOR, .time = 1.0f}},
                                             {{.alpha = 1.0f, .time = 0.0f}, {.alpha = 1.0f, .time = 1.0f}});
    if (!set) cv::log::error("The stamina bar's gradient was refused ({}); the bar stays white", set.error());
}

}  // namespace

cv::Template StaminaBarCanvas() {
    return {kStaminaBarCanvas, [](cv::SceneObject& root) {
                cv::Scene& scene = root.scene();
                root.set_layer(cv::kUiLayer);
                root.add_component<cv::ui::Canvas>();
                // Scaled as the screens are, so the bar keeps its place above the upgrade buttons.
                auto& scaler = root.add_component<cv::ui::CanvasScaler>();
                scaler.set_match_width_or_height(0.5f);
                scaler.set_keep_reference_width(true);
                root.add_component<cv::ui::RectTransform>();
                // A bar to look at, never to touch: presses on it still start shots.
                auto& group = root.add_component<cv::ui::CanvasGroup>();
                group.set_blocks_raycasts(false);
                group.set_interactable(false);

                cv::SceneObject& bar = scene.create_object("Bar", &root);
                bar.set_layer(cv::kUiLayer);
                auto& barRect = bar.add_component<cv::ui::RectTransform>();
                barRect.set_anchors(kStaminaBarAnchor, kStaminaBarAnchor);
                barRect.set_size_delta(BAR_SIZE);
                barRect.set_anchored_position({0.0f, kStaminaBarHeight});
                auto& background = bar.add_component<cv::ui::Image>();
                background.set_color(BACKGROUND_COLOR);
                background.set_raycast_target(false);

                cv::SceneObject& fill = scene.create_object("Fill", &bar);
                fill.set_layer(cv::kUiLayer);
                auto& fillRect = fill.add_component<cv::ui::RectTransform>();
                fillRect.set_anchors({0.0f, 0.0f}, {1.0f, 1.0f});
                fillRect.set_size_delta({-2.0f * FILL_INSET, -2.0f * FILL_INSET});
                auto& fillImage = fill.add_component<cv::ui::Image>();
                fillImage.set_color(glm::vec4(FRESH_COLOR, 1.0f));
                fillImage.set_raycast_target(false);
                fillImage.set_type(cv::ui::Image::Type::Filled);
                fillImage.set_fill_method(cv::ui::Image::FillMethod::Horizontal);
                fillImage.set_fill_origin(cv::ui::Image::ORIGIN_LEFT);
                fillImage.set_fill_amount(1.0f);

                auto& controller = root.add_component<StaminaBarCanvasController>();
                controller.m_barImage = &fillImage;
                SetStaminaGradient(controller.m_staminaGradientColor);
            }};
}

}  // namespace templates
