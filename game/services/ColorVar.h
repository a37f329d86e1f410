#pragma once
// A shared colour, RGBA in 0..1 (opaque white until authored).
#include <glm/vec4.hpp>

class ColorVar {
public:
    glm::vec4 Value{1.0f, 1.0f, 1.0f, 1.0f};
};
