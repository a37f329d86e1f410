#pragma once
// The environment changer in the game scene, over the authored training environments.
class EnvironmentContent;
class EnvironmentChanger;
namespace cv {
class SceneObject;
}

namespace templates {

inline constexpr const char* kEnvironmentChanger = "EnvironmentChanger";

EnvironmentChanger& AddEnvironmentChanger(cv::SceneObject& parent, const EnvironmentContent& environments);

}  // namespace templates
