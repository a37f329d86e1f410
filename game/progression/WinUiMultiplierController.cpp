/*
 * Switches one bar zone between its lit and dim looks and tests whether an angle falls inside it.
 * _isActive remembers the current look, so calling the same switch on every needle move starts no
 * new tweens.
 */
#include "game/progression/WinUiMultiplierController.h"

#include "platform/core/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"

namespace {

// The label's scale and colour to the given look over AnimationTime.
void TweenLabel(cv::ui::Text& label, float scale, glm::vec4 color) {
    cv::tween::scale_uniform(label.object().transform(), scale, WinUiMultiplierController::AnimationTime);
    const cv::Lifetime life = label.lifetime();
    cv::tween::to_color([&label] { return label.color(); }, [&label](glm::vec4 c) { label.set_color(c); },
                        color, WinUiMultiplierController::AnimationTime)
        .set_target(&label)
        .set_link(life);
}

}  // namespace

void WinUiMultiplierController::awake() {
    // DeActiveText returns early when _isActive is false, which is its initial value, so it is set
    // first to force the passive look.
    _isActive = true;
    DeActiveText();
}

void WinUiMultiplierController::SetActiveText() {
    if (_isActive) return;
    _isActive = true;
    if (Tmp) TweenLabel(*Tmp, ActiveScale, ActiveColor);
}

void WinUiMultiplierController::DeActiveText() {
    if (!_isActive) return;
    _isActive = false;
    if (Tmp) TweenLabel(*Tmp, 1.0f, PassiveColor);
}

bool WinUiMultiplierController::IsValueInActiveSpace(float value) const {
    // With ActiveSpace (30, 10), 30 is inside and 10 is not.
    return ActiveSpace.y < value && value <= ActiveSpace.x;
}
