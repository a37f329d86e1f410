#include "game/presentation/EventSystemDuplicateHelper.h"

#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/event_system.h"

void EventSystemDuplicateHelper::awake() {
    const cv::ui::EventSystem* own = get_component<cv::ui::EventSystem>();
    const std::vector<cv::ui::EventSystem*> found = scene().find_all<cv::ui::EventSystem>();
    // Last to first; destroyed objects stay readable until the frame ends, so the list stays safe.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        cv::ui::EventSystem* system = *it;
        if (system == own || system->destroyed()) continue;
        scene().destroy(system->object());
    }
}
