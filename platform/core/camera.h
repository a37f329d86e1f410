#pragma once
// Camera: the component a view is drawn from. It looks along its object's +z with +x to the right
// of the picture and +y up (the left-handed view the game was authored in); scale is ignored.
//
// Screen points are pixels with the origin at the top-left corner, x to the right and y down (the
// input's convention), plus a depth: metres in front of the camera along its view axis. Core knows
// no window, so every screen helper takes the screen size in pixels; a size with a zero or negative
// side gives the origin (nothing sensible can be drawn on it).
//
// Camera::main() is the first enabled, active camera marked main, in the order they were enabled;
// null when there is none. The lookup walks a short list kept by the cameras and allocates nothing.
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace cv {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
public:
    Camera() = default;
    ~Camera() override;

    // Vertical field of view in degrees; kept within (0, 180).
    float field_of_view() const { return field_of_view_; }
    void set_field_of_view(float degrees);
    // Clip planes in metres; near is kept above zero and far beyond near.
    float near_clip() const { return near_clip_; }
    float far_clip() const { return far_clip_; }
    void set_clip_planes(float near_plane, float far_plane);

    bool is_main() const { return is_main_; }
    void set_main(bool main) { is_main_ = main; }
    [[nodiscard]] static Camera* main();

    // World to the GL eye space (right-handed, looking down -z) and the GL projection for an
    // aspect ratio (width / height).
    [[nodiscard]] glm::mat4 view_matrix() const;
    [[nodiscard]] glm::mat4 projection_matrix(float aspect) const;

    // A world point to a screen point (x, y in pixels, z the depth in metres; negative behind).
    [[nodiscard]] glm::vec3 world_to_screen(const glm::vec3& world, glm::vec2 screen_size) const;
    // A screen point at a depth (z, metres in front of the camera) back to the world.
    [[nodiscard]] glm::vec3 screen_to_world(const glm::vec3& screen, glm::vec2 screen_size) const;
    // The ray from the camera through a screen pixel.
    [[nodiscard]] Ray screen_point_to_ray(glm::vec2 screen, glm::vec2 screen_size) const;

protected:
    void on_enable() override;
    void on_disable() override;

private:
    void unlist();

    float field_of_view_ = 60.0f;
    float near_clip_ = 0.3f;
    float far_clip_ = 1000.0f;
    bool is_main_ = false;
    bool listed_ = false;
};

}  // namespace cv
