#pragma once
// Position, rotation and scale of a scene object, local to its parent.
//
// Metres and degrees; y up. Euler angles follow the engine convention the game was authored in:
// applied about z, then x, then y (so the matrix is Ry * Rx * Rz), reported in [0, 360).
// World values are computed from the parent chain on each call; nothing is cached.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cv {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }
    Transform* parent() const;

    glm::vec3 local_position() const { return local_position_; }
    void set_local_position(const glm::vec3& p) { local_position_ = p; }
    glm::quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(const glm::quat& q) { local_rotation_ = glm::normalize(q); }
    glm::vec3 local_euler_angles() const;
    void set_local_euler_angles(const glm::vec3& degrees);
    glm::vec3 local_scale() const { return local_scale_; }
    void set_local_scale(const glm::vec3& s) { local_scale_ = s; }

    glm::vec3 position() const;
    void set_position(const glm::vec3& world);
    glm::quat rotation() const;
    void set_rotation(const glm::quat& world);
    glm::vec3 euler_angles() const;
    void set_euler_angles(const glm::vec3& degrees);
    // World scale ignoring any shear the parents' rotations and scales may produce.
    glm::vec3 lossy_scale() const;

    glm::mat4 local_matrix() const;
    glm::mat4 local_to_world() const;
    glm::mat4 world_to_local() const;
    glm::vec3 transform_point(const glm::vec3& local) const;
    glm::vec3 inverse_transform_point(const glm::vec3& world) const;
    glm::vec3 transform_direction(const glm::vec3& local) const;

    glm::vec3 forward() const;  // +z
    glm::vec3 right() const;    // +x
    glm::vec3 up() const;       // +y

    void look_at(const glm::vec3& target, const glm::vec3& world_up = {0, 1, 0});
    void translate(const glm::vec3& world_delta) { set_position(position() + world_delta); }

private:
    SceneObject* owner_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
};

// Euler helpers in the same convention as Transform.
glm::quat quat_from_euler(const glm::vec3& degrees);
glm::vec3 euler_from_quat(const glm::quat& q);

}  // namespace cv
