#pragma once
// The points a shot is thrown at: one perfect point, make points and miss points, all authored
// around the hoop. Where they lie decides whether the physics lets a ball through the hoop.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"

class ShootTargetAreaController : public cv::Component {
public:
    // Authored.
    std::vector<cv::Transform*> m_testFailPos;
    std::vector<cv::Transform*> m_testSuccess;
    cv::Transform* m_perfectSuccess = nullptr;

    // World positions; a make or miss point chosen at random (engine random). A missing point or
    // an empty list falls back to the hoop's own position with an error line.
    [[nodiscard]] glm::vec3 GetPerfectTargetPos() const;
    [[nodiscard]] glm::vec3 GetSuccessTargetPos() const;
    [[nodiscard]] glm::vec3 GetFailTargetPos() const;

private:
    [[nodiscard]] glm::vec3 RandomOf(const std::vector<cv::Transform*>& points, const char* what) const;
};
