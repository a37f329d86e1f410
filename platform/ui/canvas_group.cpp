/*
 * Folds canvas groups into one alpha and two flags, either by climbing from an object or one level
 * at a time on the way down. Both routes share the same per-object fold, which starts from alpha 1
 * and true flags, so an object without live groups changes nothing.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

namespace cv::ui {

void CanvasGroup::set_alpha(float alpha) {
    // NaN is tested first because comparisons with it are false, so the clamp would let it
    // through.
    alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

namespace {

const CanvasGroup* live_group(const Component& c) {
    const auto* g = dynamic_cast<const CanvasGroup*>(&c);
    return g && g->enabled() && !g->destroyed() ? g : nullptr;
}

// The object's own groups; `ignores` tells whether any of them cuts off the parents.
GroupState own_groups(const SceneObject& object, bool& ignores) {
    GroupState state;
    ignores = false;
    for (std::size_t i = 0; i < object.component_count(); ++i) {
        const CanvasGroup* g = live_group(object.component(i));
        if (!g) continue;
        state.alpha *= g->alpha();
        state.interactable = state.interactable && g->interactable();
        state.blocks_raycasts = state.blocks_raycasts && g->blocks_raycasts();
        ignores = ignores || g->ignore_parent_groups();
    }
    return state;
}

GroupState combine(const GroupState& a, const GroupState& b) {
    return GroupState{a.alpha * b.alpha, a.interactable && b.interactable,
                      a.blocks_raycasts && b.blocks_raycasts};
}

}  // namespace

GroupState group_state(const SceneObject& object) {
    GroupState state;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        bool ignores = false;
        state = combine(state, own_groups(*o, ignores));
        // Breaking after the combine keeps the ignoring object's own groups: alpha 0.5 on the
        // object, 0.8 on an ignoring parent and 0 on the grandparent give 0.4.
        if (ignores) break;
    }
    return state;
}

GroupState fold_groups(const GroupState& above, const SceneObject& object) {
    bool ignores = false;
    const GroupState own = own_groups(object, ignores);
    return ignores ? own : combine(above, own);
}

}  // namespace cv::ui
