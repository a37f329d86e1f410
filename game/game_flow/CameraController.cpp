/*
 * Returns the camera's holder to the origin each time GameManager reports a loaded level. The
 * holder is the parent found in awake, and without one ResetCamera does nothing. The subscription
 * lasts from on_enable to on_disable.
 */
#include "game/game_flow/CameraController.h"

#include "game/game_flow/GameManager.h"
#include "platform/core/camera.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"

void CameraController::awake() {
    _cameraHolder = transform().parent();
    if (!_cameraHolder)
        cv::log::warn(
            "CameraController on '{}': the camera hangs from no holder; level loads leave it in place.",
            object().name());
}

void CameraController::on_enable() {
    _levelLoaded = GameManager::OnLevelLoaded.listen([this] { ResetCamera(); });
}

void CameraController::on_disable() {
    _levelLoaded.reset();
}

void CameraController::ResetCamera() {
    if (!_cameraHolder) return;
    // Only the holder is set: the camera's own offset and turn under it stay as they are.
    _cameraHolder->set_position(glm::vec3(0.0f));
    _cameraHolder->set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void CameraController::ShakeCamera() {
    cv::Camera* camera = cv::Camera::main();
    if (!camera) {
        cv::log::error("CameraController: no main camera to shake.");
        return;
    }
    cv::tween::shake_position(camera->transform(), 0.5f, glm::vec3(1.0f), 10, 90.0f, true);
}
