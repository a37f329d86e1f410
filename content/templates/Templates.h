#pragma once
// Builders of the scene's templates.
#include <glm/vec2.hpp>

#include "platform/core/template.h"

class GameContent;

namespace templates {

inline constexpr const char* kLevelRoot = "LevelRoot";
inline constexpr const char* kCourt = "Court";
inline constexpr const char* kShootBarCanvas = "ShootBarCanvas";
inline constexpr const char* kStaminaBarCanvas = "StaminaBarCanvas";
inline constexpr const char* kMatchManager = "MatchManager";

// The stamina bar's centre: canvas units above the screen's bottom centre, so it stays above the
// upgrade buttons on every screen shape (at 9:16 a quarter of the way up). The slow-down warning
// stands over it.
inline constexpr glm::vec2 kStaminaBarAnchor{0.5f, 0.0f};
inline constexpr float kStaminaBarHeight = 460.0f;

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
