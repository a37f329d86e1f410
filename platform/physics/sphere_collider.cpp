/*
 * Wraps a btSphereShape whose radius follows the collider's own radius and the object's scale. The
 * unscaled radius stays in radius_, and fit_shape() recomputes the Bullet radius from it, so
 * repeated rescaling does not compound.
 */
#include "platform/physics/sphere_collider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace cv {
namespace {

constexpr float kSmallest = 1e-4f;  // metres: a degenerate sphere would break the solver

float checked_radius(float radius) {
    if (std::isfinite(radius) && radius >= 0.0f) return radius;
    log::error("sphere collider: radius {} is not usable: using {}", radius, SphereColliderDef{}.radius);
    return SphereColliderDef{}.radius;
}

float largest_axis(const glm::vec3& scale) {
    return std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

}  // namespace

// radius_ is declared before shape_, so the checked value is ready when the shape is made; no
// scale is applied yet.
SphereCollider::SphereCollider(const SphereColliderDef& def)
    : Collider(def.is_trigger, def.center, def.material),
      radius_(checked_radius(def.radius)),
      shape_(std::make_unique<btSphereShape>(std::max(radius_, kSmallest))) {}

SphereCollider::~SphereCollider() = default;

void SphereCollider::set_radius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        log::error("sphere collider on '{}': radius {} is not usable: keeping {}", object().name(), radius,
                   radius_);
        return;
    }
    if (radius == radius_) return;
    radius_ = radius;
    shape_changed();
}

float SphereCollider::world_radius() const {
    return radius_ * largest_axis(transform().lossy_scale());
}

btCollisionShape& SphereCollider::shape() const {
    return *shape_;
}

// A radius of 0.5 under scale (1, -3, 2) gives 1.5. A zero radius or a zero scale is accepted and
// ends at kSmallest.
void SphereCollider::fit_shape(const glm::vec3& scale) {
    shape_->setUnscaledRadius(std::max(radius_ * largest_axis(scale), kSmallest));
}

float SphereCollider::inner_radius() const {
    return shape_->getRadius();
}

}  // namespace cv
