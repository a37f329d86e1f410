#pragma once
// A box for contacts, axis-aligned in its object's frame. Its size scales with the object's world
// scale, axis by axis, so a thin box on a user-interface element works as a flat trigger.
#include <memory>

#include "platform/physics/collider.h"

class btBoxShape;

namespace cv {

struct BoxColliderDef {
    glm::vec3 size{1.0f};    // full edge lengths, metres before scale
    glm::vec3 center{0.0f};  // local offset, metres before scale
    bool is_trigger = false;
    PhysicsMaterial material{};
};

class BoxCollider : public Collider {
public:
    explicit BoxCollider(const BoxColliderDef& def = {});
    ~BoxCollider() override;

    glm::vec3 size() const { return size_; }
    // Negative or non-finite sizes are refused with an error line; setting the same size is free.
    void set_size(const glm::vec3& size);
    // Full edge lengths in world metres, as the physics sees them.
    glm::vec3 world_size() const;

private:
    btCollisionShape& shape() const override;
    void fit_shape(const glm::vec3& scale) override;
    float inner_radius() const override;

    glm::vec3 size_{1.0f};
    glm::vec3 fitted_{1.0f};
    std::unique_ptr<btBoxShape> shape_;
};

}  // namespace cv
