/*
 * Pairs each press with its click to decide whether a tap hit a blocked card, then swings the card
 * and shows the missing amount. The swing moves the anchored x around _restX, which StopShake puts
 * back whenever a swing is cut short.
 */
#include "game/progression/UpgradeCardNudge.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

#include "game/presentation/HoveringTextCanvasController.h"
#include "platform/core/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

std::string UpgradeCardNudge::NeedText(int missing) {
    return fmt::format("Need {} more", missing);
}

void UpgradeCardNudge::awake() {
    _rect = object().get_component<cv::ui::RectTransform>();
}

void UpgradeCardNudge::on_disable() {
    StopShake();
}

void UpgradeCardNudge::on_pointer_down(const cv::ui::PointerEventData& /*data*/) {
    _pressedWhileBlocked = Button && !Button->is_interactable();
}

void UpgradeCardNudge::on_pointer_click(const cv::ui::PointerEventData& /*data*/) {
    const bool blocked = _pressedWhileBlocked;
    // Cleared before any early return, so one press answers one click at most.
    _pressedWhileBlocked = false;
    if (!blocked || !Button || Button->is_interactable() || !MissingMoney) return;
    const int missing = MissingMoney();
    if (missing <= 0) return;
    Shake();
    if (HoveringTextCanvasController* message = HoveringTextCanvasController::Instance)
        message->PlayAnimation(NeedText(missing));
}

void UpgradeCardNudge::Shake() {
    if (!_rect) return;
    // Must come before _restX is read: a second tap during a swing would otherwise take a
    // displaced x as the rest position.
    StopShake();
    _restX = _rect->anchored_position().x;
    // A damped side-to-side swing that ends where it began.
    const auto swing = [this](float u) {
        // At u = 1/16 turns is 0.25 and the sine is 1, so x is 18 * 15/16 = 16.9 units right of
        // rest; at u = 1 the factor is 0.
        const float turns = u * static_cast<float>(ShakeSwings);
        glm::vec2 at = _rect->anchored_position();
        at.x = _restX + ShakeDistance * (1.0f - u) * std::sin(turns * 2.0f * std::numbers::pi_v<float>);
        _rect->set_anchored_position(at);
    };
    _shake = cv::tween::value_float(0.0f, 1.0f, ShakeSeconds, swing)
                 .set_ease(cv::Ease::Linear)
                 .set_link(lifetime());
}

void UpgradeCardNudge::StopShake() {
    // A swing that has ended is left alone, since writing the old _restX could undo a later move
    // of the card.
    if (!_shake.is_active()) return;
    _shake.kill();
    if (_rect) _rect->set_anchored_position({_restX, _rect->anchored_position().y});
}
