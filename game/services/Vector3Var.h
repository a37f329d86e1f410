#pragma once
// A shared 3D vector tuning value (the camera's offset).
#include <glm/vec3.hpp>

class Vector3Var {
public:
    glm::vec3 Value{0.0f};
};
