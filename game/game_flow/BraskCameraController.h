#pragma once
// The common package's waypoint camera, as the tutorial's hand hint sees it: the current stop and
// conversions between world and screen points (pixels from the top-left, z the depth in metres).
// This game moves its camera through CameraManager and has no waypoint camera of its own.
#include <glm/glm.hpp>

#include "platform/core/component.h"

class WaypointSO;

class BraskCameraController : public cv::Component {
public:
    virtual WaypointSO* GetCurrentWayPoint() = 0;
    virtual glm::vec3 GetScreenPoint(const glm::vec3& worldPoint) = 0;
    virtual glm::vec3 GetWorldPoint(const glm::vec3& screenPoint) = 0;
};
