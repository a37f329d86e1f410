/*
 * Holds the settings shared by collider shapes and tells the physics world when they change.
 * Setters validate, store, then call changed, which does nothing while the collider is in no
 * world. Enabling adds the collider to its world, disabling removes it, and destruction also has
 * the world forget its shape.
 */
#include "platform/physics/collider.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"

namespace cv {
namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

PhysicsMaterial checked(const PhysicsMaterial& m, const std::string& where) {
    PhysicsMaterial out = m;
    // The isfinite tests are needed because NaN compares false with both bounds. Restitution 1.2
    // falls back to the default, while friction 1.5 is kept, having no upper limit.
    if (!std::isfinite(m.restitution) || m.restitution < 0.0f || m.restitution > 1.0f) {
        log::error("collider on '{}': restitution {} is outside 0..1: using {}", where, m.restitution,
                   PhysicsMaterial{}.restitution);
        out.restitution = PhysicsMaterial{}.restitution;
    }
    if (!std::isfinite(m.friction) || m.friction < 0.0f) {
        log::error("collider on '{}': friction {} is below 0: using {}", where, m.friction,
                   PhysicsMaterial{}.friction);
        out.friction = PhysicsMaterial{}.friction;
    }
    return out;
}

}  // namespace

// A centre that is not finite becomes the origin here, without a log line.
Collider::Collider(bool trigger, const glm::vec3& center, const PhysicsMaterial& material)
    : trigger_(trigger),
      center_(finite(center) ? center : glm::vec3(0.0f)),
      material_(checked(material, "new object")) {}

Collider::~Collider() = default;

void Collider::set_trigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    changed(true);
}

// A changed centre or trigger flag asks for a rebuild of the body, unlike material and size
// changes, which go through shape_changed.
void Collider::set_center(const glm::vec3& center) {
    if (!finite(center)) {
        log::error("collider on '{}': centre is not finite: keeping the old one", object().name());
        return;
    }
    if (center == center_) return;
    center_ = center;
    changed(true);
}

void Collider::set_material(const PhysicsMaterial& material) {
    material_ = checked(material, object().name());
    shape_changed();
}

// Null in two cases: the collider is in no world, or its body has no Rigidbody.
Rigidbody* Collider::attached_rigidbody() const {
    return body_ ? body_->rigidbody : nullptr;
}

void Collider::on_enable() {
    live_ = true;
    if (PhysicsWorld* world = PhysicsWorld::of(*this)) world->add_collider(*this);
}

void Collider::on_disable() {
    live_ = false;
    if (world_) world_->remove_collider(*this);
}

void Collider::on_destroy() {
    // Not through of(): at the engine's end the world may be gone already, and that is no fault.
    if (PhysicsWorld* world = scene().engine().module<PhysicsWorld>()) world->forget_shape(*this);
}

// Both pointers must be set before the world is told; until then the new values simply wait in the
// fields.
void Collider::changed(bool rebuild_body) {
    if (world_ && body_) world_->collider_changed(*this, rebuild_body);
}

}  // namespace cv
