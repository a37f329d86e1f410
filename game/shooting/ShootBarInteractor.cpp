/*
 * Turns trigger callbacks into two independent flags, choosing the flag by the tag of the other
 * object. Colliders with neither tag change nothing.
 */
#include "game/shooting/ShootBarInteractor.h"

#include "platform/physics/collider.h"

// If the marker still overlaps a band, the next stay callback sets that flag again.
void ShootBarInteractor::ResetTriggers() {
    _isPerfect = false;
    _isSuccess = false;
}

bool ShootBarInteractor::IsTriggerPerfectPart(const cv::Collider& other) {
    return other.object().compare_tag(PERFECT_TAG);
}

bool ShootBarInteractor::IsTriggerGreenPart(const cv::Collider& other) {
    return other.object().compare_tag(SUCCESS_TAG);
}

// Only sets flags, never clears them, so touching one band cannot undo the other's flag.
void ShootBarInteractor::Overlaps(const cv::Collider& other) {
    if (IsTriggerPerfectPart(other)) _isPerfect = true;
    if (IsTriggerGreenPart(other)) _isSuccess = true;
}

void ShootBarInteractor::on_trigger_exit(cv::Collider& other) {
    if (IsTriggerGreenPart(other)) _isSuccess = false;
    if (IsTriggerPerfectPart(other)) _isPerfect = false;
}
