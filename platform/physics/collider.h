#pragma once
// Collider: the shape a scene object has for contacts. SphereCollider and BoxCollider derive from it.
//
// Where it sits in the physics world:
//  - with an enabled Rigidbody on the same object, it is part of that body and moves with it;
//  - without one it is static: it never moves by itself but follows its object's transform
//    (position, rotation, scale) before each physics step.
// It is in the world while it is active and enabled; deactivating its object, disabling or
// destroying it takes it out at once. Leaving the world reports no trigger exit: its pairs are
// forgotten, and come back as an enter if the two still overlap once it returns.
//
// Triggers report overlaps (trigger enter / stay / exit) and push nothing. A contact needs a
// moving side: two static colliders never meet, and a kinematic body meets static and kinematic
// colliders only through triggers. The layer matrix of the PhysicsWorld applies to all of it.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/scene_object.h"
#include "platform/physics/physics_material.h"

class btCollisionShape;

namespace cv {

class PhysicsWorld;
class PhysicsBody;
class ContactTracker;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool is_trigger() const { return trigger_; }
    void set_trigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's local frame (metres before scale).
    glm::vec3 center() const { return center_; }
    void set_center(const glm::vec3& center);
    const PhysicsMaterial& material() const { return material_; }
    // A body made of several colliders responds with the material of its first collider.
    void set_material(const PhysicsMaterial& material);

    // The body that carries this collider, if any; null for a static collider.
    Rigidbody* attached_rigidbody() const;
    bool in_world() const { return body_ != nullptr; }
    // Given when it first enters a world, 0 before; contacts are delivered in id order.
    std::uint32_t id() const { return id_; }

protected:
    Collider(bool trigger, const glm::vec3& center, const PhysicsMaterial& material);

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    // Derived classes call this after a size change: the world refits the body.
    void shape_changed() { changed(false); }

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    // The Bullet shape, owned by the derived class, sized by the last fit_shape.
    virtual btCollisionShape& shape() const = 0;
    // Sizes the shape for the object's world scale.
    virtual void fit_shape(const glm::vec3& scale) = 0;
    // Radius of the largest sphere inside the fitted shape (metres): how far it may move per step
    // before a sweep is needed.
    virtual float inner_radius() const = 0;
    virtual bool is_sphere() const { return false; }
    void changed(bool rebuild_body);

    bool trigger_ = false;
    glm::vec3 center_{0.0f};
    PhysicsMaterial material_{};

    bool live_ = false;  // between on_enable and on_disable
    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
    std::uint32_t id_ = 0;
    std::uint32_t serial_ = 0;           // counts entries into the world; stale events carry an older one
    mutable bool cloth_fields_ = false;  // the cloths' distance fields around its shape are built
};

}  // namespace cv
