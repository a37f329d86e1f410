/*
 * Keeps a body's settings and pending motion, and passes them to Bullet when there is a body to
 * receive them. Setters check the value, store it in def_ and only then notify world_, so a change
 * made outside a world is kept in def_. Pose and velocity getters read the Bullet body while body_
 * is set, and the transform or the stored velocities otherwise. Both pointers are only read here;
 * PhysicsWorld, a friend, manages them. Move targets are just recorded with a flag, while forces
 * and impulses need a body at the time of the call.
 */
#include "platform/physics/rigidbody.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"

namespace cv {
namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Replaces each unusable number on its own and keeps the rest: mass 0 with drag 2 becomes mass 1
// with drag 2.
RigidbodyDef checked(const RigidbodyDef& def) {
    RigidbodyDef out = def;
    const RigidbodyDef fallback;
    // NaN compares false with everything, so the range test alone would let it through.
    if (!std::isfinite(def.mass) || def.mass <= 0.0f) {
        log::error("rigid body: mass {} kg is not usable: using {} kg", def.mass, fallback.mass);
        out.mass = fallback.mass;
    }
    if (!std::isfinite(def.drag) || def.drag < 0.0f) {
        log::error("rigid body: drag {} is below 0: using {}", def.drag, fallback.drag);
        out.drag = fallback.drag;
    }
    if (!std::isfinite(def.angular_drag) || def.angular_drag < 0.0f) {
        log::error("rigid body: angular drag {} is below 0: using {}", def.angular_drag,
                   fallback.angular_drag);
        out.angular_drag = fallback.angular_drag;
    }
    return out;
}

}  // namespace

Rigidbody::Rigidbody(const RigidbodyDef& def) : def_(checked(def)) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::set_mass(float kg) {
    if (!std::isfinite(kg) || kg <= 0.0f) {
        log::error("rigid body on '{}': mass {} kg is not usable: keeping {} kg", object().name(), kg,
                   def_.mass);
        return;
    }
    def_.mass = kg;
    if (world_) world_->rigidbody_changed(*this, false);
}

// The early return matters: repeating the current kind must not wipe pending moves or waiting
// velocities.
void Rigidbody::set_kinematic(bool kinematic) {
    if (kinematic == def_.is_kinematic) return;
    def_.is_kinematic = kinematic;
    // Drops what was left pending under the other kind. For example, a velocity of 5 m/s set while
    // dynamic and out of the world, then a switch to kinematic and back, gives a start from 0.
    if (kinematic) {
        has_move_position_ = false;
        has_move_rotation_ = false;
    } else {
        velocity_ = glm::vec3(0.0f);
        angular_velocity_ = glm::vec3(0.0f);
    }
    if (world_) world_->rigidbody_changed(*this, true);
}

void Rigidbody::set_use_gravity(bool use) {
    if (use == def_.use_gravity) return;
    def_.use_gravity = use;
    if (world_) world_->rigidbody_changed(*this, false);
}

void Rigidbody::set_drag(float per_second) {
    if (!std::isfinite(per_second) || per_second < 0.0f) {
        log::error("rigid body on '{}': drag {} is below 0: keeping {}", object().name(), per_second,
                   def_.drag);
        return;
    }
    def_.drag = per_second;
    if (world_) world_->rigidbody_changed(*this, false);
}

void Rigidbody::set_angular_drag(float per_second) {
    if (!std::isfinite(per_second) || per_second < 0.0f) {
        log::error("rigid body on '{}': angular drag {} is below 0: keeping {}", object().name(), per_second,
                   def_.angular_drag);
        return;
    }
    def_.angular_drag = per_second;
    if (world_) world_->rigidbody_changed(*this, false);
}

void Rigidbody::set_can_sleep(bool can_sleep) {
    if (can_sleep == def_.can_sleep) return;
    def_.can_sleep = can_sleep;
    if (world_) world_->rigidbody_changed(*this, false);
}

