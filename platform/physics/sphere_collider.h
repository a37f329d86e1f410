#pragma once
// A sphere for contacts. Its radius scales with the largest axis of the object's world scale.
#include <memory>

#include "platform/physics/collider.h"

class btSphereShape;

namespace cv {

struct SphereColliderDef {
    float radius = 0.5f;     // metres before scale
    glm::vec3 center{0.0f};  // local offset, metres before scale
    bool is_trigger = false;
    PhysicsMaterial material{};
};

class SphereCollider : public Collider {
public:
    explicit SphereCollider(const SphereColliderDef& def = {});
    ~SphereCollider() override;

    float radius() const { return radius_; }
    // A negative or non-finite radius is refused with an error line (the old one stays).
    void set_radius(float radius);
    // The radius in world metres, as the physics sees it.
    float world_radius() const;

private:
    btCollisionShape& shape() const override;
    void fit_shape(const glm::vec3& scale) override;
    float inner_radius() const override;
    bool is_sphere() const override { return true; }

    float radius_ = 0.5f;
    std::unique_ptr<btSphereShape> shape_;
};

}  // namespace cv
