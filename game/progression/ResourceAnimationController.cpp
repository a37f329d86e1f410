/*
 * Spawns a burst of icons from one routine, one after another, and then leaves each icon to its
 * own chain of tweens: out to a random point, on to Target, a bounce of the counter, destruction.
 * Haptic pulses run beside this in a short routine of their own, and the _tapping flag keeps them
 * apart.
 */
#include "game/progression/ResourceAnimationController.h"

#include <algorithm>

#include "game/services/TapticBrask.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/template.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

void ResourceAnimationController::awake() {
    // The first controller to wake keeps Instance and a later one destroys its own object. The
    // test in on_destroy keeps that duplicate from clearing the survivor's entry.
    if (Instance && Instance != this) {
        scene().destroy(object());
        return;
    }
    Instance = this;
}

void ResourceAnimationController::on_destroy() {
    if (Instance == this) Instance = nullptr;
}

void ResourceAnimationController::Show() {
    if (auto* group = get_component<cv::ui::CanvasGroup>()) group->set_alpha(1.0f);
}

void ResourceAnimationController::Hide() {
    if (auto* group = get_component<cv::ui::CanvasGroup>()) group->set_alpha(0.0f);
}

void ResourceAnimationController::Play(glm::vec3 startPosition, int count, bool spreadingActive) {
    if (!is_active_and_enabled()) {
        cv::log::error("ResourceAnimationController on '{}' is inactive; no money flies", object().name());
        return;
    }
    start_routine(PlayRoutine(startPosition, count, spreadingActive));
}

void ResourceAnimationController::PlayFromDefaultPoint(int count, bool spreadingActive) {
    if (!DefaultStartPoint) {
        cv::log::error("ResourceAnimationController on '{}' has no default start point; no money flies",
                       object().name());
        return;
    }
    Play(PointOf(*DefaultStartPoint), count, spreadingActive);
}

glm::vec3 ResourceAnimationController::PointOf(const cv::Transform& point) const {
    const auto* element = point.object().get_component<cv::ui::RectTransform>();
    const auto* own = get_component<cv::ui::RectTransform>();
    if (!element || !own) return point.position();
    // Both centres are in canvas coordinates, so their difference is an offset from this
    // rectangle: an element at (500, 300) and a controller at (400, 200) give (100, 100, 0).
    return glm::vec3(element->canvas_rect().center() - own->canvas_rect().center(), 0.0f);
}

cv::Routine ResourceAnimationController::PlayRoutine(glm::vec3 startPosition, int count,
                                                     bool spreadingActive) {
    // The count may be a whole reward: 500 still gives 30 icons, and zero or less gives none.
    const int icons = std::min(count, Max);
    // Awaiting each Spawn adds the waits up, so 30 icons take at least 0.15 s to appear.
    for (int i = 0; i < icons; ++i) co_await Spawn(startPosition, spreadingActive);
}

cv::Routine ResourceAnimationController::Spawn(glm::vec3 startPosition, bool spreadingActive) {
    co_await cv::WaitForSeconds{SPAWN_WAIT};
    if (!ResourceIcon || !*ResourceIcon) {
        cv::log::error("ResourceAnimationController on '{}' has no icon template; no money flies",
                       object().name());
        co_return;
    }
    cv::SceneObject& icon = scene().instantiate(*ResourceIcon, &object());
    ++_spawned;
    Move(icon, startPosition, spreadingActive);
}

void ResourceAnimationController::Move(cv::SceneObject& icon, glm::vec3 startPosition, bool spreadingActive) {
    cv::Transform& t = icon.transform();
    t.set_position(startPosition);
    icon.set_active(true);
    // Without spreading, y is drawn from 0 to 200 instead of -200 to 200; x goes both ways in
    // either case.
    const float lowY = spreadingActive ? MinRandomY : 0.0f;
    const float x = startPosition.x + cv::random().range(MinRandomX, MaxRandomX);
    const float y = startPosition.y + cv::random().range(lowY, MaxRandomY);
    cv::tween::move_x(t, x, RandomMovementDuration).set_ease(cv::Ease::OutCubic);
    // The y tween carries the callback for both axes, as the two have the same duration. Target is
    // looked up only when the burst ends, so the icon heads for where layout has the counter by
    // then. Without a Target it stays in place for the second leg.
    cv::tween::move_y(t, y, RandomMovementDuration).set_ease(cv::Ease::OutCubic).on_complete([this, &t] {
        const glm::vec3 target = Target ? PointOf(*Target) : t.position();
        cv::tween::move_x(t, target.x, ResourceAnimationDuration).set_ease(cv::Ease::OutCubic);
        cv::tween::move_y(t, target.y, ResourceAnimationDuration)
            .set_ease(cv::Ease::OutCubic)
            .on_complete([this, &t] {
                if (transformToAnim) {
                    cv::Transform* bounce = transformToAnim;
                    cv::tween::scale(*bounce, glm::vec3(BOUNCE_SCALE), ResourceBounceDuration)
                        .on_complete(
                            [bounce] { cv::tween::scale(*bounce, glm::vec3(1.0f), ResourceBounceDuration); });
                }
                scene().destroy(t.object());
            });
        // Starts together with the second leg, so the pulse comes halfway through the 1 s flight,
        // before the icon arrives.
        cv::tween::delayed_call(HAPTIC_AFTER, [this] {
            if (object().active_in_hierarchy()) HapticPulse();
        }).set_link(lifetime());
    });
}

void ResourceAnimationController::HapticPulse() {
    // Icons ask for pulses only milliseconds apart; a request during the cooldown is dropped, not
    // queued.
    if (_tapping) return;
    start_routine(Pulse());
}

cv::Routine ResourceAnimationController::Pulse() {
    _tapping = true;
    TapticBrask::Light();
    co_await cv::WaitForSeconds{_delay};
    _tapping = false;
}
