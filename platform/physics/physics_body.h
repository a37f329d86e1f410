#pragma once
// Internal to platform/physics: one Bullet rigid body and the colliders it carries. A static
// collider has a body of its own; a Rigidbody's body carries every enabled collider of its object
// (as children of a compound shape when there are several or one sits off the origin). The
// PhysicsWorld owns these records.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;

namespace cv {

class SceneObject;
class Collider;
class Rigidbody;

class PhysicsBody {
public:
    enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

    PhysicsBody();
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // The collider behind a manifold's child index (0 for a body without a compound).
    Collider* collider_at(int child_index) const;

    SceneObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;    // null: a static collider's own body
    std::vector<Collider*> colliders;  // in the order of the object's components
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    Motion motion = Motion::Static;
    bool trigger = false;     // every collider it carries is a trigger
    std::int32_t index = -1;  // in the world's list
    // The pose and scale last read from or written to the transform; a different transform means
    // the game moved the object.
    glm::vec3 synced_position{0.0f};
    glm::quat synced_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 synced_scale{1.0f};
    glm::vec3 velocity_before_step{0.0f};
    bool write_back = false;  // a kinematic move this step: the transform follows the body
};

}  // namespace cv
