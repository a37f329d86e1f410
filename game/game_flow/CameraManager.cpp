/*
 * Runs one camera move at a time as a tween sequence held in _cameraTransitionSeq. SetCamera
 * replaces the sequence, and CameraTransitionComplete adds actions to the one in place, so a
 * caller must call SetCamera first and then register what should follow.
 */
#include "game/game_flow/CameraManager.h"

#include "game/game_flow/CameraSection.h"
#include "platform/core/camera.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"

void CameraManager::on_destroy() {
    _cameraTransitionSeq.kill();
    // Cleared only by its holder, so a manager that has since taken Instance over keeps it.
    if (Instance == this) Instance = nullptr;
}

void CameraManager::SetCamera(const CameraSection* targetCameraSection) {
    if (!targetCameraSection) {
        cv::log::error("CameraManager: SetCamera was given no camera section; the camera stays where it is.");
        return;
    }
    _cameraTransitionSeq.kill();
    // Made before the camera is looked up, so that each way out below leaves a new sequence rather
    // than the killed one.
    _cameraTransitionSeq = cv::tween::sequence();

    cv::Camera* camera = cv::Camera::main();
    if (!camera) {
        // The empty move still completes, so whoever waits for the camera goes on.
        cv::log::error("CameraManager: no main camera to move to '{}'.", targetCameraSection->name);
        return;
    }
    cv::Transform& t = camera->transform();
    const CameraDataHolder& view = targetCameraSection->cameraDataHolder;
    if (view.duration <= 0.0f) {
        t.set_local_position(view.position);
        t.set_euler_angles(view.euler);
        return;
    }
    _cameraTransitionSeq
        .append(cv::tween::move_local(t, view.position, view.duration).set_ease(view.movementType))
        .join(cv::tween::rotate_quaternion(t, cv::quat_from_euler(view.euler), view.duration)
                  .set_ease(view.rotationType));
}

void CameraManager::CameraTransitionComplete(std::function<void()> action) {
    if (!action) return;
    // An inactive sequence will not complete again, so an action added to it would never run.
    if (!_cameraTransitionSeq.is_active()) {
        action();
        return;
    }
    _cameraTransitionSeq.add_on_complete(std::move(action));
}

void CameraManager::FollowTarget(cv::Transform* target) {
    cv::Camera* camera = cv::Camera::main();
    if (!camera || !target) {
        cv::log::error("CameraManager: FollowTarget needs a main camera and a target.");
        return;
    }
    camera->object().set_parent(&target->object(), true);
}
