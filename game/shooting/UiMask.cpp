/*
 * Tells whether the pointer is over an object on the UI layer, by raycasting at its position;
 * without an event system the answer is no.
 */
#include "game/shooting/UiMask.h"

#include <vector>

#include "platform/core/scene_object.h"
#include "platform/input/pointer_input.h"
#include "platform/ui/event_system.h"

bool PointerIsOverUserInterface() {
    const cv::ui::EventSystem* events = cv::ui::EventSystem::current();
    if (!events) return false;
    // Reused: the mask is asked on every press.
    static std::vector<cv::ui::RaycastResult> results;
    // The static list still holds the previous call's hits.
    results.clear();
    events->raycast_all(cv::pointer().position, results);
    for (const cv::ui::RaycastResult& r : results) {
        if (r.object && r.object->layer() == cv::kUiLayer) return true;
    }
    return false;
}
