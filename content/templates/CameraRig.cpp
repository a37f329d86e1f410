/*
 * Builds a holder carrying the tagged main camera and its controller, with the camera manager
 * beside that holder under the same parent. A given section poses the camera while the scene is
 * still being built.
 */
#include "content/templates/CameraRig.h"

#include "game/game_flow/CameraController.h"
#include "game/game_flow/CameraManager.h"
#include "game/game_flow/CameraSection.h"
#include "platform/core/camera.h"
#include "platform/core/scene.h"

namespace templates {

void AddCameraRig(cv::SceneObject& parent, const CameraSection* start) {
    cv::Scene& scene = parent.scene();
    cv::SceneObject& holder = scene.create_object(kCameraHolder, &parent);
    cv::SceneObject& cameraObject = scene.create_object(kMainCamera, &holder);
    cameraObject.set_tag("MainCamera");
    auto& camera = cameraObject.add_component<cv::Camera>();
    camera.set_main(true);
    camera.set_field_of_view(kMainCameraFieldOfView);
    camera.set_clip_planes(0.1f, 200.0f);
    cameraObject.add_component<CameraController>();
    // With a null start the camera keeps the pose it was created with. The position is relative to
    // the holder.
    if (start) {
        cameraObject.transform().set_local_position(start->cameraDataHolder.position);
        cameraObject.transform().set_euler_angles(start->cameraDataHolder.euler);
    }
    scene.create_object(kCameraManager, &parent).add_component<CameraManager>();
}

}  // namespace templates
