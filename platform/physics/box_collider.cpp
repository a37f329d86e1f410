/*
 * Keeps a box collider's edge lengths and turns them into a Bullet box fitted to a given scale.
 * Sizes are checked on the way in, both by the constructor and by set_size; a change is then
 * announced through shape_changed. The Bullet shape itself changes only in fit_shape, which also
 * records the half extents that inner_radius reads.
 */
#include "platform/physics/box_collider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/bullet_math.h"

namespace cv {
namespace {

constexpr float kSmallestHalf = 5e-5f;  // metres: a flat box still needs some thickness
constexpr float kDefaultMargin = 0.04f;

bool usable(const glm::vec3& size) {
    return std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z) && size.x >= 0.0f &&
           size.y >= 0.0f && size.z >= 0.0f;
}

glm::vec3 checked_size(const glm::vec3& size) {
    if (usable(size)) return size;
    log::error("box collider: size ({}, {}, {}) is not usable: using 1 m", size.x, size.y, size.z);
    return glm::vec3(1.0f);
}

}  // namespace

BoxCollider::BoxCollider(const BoxColliderDef& def)
    : Collider(def.is_trigger, def.center, def.material),
      size_(checked_size(def.size)),
      shape_(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f))) {
    fit_shape(glm::vec3(1.0f));
}

BoxCollider::~BoxCollider() = default;

// Stores the size without touching the Bullet shape, which keeps its old dimensions until
// fit_shape runs again.
void BoxCollider::set_size(const glm::vec3& size) {
    if (!usable(size)) {
        log::error("box collider on '{}': size ({}, {}, {}) is not usable: keeping the old size",
                   object().name(), size.x, size.y, size.z);
        return;
    }
    if (size == size_) return;
    size_ = size;
    shape_changed();
}

glm::vec3 BoxCollider::world_size() const {
    return size_ * glm::abs(transform().lossy_scale());
}

btCollisionShape& BoxCollider::shape() const {
    return *shape_;
}

void BoxCollider::fit_shape(const glm::vec3& scale) {
    const glm::vec3 half = glm::max(size_ * glm::abs(scale) * 0.5f, glm::vec3(kSmallestHalf));
    // Bullet rounds a box's corners by its margin; thin boxes get a margin to match.
    const float margin = std::min(kDefaultMargin, 0.5f * std::min({half.x, half.y, half.z}));
    // The margin goes first because Bullet's setMargin adjusts the implicit dimensions itself; the
    // next line then overwrites them. A 0.02 m thick side has half 0.01, so margin 0.005 and
    // implicit half 0.005, together 0.01 again.
    shape_->setMargin(margin);
    shape_->setImplicitShapeDimensions(bullet::to_bt(half - glm::vec3(margin)));
    fitted_ = half;
}

float BoxCollider::inner_radius() const {
    return std::min({fitted_.x, fitted_.y, fitted_.z});
}

}  // namespace cv
