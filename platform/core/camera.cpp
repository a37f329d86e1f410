/*
 * Keeps the list of enabled cameras and converts between world, eye and screen space. Enabling and
 * disabling maintain the list that main() searches. The screen helpers work straight from the
 * transform and the field of view rather than through the matrices, so a change to one projection
 * must be matched in the other.
 */
#include "platform/core/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace cv {

namespace {

// Enabled cameras in the order they were enabled. A handful at most, so a plain list.
std::vector<Camera*>& enabled_cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

bool usable(glm::vec2 screen_size) {
    return screen_size.x > 0.0f && screen_size.y > 0.0f;
}

}  // namespace

// Covers a camera destroyed while still listed; otherwise main() would follow a dangling pointer.
Camera::~Camera() {
    unlist();
}

void Camera::set_field_of_view(float degrees) {
    // Both ends are excluded: at 0 the half-angle tangent is zero and the projection divides by
    // it, and at 180 it has no finite value.
    if (!std::isfinite(degrees) || degrees <= 0.0f || degrees >= 180.0f) {
        log::error("Camera '{}': a field of view of {} degrees cannot be drawn; keeping {}.", object().name(),
                   degrees, field_of_view_);
        return;
    }
    field_of_view_ = degrees;
}

void Camera::set_clip_planes(float near_plane, float far_plane) {
    // Equal planes are refused because the projection divides by their difference. One bad value
    // leaves both planes unchanged.
    if (!std::isfinite(near_plane) || !std::isfinite(far_plane) || near_plane <= 0.0f ||
        far_plane <= near_plane) {
        log::error("Camera '{}': clip planes {} to {} are not a depth range; keeping {} to {}.",
                   object().name(), near_plane, far_plane, near_clip_, far_clip_);
        return;
    }
    near_clip_ = near_plane;
    far_clip_ = far_plane;
}

Camera* Camera::main() {
    for (Camera* c : enabled_cameras()) {
        // The flag is read at lookup, so set_main takes effect without relisting the camera.
        if (c->is_main_) return c;
    }
    return nullptr;
}

void Camera::on_enable() {
    if (listed_) return;
    enabled_cameras().push_back(this);
    listed_ = true;
}

void Camera::on_disable() {
    unlist();
}

void Camera::unlist() {
    if (!listed_) return;
    auto& cameras = enabled_cameras();
    // remove keeps the order of the remaining cameras, which decides which one main() returns.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
    listed_ = false;
}

glm::mat4 Camera::view_matrix() const {
    const Transform& t = transform();
    const glm::mat4 camera_to_world =
        glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The camera looks along +z; GL's eye looks along -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camera_to_world);
}

glm::mat4 Camera::projection_matrix(float aspect) const {
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
    return glm::perspective(glm::radians(field_of_view_), aspect, near_clip_, far_clip_);
}

// Example with a 90 degree field of view on a 200 by 100 screen: tan_half is 1 and aspect 2, so a
// point at local (5, 0, 10) has ndc_x = 5 / 20 = 0.25 and lands at (125, 50, 10).
glm::vec3 Camera::world_to_screen(const glm::vec3& world, glm::vec2 screen_size) const {
    if (!usable(screen_size)) return glm::vec3(0.0f);
    const Transform& t = transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float tan_half = std::tan(glm::radians(field_of_view_) * 0.5f);
    const float aspect = screen_size.x / screen_size.y;
    // A point in the camera's own plane has no picture position; keep it finite.
    float depth = local.z;
    // Keeps the sign, so a point just behind stays behind. Only the divisor is adjusted; the
    // returned z is the true depth.
    if (std::abs(depth) < 1e-6f) depth = depth < 0.0f ? -1e-6f : 1e-6f;
    const float ndc_x = local.x / (depth * tan_half * aspect);
    const float ndc_y = local.y / (depth * tan_half);
    return {(ndc_x + 1.0f) * 0.5f * screen_size.x, (1.0f - ndc_y) * 0.5f * screen_size.y, local.z};
}

glm::vec3 Camera::screen_to_world(const glm::vec3& screen, glm::vec2 screen_size) const {
    if (!usable(screen_size)) return glm::vec3(0.0f);
    const Transform& t = transform();
    const float tan_half = std::tan(glm::radians(field_of_view_) * 0.5f);
    const float aspect = screen_size.x / screen_size.y;
    const float ndc_x = 2.0f * screen.x / screen_size.x - 1.0f;
    const float ndc_y = 1.0f - 2.0f * screen.y / screen_size.y;
    const glm::vec3 local{ndc_x * tan_half * aspect * screen.z, ndc_y * tan_half * screen.z, screen.z};
    return t.position() + t.rotation() * local;
}

Ray Camera::screen_point_to_ray(glm::vec2 screen, glm::vec2 screen_size) const {
    const glm::vec3 origin = transform().position();
    if (!usable(screen_size)) return {origin, transform().forward()};
    // At depth 1 the point is at least a metre from the origin, so the normalize below never gets
    // a zero vector.
    const glm::vec3 through = screen_to_world({screen.x, screen.y, 1.0f}, screen_size);
    return {origin, glm::normalize(through - origin)};
}

}  // namespace cv
