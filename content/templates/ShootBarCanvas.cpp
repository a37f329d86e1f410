// The shoot meter: a screen canvas in the user player's tree, with the bar drawn beside the
// player, and a rig of triggers that stands for the marker and the two bands in the physics.
//
//   ShootBarCanvas   canvas, scaler, group (starts hidden), ShootBarCanvasController
//     Bar            one unit tall, scaled up for display: every child is laid out in bar units
//       Background, Fill (the charge), Green (success band, pivot top-left), Perfect,
//       PerfectEffect (overlay of the perfect shot), ShineMask (the glint), Marker > Needle > Core
//     Feedbacks      ShootMeterFeedbacks, with the meter's world-space text below it
//     Triggers       MarkerTrigger (kinematic, ShootBarInteractor), GreenTrigger, PerfectTrigger
#include <glm/glm.hpp>
#include <string>

#include "content/templates/ShineStreak.h"
#include "content/templates/Templates.h"
#include "game/presentation/WorldScaleText.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "game/shooting/ShootBarInteractor.h"
#include "game/shooting/ShootBarPerfectEffect.h"
#include "game/shooting/ShootBarTriggerFollower.h"
#include "game/shooting/ShootMeterFeedbacks.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace templates {
namespace {

// Canvas units per bar unit: the bar stands 420 units tall on the 1920-unit-high screen.
constexpr float BAR_DISPLAY_SCALE = 420.0f;
// Where the bar's foot stands on the screen: right of the shooter, who stands low in the middle.
constexpr glm::vec2 BAR_FOOT{0.76f, 0.34f};
// The triggers sit well below the court, where nothing else in the world comes.
constexpr glm::vec3 TRIGGER_RIG_OFFSET{0.0f, -50.0f, 0.0f};
constexpr float TRIGGER_DEPTH = 0.01f;
// Bar units. The bar is about 34 px wide in a 540 px window; the marker's needle juts out on both
// sides and stands taller than the marker's trigger, so it reads as a pointer across the bar.
constexpr float BAR_WIDTH = 0.16f;
constexpr glm::vec2 SHINE_SIZE{BAR_WIDTH, 0.3f};
constexpr glm::vec2 MARKER_SIZE{0.24f, 0.02f};
constexpr glm::vec2 NEEDLE_SIZE{0.27f, 0.04f};
constexpr float NEEDLE_EDGE = 0.008f;

// Authored looks.
constexpr glm::vec4 BACKGROUND_COLOR{0.08f, 0.09f, 0.12f, 0.75f};
constexpr glm::vec4 FILL_COLOR{1.0f, 0.78f, 0.16f, 1.0f};
constexpr glm::vec4 GREEN_COLOR{0.22f, 0.85f, 0.36f, 0.9f};
// The perfect band is sky blue and the marker a white needle with a dark edge: they differ in
// brightness and shape, not only in hue, so no colour vision is needed to tell them apart.
constexpr glm::vec4 PERFECT_COLOR{0.25f, 0.78f, 1.0f, 1.0f};
constexpr glm::vec4 PERFECT_EFFECT_COLOR{0.55f, 1.0f, 0.6f, 0.0f};
constexpr glm::vec4 MARKER_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 MARKER_EDGE_COLOR{0.05f, 0.06f, 0.1f, 1.0f};

cv::SceneObject& Element(cv::SceneObject& parent, const std::string& name) {
    cv::SceneObject& o = parent.scene().create_object(name, &parent);
    o.set_layer(cv::kUiLayer);
    o.add_component<cv::ui::RectTransform>();
    return o;
}

// Stretched over its parent.
cv::ui::RectTransform& Stretch(cv::SceneObject& o) {
    auto& rt = *o.get_component<cv::ui::RectTransform>();
    rt.set_anchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt.set_size_delta({0.0f, 0.0f});
    return rt;
}

// The meter never takes a touch: a press on it must still start a shot.
cv::ui::Image& Picture(cv::SceneObject& o, glm::vec4 color) {
    auto& image = o.add_component<cv::ui::Image>();
    image.set_color(color);
    image.set_raycast_target(false);
    return image;
}

cv::ui::Image& VerticalFill(cv::ui::Image& image, float amount) {
    image.set_type(cv::ui::Image::Type::Filled);
    image.set_fill_method(cv::ui::Image::FillMethod::Vertical);
    image.set_fill_origin(cv::ui::Image::ORIGIN_BOTTOM);
    image.set_fill_amount(amount);
    return image;
}

// A band across the bar: its anchor line at `y` (bar units from the foot), `height` tall.
cv::ui::RectTransform& Band(cv::SceneObject& o, float y, float height, glm::vec2 pivot) {
    auto& rt = *o.get_component<cv::ui::RectTransform>();
    rt.set_anchors({0.0f, y}, {1.0f, y});
    rt.set_pivot(pivot);
    rt.set_anchored_position({0.0f, 0.0f});
    rt.set_size_delta({0.0f, height});
    return rt;
}

// The marker rides up from the bar's foot, wider than the bar. Its rectangle is what the trigger
// follows; the needle drawn on it is only its look.
cv::ui::RectTransform& Marker(cv::SceneObject& bar) {
    cv::SceneObject& marker = Element(bar, "Marker");
    auto& markerRect = *marker.get_component<cv::ui::RectTransform>();
    markerRect.set_anchors({0.5f, 0.0f}, {0.5f, 0.0f});
    markerRect.set_pivot({0.5f, 0.5f});
    markerRect.set_size_delta(MARKER_SIZE);
    cv::SceneObject& needle = Element(marker, "Needle");
    auto& needleRect = *needle.get_component<cv::ui::RectTransform>();
    needleRect.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    needleRect.set_size_delta(NEEDLE_SIZE);
    Picture(needle, MARKER_EDGE_COLOR);
    cv::SceneObject& core = Element(needle, "Core");
    Stretch(core).set_size_delta({-2.0f * NEEDLE_EDGE, -2.0f * NEEDLE_EDGE});
    Picture(core, MARKER_COLOR);
    return markerRect;
}

ShootBarTriggerFollower& Trigger(cv::SceneObject& rig, const std::string& name, const char* tag,
                                 const cv::ui::RectTransform& element, const cv::ui::RectTransform& bar) {
    cv::SceneObject& o = rig.scene().create_object(name, &rig);
    o.set_layer(cv::kUiLayer);
    if (tag) o.set_tag(tag);
    o.add_component<cv::BoxCollider>(
        cv::BoxColliderDef{.size = {1.0f, 1.0f, TRIGGER_DEPTH}, .is_trigger = true});
    auto& follower = o.add_component<ShootBarTriggerFollower>();
    follower.m_element = &element;
    follower.m_space = &bar;
    follower.m_depth = TRIGGER_DEPTH;
    return follower;
}

}  // namespace

