#pragma once
// The advertising pieces of the game scene: the ad manager (which initialises the network when it
// wakes), the rewarded-video helper and the banner's backdrop strip at the bottom of the screen.
namespace cv {
class SceneObject;
}

namespace templates {

inline constexpr const char* kAdManager = "AdManager";
inline constexpr const char* kAdUtility = "AdUtility";
inline constexpr const char* kBannerCanvas = "BannerCanvas";
// Under the floating message, over every screen the banner may cover.
inline constexpr int kBannerSortOrder = 45;

void AddAds(cv::SceneObject& parent);

}  // namespace templates
