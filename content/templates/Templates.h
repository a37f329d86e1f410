#pragma once
// Builders of the scene's templates.
#include "platform/core/template.h"

class GameContent;

namespace templates {

inline constexpr const char* kLevelRoot = "LevelRoot";
inline constexpr const char* kCourt = "Court";
inline constexpr const char* kShootBarCanvas = "ShootBarCanvas";
inline constexpr const char* kStaminaBarCanvas = "StaminaBarCanvas";
inline constexpr const char* kMatchManager = "MatchManager";

cv::Template LevelRoot();
cv::Template Court();
// The user player's shoot meter and stamina bar, spawned among its children.
cv::Template ShootBarCanvas();
cv::Template StaminaBarCanvas();
// The match level's clock.
cv::Template MatchManager();
// The long-lived game scene, pointing at the content's assets.
cv::Template GameScene(GameContent& content);

// Adds every level-piece template to the engine's library, for data assets that name them.
void RegisterAll();

}  // namespace templates
