#pragma once
// CanvasGroup: alpha, interactivity and raycast blocking for an object and everything below it.
//
// The effective state of an object multiplies the alphas and ANDs the flags of every enabled
// group on it and above it, stopping after a group that ignores its parent groups. A group with
// alpha 0 that still blocks raycasts still catches the pointer (a screen fading in blocks input
// from its first frame).
#include "platform/core/scene_object.h"

namespace cv::ui {

struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks_raycasts = true;
};

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    // Clamped to [0, 1]; NaN reads as 0.
    void set_alpha(float alpha);
    bool interactable() const { return interactable_; }
    void set_interactable(bool value) { interactable_ = value; }
    bool blocks_raycasts() const { return blocks_raycasts_; }
    void set_blocks_raycasts(bool value) { blocks_raycasts_ = value; }
    bool ignore_parent_groups() const { return ignore_parent_groups_; }
    void set_ignore_parent_groups(bool value) { ignore_parent_groups_ = value; }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocks_raycasts_ = true;
    bool ignore_parent_groups_ = false;
};

// The combined state of the groups at and above the object.
[[nodiscard]] GroupState group_state(const SceneObject& object);

// The state of the object's groups applied to the state of its parent (for walks down a tree):
// when one of its groups ignores its parent groups, `above` is dropped. Disabled groups change
// nothing.
[[nodiscard]] GroupState fold_groups(const GroupState& above, const SceneObject& object);

}  // namespace cv::ui