cv::Template ShootBarCanvas() {
    return {kShootBarCanvas, [](cv::SceneObject& root) {
                cv::Scene& scene = root.scene();
                root.set_layer(cv::kUiLayer);
                root.add_component<cv::ui::Canvas>();
                root.add_component<cv::ui::CanvasScaler>();
                root.add_component<cv::ui::RectTransform>();
                auto& group = root.add_component<cv::ui::CanvasGroup>();
                group.set_alpha(0.0f);
                group.set_blocks_raycasts(false);
                group.set_interactable(false);

                cv::SceneObject& bar = Element(root, "Bar");
                auto& barRect = *bar.get_component<cv::ui::RectTransform>();
                barRect.set_anchors(BAR_FOOT, BAR_FOOT);
                barRect.set_pivot({0.5f, 0.0f});
                barRect.set_size_delta({BAR_WIDTH, 1.0f});
                bar.transform().set_local_scale({BAR_DISPLAY_SCALE, BAR_DISPLAY_SCALE, 1.0f});

                Stretch(Element(bar, "Background"));
                Picture(*bar.find_child("Background"), BACKGROUND_COLOR);

                cv::SceneObject& fill = Element(bar, "Fill");
                Stretch(fill);
                auto& fillImage = VerticalFill(Picture(fill, FILL_COLOR), 0.0f);

                // The green band hangs from its top edge: height changes move only its foot.
                cv::SceneObject& green = Element(bar, "Green");
                Band(green, 0.72f, 0.30f, {0.0f, 1.0f});
                auto& greenImage = Picture(green, GREEN_COLOR);

                cv::SceneObject& perfect = Element(bar, "Perfect");
                auto& perfectRect = Band(perfect, 0.66f, 0.05f, {0.5f, 0.5f});
                auto& perfectImage = Picture(perfect, PERFECT_COLOR);

                cv::SceneObject& effect = Element(bar, "PerfectEffect");
                Stretch(effect);
                auto& perfectEffect = effect.add_component<ShootBarPerfectEffect>();
                perfectEffect.m_greenEffectImage = &VerticalFill(Picture(effect, PERFECT_EFFECT_COLOR), 0.0f);

                // The glint sweeps up the bar, under the marker, clipped to the bar.
                ShineEffect& shine = AddShineStreak(bar, SHINE_SIZE, {0.0f, -0.7f}, {0.0f, 0.7f}, 0.5f);

                cv::ui::RectTransform& markerRect = Marker(bar);

                cv::SceneObject& feedbackObject = scene.create_object("Feedbacks", &root);
                auto& feedbacks = feedbackObject.add_component<ShootMeterFeedbacks>();
                feedbacks.m_shootBarPerfectEffect = &perfectEffect;
                feedbacks.m_worldScaleText =
                    &scene.create_object("ThreePointText", &feedbackObject).add_component<WorldScaleText>();

                cv::SceneObject& rig = scene.create_object("Triggers", &root);
                rig.set_layer(cv::kUiLayer);
                rig.transform().set_local_position(TRIGGER_RIG_OFFSET);
                ShootBarTriggerFollower& markerTrigger =
                    Trigger(rig, "MarkerTrigger", nullptr, markerRect, barRect);
                markerTrigger.object().add_component<cv::Rigidbody>(
                    cv::RigidbodyDef{.is_kinematic = true, .use_gravity = false});
                auto& interactor = markerTrigger.object().add_component<ShootBarInteractor>();
                Trigger(rig, "GreenTrigger", ShootBarInteractor::SUCCESS_TAG,
                        *green.get_component<cv::ui::RectTransform>(), barRect);
                Trigger(rig, "PerfectTrigger", ShootBarInteractor::PERFECT_TAG, perfectRect, barRect);

                auto& meter = root.add_component<ShootBarCanvasController>();
                meter.m_shootBarInteractor = &interactor;
                meter.m_fillImage = &fillImage;
                meter.m_greenImage = &greenImage;
                meter.m_perfectImage = &perfectImage;
                meter.m_whiteFillColliderTransform = &markerRect;
                meter.m_barTransform = &barRect;
                meter.m_shootMeterFeedbacks = &feedbacks;
                meter.m_shineEffect = &shine;
            }};
}

}  // namespace templates
