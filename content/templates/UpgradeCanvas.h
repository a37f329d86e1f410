#pragma once
// The upgrade screen of the game scene: three track buttons side by side at the bottom of the
// screen, above the banner strip and below where the court is pressed to shoot. Each button is
// its track's own object, so the track's name is the analytics category and an input script
// presses it with "click Stamina".
namespace cv {
class SceneObject;
}

namespace templates {

inline constexpr const char* kUpgradeCanvas = "UpgradeCanvas";
inline constexpr const char* kStaminaTrack = "Stamina";
inline constexpr const char* kIncomeTrack = "Income";
inline constexpr const char* kAccuracyTrack = "Accuracy";
// Over the floating texts and the money bar, under the settings panel and the banner.
inline constexpr int kUpgradeSortOrder = 30;

void AddUpgradeCanvas(cv::SceneObject& parent);

}  // namespace templates
