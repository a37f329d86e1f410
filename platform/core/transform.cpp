/*
 * Works out an object's world pose from its own local position, rotation and scale and those of
 * its ancestors. The getters recurse through the owner's parent up to the root, where local and
 * world values are the same. The world setters go the other way: they read the parent's current
 * world pose and store the local value that gives the requested result, so that result holds only
 * until an ancestor changes.
 */
#include "platform/core/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/core/scene_object.h"

namespace cv {
namespace {

float wrap_degrees(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0.0f) w += 360.0f;
    // Rounding can leave a full turn: -1e-6 plus 360 is exactly 360 in float, outside [0, 360).
    // Values just below a turn become 0 as well, while -30 simply gives 330.
    if (w >= 360.0f - 1e-4f) w = 0.0f;
    return w;
}

}  // namespace

glm::quat quat_from_euler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

glm::vec3 euler_from_quat(const glm::quat& q) {
    float yaw = 0, pitch = 0, roll = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), yaw, pitch, roll);
    // The extraction fills yaw first, but the result goes back in x, y, z order.
    return {wrap_degrees(glm::degrees(pitch)), wrap_degrees(glm::degrees(yaw)),
            wrap_degrees(glm::degrees(roll))};
}

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::local_euler_angles() const {
    return euler_from_quat(local_rotation_);
}
void Transform::set_local_euler_angles(const glm::vec3& degrees) {
    local_rotation_ = quat_from_euler(degrees);
}

glm::mat4 Transform::local_matrix() const {
    // The last factor acts first: a point is scaled, then rotated, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position_);
    m *= glm::mat4_cast(local_rotation_);
    return glm::scale(m, local_scale_);
}

glm::mat4 Transform::local_to_world() const {
    const Transform* p = parent();
    return p ? p->local_to_world() * local_matrix() : local_matrix();
}

glm::mat4 Transform::world_to_local() const {
    return glm::inverse(local_to_world());
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transform_point(local_position_) : local_position_;
}

void Transform::set_position(const glm::vec3& world) {
    const Transform* p = parent();
    // Inverts the parent's whole matrix, so no ancestor may have a zero scale.
    local_position_ = p ? p->inverse_transform_point(world) : world;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * local_rotation_) : local_rotation_;
}

void Transform::set_rotation(const glm::quat& world) {
    const Transform* p = parent();
    // World is parent * local, so the parent's inverse must stand on the left: quaternion products
    // do not commute.
    local_rotation_ = p ? glm::normalize(glm::inverse(p->rotation()) * world) : glm::normalize(world);
}

glm::vec3 Transform::euler_angles() const {
    return euler_from_quat(rotation());
}
void Transform::set_euler_angles(const glm::vec3& degrees) {
    set_rotation(quat_from_euler(degrees));
}

glm::vec3 Transform::lossy_scale() const {
    const Transform* p = parent();
    return p ? p->lossy_scale() * local_scale_ : local_scale_;
}

glm::vec3 Transform::transform_point(const glm::vec3& local) const {
    return glm::vec3(local_to_world() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverse_transform_point(const glm::vec3& world) const {
    return glm::vec3(world_to_local() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::transform_direction(const glm::vec3& local) const {
    return rotation() * local;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Transform::look_at(const glm::vec3& target, const glm::vec3& world_up) {
    const glm::vec3 dir = target - position();
    // The length is squared, so this means a distance under 1e-6: there is no direction to
    // normalise, and the rotation stays as it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    // quatLookAtLH looks down +z, the engine's forward.
    set_rotation(glm::quatLookAtLH(glm::normalize(dir), world_up));
}

}  // namespace cv
