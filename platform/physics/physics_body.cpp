/*
 * Resolves a contact's child index to one of the body's colliders.
 */
#include "platform/physics/physics_body.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace cv {

PhysicsBody::PhysicsBody() = default;
// Defined here because the unique_ptr members need complete Bullet types to delete them.
PhysicsBody::~PhysicsBody() = default;

Collider* PhysicsBody::collider_at(int child_index) const {
    if (colliders.empty()) return nullptr;
    // With two colliders in a compound, -1 or 2 falls back to the first.
    if (!compound || child_index < 0 || static_cast<std::size_t>(child_index) >= colliders.size())
        return colliders[0];
    return colliders[static_cast<std::size_t>(child_index)];
}

}  // namespace cv
