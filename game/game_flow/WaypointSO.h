#pragma once
// One stop of a waypoint camera: where it stands, how it is turned and how wide it sees.
#include <glm/glm.hpp>

class WaypointSO {
public:
    glm::vec3 Position{0.0f};   // metres, world
    glm::vec3 Rotation{0.0f};   // Euler degrees, world
    float FieldOfView = 60.0f;  // vertical, degrees
};
