#pragma once
// The players' character animator and the parts that drive it.
#include <memory>

namespace cv {
class SceneObject;
struct AnimatorController;
}  // namespace cv
class PlayerAnimationController;

namespace templates {

// The authored player animator: idle, the shot (the clip named "Basket"), the exhausted pose,
// eleven gestures, the muscle pose and a transition, driven by the parameters that
// PlayerAnimationController names. One shared asset.
std::shared_ptr<const cv::AnimatorController> PlayerAnimatorController();

// An animator on `model` and, on `root`, the PlayerAnimationController driving it with an upgrade
// particle burst among root's children.
PlayerAnimationController& PlayerAnimation(cv::SceneObject& root, cv::SceneObject& model);

}  // namespace templates
