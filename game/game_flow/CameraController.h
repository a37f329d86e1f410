#pragma once
// On the main camera: puts the camera's holder back at the world origin whenever a level has
// loaded, so each level's intro starts its camera moves from the same place.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"

class CameraController : public cv::Component {
public:
    // The holder at the world origin with no rotation.
    void ResetCamera();
    // Jolts the main camera about for half a second, fading out.
    void ShakeCamera();

    cv::Transform* CameraHolder() const { return _cameraHolder; }

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    cv::Transform* _cameraHolder = nullptr;  // the camera's parent, taken when created
    // Kept from the common package; nothing reads them.
    glm::vec3 _initialOffset{0.0f};
    bool _isCatching = false;
    cv::ScopedSubscription _levelLoaded;
};
