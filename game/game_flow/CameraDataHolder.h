#pragma once
// One camera view: the camera's local position under its holder and its world rotation (Euler
// degrees), with how long the move there takes (0: a jump) and the easings of the move and the
// turn. The template and scale of a data holder are not used for the camera.
#include "game/game_flow/DataHolder.h"
#include "platform/tween/easing.h"

struct CameraDataHolder : DataHolder {
    float duration = 0.0f;  // seconds
    cv::Ease movementType = cv::kDefaultEase;
    cv::Ease rotationType = cv::kDefaultEase;
};
