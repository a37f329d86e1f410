#pragma once
// Moves the main camera between camera sections with a tween, and runs callers' actions once the
// move has arrived.
#include <functional>

#include "platform/core/component.h"
#include "platform/tween/tween.h"

class CameraSection;
namespace cv {
class Transform;
}

class CameraManager : public cv::Component {
public:
    inline static CameraManager* Instance = nullptr;

    // Stops the running move where it is and starts one to the section's view: local position and
    // world rotation together over its duration, or at once for duration 0.
    void SetCamera(const CameraSection* targetCameraSection);
    // Runs `action` when the current move completes. A move stopped by the next SetCamera never
    // runs its actions. With no move under way (none yet, or it has arrived) the camera already
    // is where it was sent, so the action runs at once.
    void CameraTransitionComplete(std::function<void()> action);
    // Hangs the main camera under `target`, keeping where it is in the world.
    void FollowTarget(cv::Transform* target);

    const cv::Sequence& CameraTransition() const { return _cameraTransitionSeq; }

protected:
    void awake() override { Instance = this; }
    void on_destroy() override;

private:
    cv::Sequence _cameraTransitionSeq;
};
