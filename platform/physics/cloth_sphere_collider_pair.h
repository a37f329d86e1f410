#pragma once
// One entry of a cloth's collider list: the spheres the cloth collides with. Either side may be
// null; each sphere that is set collides on its own (no capsule is formed between the two).

namespace cv {

class SphereCollider;

struct ClothSphereColliderPair {
    SphereCollider* first = nullptr;
    SphereCollider* second = nullptr;

    friend bool operator==(const ClothSphereColliderPair&, const ClothSphereColliderPair&) = default;
};

}  // namespace cv
