/*
 * Swings a needle to and fro between two angles and reports the multiplier under it every frame
 * until stopped. StartMiniGame() starts both the endless sweep and the routine that reads the
 * needle, and StopMiniGame() halts both. The angle is read from the transform itself, so the
 * reported multiplier follows the needle's actual rotation.
 */
#include "game/progression/LevelEndMiniGameManager.h"

#include <cmath>

#include "game/progression/WinUiMultiplierManager.h"
#include "game/services/AnimationCurveAsset.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"

void LevelEndMiniGameManager::StartMiniGame(std::function<void(int)> updateAction) {
    _isActive = true;
    _updateAction = std::move(updateAction);
    IndicatorReset();
    IndicatorPlay();
    // A restart must not leave the calls of the run before it going too.
    stop_routine(_routine);
    _routine = start_routine(UpdateRoutine());
}

cv::Routine LevelEndMiniGameManager::UpdateRoutine() {
    // The first report comes a frame after the start, not inside StartMiniGame().
    co_await cv::NextFrame{};
    while (_isActive) {
        if (_updateAction) _updateAction(GetMultiplier());
        co_await cv::NextFrame{};
    }
}

void LevelEndMiniGameManager::StopMiniGame() {
    _isActive = false;
    // Paused and not killed, so the needle stays where it stopped and GetMultiplier() still reads
    // that angle.
    IndicatorPause();
    _updateAction = nullptr;
    stop_routine(_routine);
}

float LevelEndMiniGameManager::NeedleAngle() const {
    if (!Indicator) return 0.0f;
    // Brings the angle into the range above -180 up to 180: 350 becomes -10, and -30 becomes 330
    // and then -30 again.
    float a = std::fmod(Indicator->local_euler_angles().z, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a > 180.0f ? a - 360.0f : a;
}

int LevelEndMiniGameManager::GetMultiplier() {
    return MultiplierManager ? MultiplierManager->SetValueAndGetMultiplier(NeedleAngle()) : 1;
}

void LevelEndMiniGameManager::IndicatorReset() {
    if (!Indicator) return;
    // Removes the sweep paused by the last stop, which would otherwise remain on the needle beside
    // the new one.
    cv::tween::kill(Indicator);
    cv::tween::rotate_local(*Indicator, LeftEnd, 0.0f);
}

void LevelEndMiniGameManager::IndicatorPlay() {
    if (!Indicator) return;
    cv::Transform* needle = Indicator;
    const AnimationCurveAsset* curve = _curve;
    const glm::vec3 to = RightEnd;
    const float seconds = _indicatorSpeed;
    // The sweep starts only once the needle stands at LeftEnd, so that is the end it swings back
    // to. The callback holds copies of what it needs and not `this`.
    cv::tween::rotate_local(*needle, LeftEnd, 0.0f).on_complete([needle, curve, to, seconds] {
        cv::Tween sweep = cv::tween::rotate_local(*needle, to, seconds).set_loops(-1, cv::LoopType::Yoyo);
        if (curve) {
            sweep.set_ease_curve([curve](float t) { return curve->Evaluate(t); });
        } else {
            sweep.set_ease(cv::Ease::Linear);
        }
    });
}

void LevelEndMiniGameManager::IndicatorPause() {
    if (Indicator) cv::tween::pause(Indicator);
}

// Moves the marks along with the needle, whether or not the game is running. At 90 degrees the
// direction is (-1, 0), so a mark with distance 100 sits 100 to the left of the pivot.
void LevelEndMiniGameManager::late_update() {
    if (!Indicator || IndicatorMarks.empty()) return;
    const float radians = NeedleAngle() * 3.14159265f / 180.0f;
    // Turning counter-clockwise by a takes "up" to (-sin a, cos a).
    const glm::vec3 along{-std::sin(radians), std::cos(radians), 0.0f};
    // Position in the needle's parent space, written below as each mark's local position, so the
    // marks need the same parent as the needle to line up.
    const glm::vec3 pivot = Indicator->local_position();
    for (const Mark& mark : IndicatorMarks) {
        if (mark.transform) mark.transform->set_local_position(pivot + along * mark.distance);
    }
}
