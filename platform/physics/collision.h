#pragma once
// What a component learns about a solid contact that began in the last physics step.
//
// Seen from the receiving side: `collider` is the other side's collider. The record and the
// pointers in it are valid only during the on_collision_enter call.
#include <glm/glm.hpp>

namespace cv {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body; null for a static collider
    glm::vec3 point{0.0f};           // deepest contact point, world metres
    glm::vec3 normal{0.0f};          // unit, from the other side towards this one
    // This side's velocity minus the other's, as they were before the step (m/s).
    glm::vec3 relative_velocity{0.0f};
    float impulse = 0.0f;  // normal impulse the solver applied in the step (N s)
    int contact_count = 0;

    // The other side's object and transform (its tag and layer are the other's).
    SceneObject& object() const;
    Transform& transform() const;
};

}  // namespace cv
