#pragma once
// A shine streak over an element: a mask stretched over the element and, in it, the streak that
// ShineEffect sweeps across. The streak never takes a touch, so the element under it keeps its
// own.
#include <glm/vec2.hpp>

#include "content/templates/FeedbackUi.h"
#include "game/progression/ShineEffect.h"
#include "platform/ui/rect_mask.h"

namespace templates {

inline ShineEffect& AddShineStreak(cv::SceneObject& element, glm::vec2 streakSize, glm::vec2 start,
                                   glm::vec2 end, float duration) {
    namespace ui = feedback_ui;
    cv::SceneObject& mask = ui::Element(element, "ShineMask", ui::Stretch());
    mask.add_component<cv::ui::RectMask>();
    cv::ui::Image& streak =
        ui::Image(mask, "Shine", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, streakSize, start}, "fx_shine",
                  {1.0f, 1.0f, 1.0f, 0.6f});
    streak.set_raycast_target(false);
    auto& shine = streak.object().add_component<ShineEffect>();
    shine.m_shineStart = start;
    shine.m_shineEnd = end;
    shine.m_duration = duration;
    return shine;
}

}  // namespace templates
