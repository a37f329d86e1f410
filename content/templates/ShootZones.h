#pragma once
// The coach schedule's manager in the game scene, listing the authored zones.
class ZoneContent;
class ShootZoneManager;
namespace cv {
class SceneObject;
}

namespace templates {

inline constexpr const char* kShootZoneManager = "ShootZoneManager";

ShootZoneManager& AddShootZoneManager(cv::SceneObject& parent, const ZoneContent& zones);

}  // namespace templates
