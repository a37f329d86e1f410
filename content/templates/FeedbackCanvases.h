#pragma once
// The feedback pieces of the game scene: the currency manager, the sound manager with its player
// template, and the screens of floating texts, money, the floating message, the settings panel and
// the pause screen. Screens are built hidden (as CanvasController screens rest); the states show
// them, and the pause screen shows itself while the game is paused.
class FeedbackContent;
namespace cv {
class SceneObject;
}

namespace templates {

inline constexpr const char* kCurrencyManager = "CurrencyManager";
inline constexpr const char* kSoundManager = "SoundManager";
inline constexpr const char* kAnimatedTexts = "AnimatedTexts";
inline constexpr const char* kAnimatedTextCanvas = "AnimatedTextCanvas";
inline constexpr const char* kCurrencyCanvas = "CurrencyCanvas";
inline constexpr const char* kMoneyCounter = "MoneyCounter";
inline constexpr const char* kSettingsButton = "SettingsButton";
inline constexpr const char* kHoveringTextCanvas = "HoveringTextCanvas";
inline constexpr const char* kSettingsCanvas = "SettingsCanvas";
inline constexpr const char* kSoundToggle = "SoundToggle";
inline constexpr const char* kMusicToggle = "MusicToggle";
inline constexpr const char* kHapticToggle = "HapticToggle";
inline constexpr const char* kSettingsClose = "SettingsClose";
inline constexpr const char* kPauseCanvas = "PauseCanvas";

// Sort orders: texts over the court HUD, the money bar over them, the settings panel over
// everything it can be opened from, the floating message over it, and the pause screen on top.
inline constexpr int kAnimatedTextSortOrder = 10;
inline constexpr int kCurrencySortOrder = 20;
inline constexpr int kSettingsSortOrder = 40;
inline constexpr int kHoveringTextSortOrder = 50;
inline constexpr int kPauseSortOrder = 60;

void AddCurrencyManager(cv::SceneObject& parent);
void AddSoundManager(cv::SceneObject& parent, const FeedbackContent& feedback);
void AddAnimatedTextCanvas(cv::SceneObject& parent);
void AddCurrencyCanvas(cv::SceneObject& parent);
void AddHoveringTextCanvas(cv::SceneObject& parent);
void AddSettingsCanvas(cv::SceneObject& parent);
void AddPauseCanvas(cv::SceneObject& parent);
// Everything above, in that order.
void AddFeedback(cv::SceneObject& parent, const FeedbackContent& feedback);

}  // namespace templates
