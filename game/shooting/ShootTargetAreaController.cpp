/*
 * Picks the world position a ball is thrown at: the single perfect point, or a random entry from
 * the make or the miss list. Both lists go through RandomOf, and every lookup that finds no point
 * logs an error and returns this object's own position, so the caller always gets a target.
 */
#include "game/shooting/ShootTargetAreaController.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

glm::vec3 ShootTargetAreaController::GetPerfectTargetPos() const {
    if (m_perfectSuccess) return m_perfectSuccess->position();
    cv::log::error("ShootTargetAreaController on '{}' has no perfect point; aiming at the hoop itself.",
                   object().name());
    return transform().position();
}

glm::vec3 ShootTargetAreaController::GetSuccessTargetPos() const {
    return RandomOf(m_testSuccess, "make");
}

glm::vec3 ShootTargetAreaController::GetFailTargetPos() const {
    return RandomOf(m_testFailPos, "miss");
}

glm::vec3 ShootTargetAreaController::RandomOf(const std::vector<cv::Transform*>& points,
                                              const char* what) const {
    // A null entry is not drawn again: a pick that lands on it goes to the hoop even when other
    // entries are set.
    if (!points.empty()) {
        const cv::Transform* point =
            points[static_cast<std::size_t>(cv::random().range(0, static_cast<int>(points.size())))];
        if (point) return point->position();
    }
    cv::log::error("ShootTargetAreaController on '{}' lacks a {} point; aiming at the hoop itself.",
                   object().name(), what);
    return transform().position();
}
