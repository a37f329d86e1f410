#pragma once
// The screens that accompany play, in the game scene: the zone progress bar and the training
// canvas (player card, league name and marks, match button) in training, the versus screen
// between training and a match, the scoreboard of a match, and the level progress bar that the
// game flow does not show. Built hidden, as CanvasController screens rest; the states show them.
//
// Layout, canvas units of the 1080 x 1920 reference, clear of the money bar at the top (to 155
// down), the upgrade buttons at the bottom (to 380 up) and the banner strip (150 up). Columns
// are anchored to the screen's sides, so narrower screens (9:20) keep them in sight.
class CardSprites;
namespace cv {
class SceneObject;
}

namespace templates {

inline constexpr const char* kZoneProgressCanvas = "ZoneProgressCanvas";
inline constexpr const char* kTrainingCanvas = "TrainingCanvas";
inline constexpr const char* kPlayerCard = "PlayerCard";
inline constexpr const char* kMatchButton = "MatchButton";
inline constexpr const char* kVersusCanvas = "VersusCanvas";
inline constexpr const char* kKeepTrainingButton = "KeepTraining";
inline constexpr const char* kMatchTimeButton = "MatchTime";
inline constexpr const char* kGameplayCanvas = "GameplayCanvas";
inline constexpr const char* kLevelProgressCanvas = "LevelProgressCanvas";

// Sort orders: the court HUD under the floating texts (10), the training canvas between the
// money bar (20) and the upgrade buttons (30), the versus screen over both and under the
// settings panel (40).
inline constexpr int kGameplaySortOrder = 5;
inline constexpr int kZoneProgressSortOrder = 6;
inline constexpr int kLevelProgressSortOrder = 7;
inline constexpr int kTrainingCanvasSortOrder = 25;
inline constexpr int kVersusSortOrder = 35;

void AddZoneProgressCanvas(cv::SceneObject& parent);
// Needs the upgrade tracks in the scene already: the card reads them when it is made.
void AddTrainingCanvas(cv::SceneObject& parent, const CardSprites& cardSprites);
void AddVersusCanvas(cv::SceneObject& parent);
void AddGameplayCanvas(cv::SceneObject& parent);
void AddLevelProgressCanvas(cv::SceneObject& parent);
// Everything above.
void AddHudCanvases(cv::SceneObject& parent, const CardSprites& cardSprites);

}  // namespace templates
