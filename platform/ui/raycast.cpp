/*
 * Finds the graphics under a screen point by walking each scene root depth first. Walk carries
 * layout, group, clip and sort state by value, so a change made at one object reaches its
 * descendants but not its siblings, while the Raycaster shares the output list and the running
 * depth counter across the whole scene. The first enabled canvas met on a path sets up that state,
 * and the hits collected are sorted top-most first at the end.
 */
#include "platform/ui/raycast.h"

#include <algorithm>

#include "platform/input/pointer_input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace cv::ui {
namespace {

// What a walk down the tree carries from an object to its children.
struct Walk {
    Layout layout;
    GroupState groups;
    ClipState clip;
    glm::vec2 canvas_point{0.0f};  // the ray in the root canvas's units
    int sort_order = 0;
    bool in_canvas = false;
};

struct Raycaster {
    glm::vec2 screen_point;
    glm::vec2 screen_size;
    std::vector<RaycastResult>& out;
    int depth = 0;

    void visit(const SceneObject& o, Walk walk) {
        // Returns before the children are visited, so an inactive or destroyed object takes its
        // whole subtree out.
        if (!o.active_self() || o.destroyed()) return;

        bool is_root_canvas = false;
        for (std::size_t i = 0; i < o.component_count(); ++i) {
            const auto* c = dynamic_cast<const Canvas*>(&o.component(i));
            if (!c || c->destroyed()) continue;
            // A disabled canvas hides everything below it, nested canvases included.
            if (!c->enabled()) return;
            if (!walk.in_canvas) {
                const float scale = c->scale_factor(screen_size);
                walk.in_canvas = true;
                walk.layout = c->root_layout(screen_size);
                walk.canvas_point = screen_to_canvas(screen_point, scale, screen_size.y);
                walk.sort_order = c->sort_order();
                walk.groups = GroupState{};
                walk.clip = ClipState{};
                is_root_canvas = true;
            } else if (c->override_sorting()) {
                // A nested canvas changes only the sort order; layout, clip and groups carry on
                // from above.
                walk.sort_order = c->sort_order();
            }
            break;
        }

        const RectTransform* rt = o.get_component<RectTransform>();
        if (walk.in_canvas) {
            walk.groups = fold_groups(walk.groups, o);
            // The layout must come before the clip, because fold_clip measures a mask by this
            // object's own rectangle. A root canvas already has its layout from root_layout.
            if (rt && !is_root_canvas) walk.layout = rt->layout_in(walk.layout);
            walk.clip = fold_clip(walk.clip, o, walk.layout);
            const bool can_hit = (rt || is_root_canvas) && walk.groups.blocks_raycasts;
            const bool inside = can_hit && walk.layout.canvas_rect().contains(walk.canvas_point) &&
                                !walk.clip.hides(walk.canvas_point);
            for (std::size_t i = 0; i < o.component_count(); ++i) {
                auto* g = dynamic_cast<Graphic*>(&o.component(i));
                if (!g) continue;
                // Counted before the hit test, so a graphic that is missed still takes a number
                // and depth follows hierarchy order.
                const int order = depth++;
                if (!inside || !g->raycast_target() || !g->enabled() || g->destroyed()) continue;
                out.push_back(
                    RaycastResult{const_cast<SceneObject*>(&o), g, walk.sort_order, order, screen_point});
            }
        }

        for (std::size_t i = 0; i < o.child_count(); ++i) visit(o.child(i), walk);
    }
};

}  // namespace

void raycast(const Scene& scene, glm::vec2 screen_point, std::vector<RaycastResult>& out) {
    raycast(scene, screen_point, cv::screen_size(), out);
}

void raycast(const Scene& scene, glm::vec2 screen_point, glm::vec2 screen_size,
             std::vector<RaycastResult>& out) {
    out.clear();
    Raycaster r{screen_point, screen_size, out};
    for (std::size_t i = 0; i < scene.root_count(); ++i) r.visit(scene.root(i), Walk{});
    // Depth is unique within one raycast, so the result is fully determined although std::sort is
    // not stable. Sort order 1 with depth 2 comes before sort order 0 with depth 9.
    std::sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sort_order != b.sort_order) return a.sort_order > b.sort_order;
        return a.depth > b.depth;
    });
}

}  // namespace cv::ui
