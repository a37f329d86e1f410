#pragma once
// A template with its placement: world position, world rotation as Euler degrees, local scale.
#include <glm/glm.hpp>

#include "platform/core/template.h"

struct DataHolder {
    const cv::Template* prefab = nullptr;  // may be absent: then nothing is placed
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    glm::vec3 scale{1.0f};
};

struct PlayerDataHolder : DataHolder {};
