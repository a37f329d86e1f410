#pragma once
// Builders of the scene's templates.
#include "platform/core/template.h"

class GameContent;

namespace templates {

inline constexpr const char* kLevelRoot = "LevelRoot";
inline constexpr const char* kCourt = "Court";

cv::Template LevelRoot();
cv::Template Court();
// The long-lived game scene, pointing at the content's assets.
cv::Template GameScene(GameContent& content);

// Adds every level-piece template to the engine's library, for data assets that name them.
void RegisterAll();

}  // namespace templates