glm::vec3 Rigidbody::velocity() const {
    return body_ ? bullet::to_glm(body_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::set_velocity(const glm::vec3& velocity) {
    if (!finite(velocity)) {
        log::error("rigid body on '{}': velocity is not finite: ignored", object().name());
        return;
    }
    // Tested before body_, so a kinematic body outside the world stores no velocity either.
    if (def_.is_kinematic) return;
    if (!body_) {
        velocity_ = velocity;
        return;
    }
    body_->body->setLinearVelocity(bullet::to_bt(velocity));
    // Setting a velocity does not wake a sleeping Bullet body, which would stay put without this.
    body_->body->activate(true);
}

glm::vec3 Rigidbody::angular_velocity() const {
    return body_ ? bullet::to_glm(body_->body->getAngularVelocity()) : angular_velocity_;
}

void Rigidbody::set_angular_velocity(const glm::vec3& angular_velocity) {
    if (!finite(angular_velocity)) {
        log::error("rigid body on '{}': angular velocity is not finite: ignored", object().name());
        return;
    }
    if (def_.is_kinematic) return;
    if (!body_) {
        angular_velocity_ = angular_velocity;
        return;
    }
    body_->body->setAngularVelocity(bullet::to_bt(angular_velocity));
    body_->body->activate(true);
}

glm::vec3 Rigidbody::position() const {
    // After the game changes the transform, this still gives the old pose until the next step
    // takes the change in.
    return body_ ? bullet::to_glm(body_->body->getWorldTransform().getOrigin()) : transform().position();
}

glm::quat Rigidbody::rotation() const {
    return body_ ? bullet::to_glm(body_->body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::move_position(const glm::vec3& position) {
    if (!finite(position)) {
        log::error("rigid body on '{}': move target is not finite: ignored", object().name());
        return;
    }
    // Position and rotation have separate flags, so either can be moved alone; a later call
    // replaces the target.
    move_position_ = position;
    has_move_position_ = true;
}

void Rigidbody::move_rotation(const glm::quat& rotation) {
    // A NaN component makes the length NaN, so one test covers all four. The division then stores
    // a unit quaternion: (2, 0, 0, 0) becomes (1, 0, 0, 0).
    const float length = glm::length(rotation);
    if (!std::isfinite(length) || length < 1e-6f) {
        log::error("rigid body on '{}': move rotation is not usable: ignored", object().name());
        return;
    }
    move_rotation_ = rotation / length;
    has_move_rotation_ = true;
}

void Rigidbody::add_force(const glm::vec3& force) {
    // Unlike a velocity, a force given outside the world is dropped, not kept for the entry.
    if (!body_ || def_.is_kinematic || !finite(force)) return;
    // Bullet sums forces until the step: 10 N and then 5 N the same way act as 15 N.
    body_->body->applyCentralForce(bullet::to_bt(force));
    body_->body->activate(true);
}

void Rigidbody::add_impulse(const glm::vec3& impulse) {
    if (!body_ || def_.is_kinematic || !finite(impulse)) return;
    // Changes the velocity by impulse over mass: 6 N s on 2 kg adds 3 m/s, which velocity() shows
    // before the next step.
    body_->body->applyCentralImpulse(bullet::to_bt(impulse));
    body_->body->activate(true);
}

bool Rigidbody::is_sleeping() const {
    // A body that Bullet merely marks as ready to sleep still counts as awake.
    return body_ && body_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wake_up() {
    if (body_) body_->body->activate(true);
}

void Rigidbody::on_enable() {
    // Set even when no world is found, so the flag tells that the component is enabled, not that
    // it is simulated.
    live_ = true;
    if (PhysicsWorld* world = PhysicsWorld::of(*this)) world->add_rigidbody(*this);
}

void Rigidbody::on_disable() {
    live_ = false;
    // Uses the stored world_ rather than a new lookup, so a body that joined none has nothing to
    // leave.
    if (world_) world_->remove_rigidbody(*this);
}

}  // namespace cv
