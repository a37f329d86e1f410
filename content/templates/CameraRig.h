#pragma once
// The game's one main camera on its holder, with the camera controller and the camera manager.
// Built into the game scene before the state machine, which takes the controller when it wakes.
class CameraSection;
namespace cv {
class SceneObject;
}

namespace templates {

inline constexpr const char* kCameraHolder = "CameraHolder";
inline constexpr const char* kMainCamera = "Main Camera";
inline constexpr const char* kCameraManager = "CameraManager";
// Vertical, degrees: the rim and the shooter's feet both fit a portrait (9:16) screen.
inline constexpr float kMainCameraFieldOfView = 60.0f;

// `start`, when given, is the view the camera has before anything moves it.
void AddCameraRig(cv::SceneObject& parent, const CameraSection* start);

}  // namespace templates
