#pragma once
// The user-interface raycast: which elements lie under a screen point, top-most first.
//
// Every root canvas that is enabled and active takes part. An element is hit when it carries an
// image or text (any Graphic) with raycast_target set, enabled on an active object, that object
// has a RectTransform whose rectangle holds the point, no mask above it clips the point away
// (rect_mask.h), every canvas at and above it is enabled,
// and the canvas groups above it block raycasts (a group that does not lets the ray through to
// what lies below). Order: higher canvas sort order first; within one sort order, later in the
// hierarchy (depth first, later siblings drawn over earlier ones) first.
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/scene.h"

namespace cv::ui {

class Graphic;

// Pointers are valid until objects are destroyed or the scene changes: use a result at once.
struct RaycastResult {
    SceneObject* object = nullptr;  // the hit element's object
    Graphic* graphic = nullptr;
    int sort_order = 0;  // its canvas's sort order
    int depth = 0;       // drawing order among all graphics; higher is drawn later
    glm::vec2 screen_position{0.0f};
};

// Clears `out` and fills it, top-most first. Allocates only when `out` must grow.
void raycast(const Scene& scene, glm::vec2 screen_point, std::vector<RaycastResult>& out);
// For a screen of a given size (tests and tools; raycast() uses the current screen).
void raycast(const Scene& scene, glm::vec2 screen_point, glm::vec2 screen_size,
             std::vector<RaycastResult>& out);

}  // namespace cv::ui
