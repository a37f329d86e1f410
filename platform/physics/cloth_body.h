#pragma once
// Internal to platform/physics: the Bullet soft body of a Cloth and what it may collide with this
// step. The PhysicsWorld owns these records.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

class btSoftBody;
class btCollisionObject;

namespace cv {

class Cloth;

class ClothBody {
public:
    ClothBody();
    ~ClothBody();
    ClothBody(const ClothBody&) = delete;
    ClothBody& operator=(const ClothBody&) = delete;

    Cloth* cloth = nullptr;
    std::unique_ptr<btSoftBody> soft;
    // Bodies of the listed spheres, refreshed before each step.
    std::vector<const btCollisionObject*> listed;
    std::vector<glm::vec3> anchors;  // local positions of the top ring's nodes
    glm::mat4 pose{1.0f};            // the object's local-to-world at the last step
    std::int32_t index = -1;         // in the world's list
};

}  // namespace cv
