#pragma once
// Internal to platform/physics: which pairs of Bullet objects meet.
//
// Two questions, asked at two moments:
//  - may_ever_meet, when the broadphase makes a pair: only what holds for as long as both stay in
//    the world (bodies that change kind or trigger flag leave and re-enter it);
//  - should_meet, every step for every pair: the layer matrix and the cloth's collider list, which
//    the game may change at any time. A pair that should not meet gets neither narrowphase, solver
//    response nor contact events.
#include <cstdint>

class btCollisionObject;

namespace cv {

class ContactRules {
public:
    static constexpr int LAYER_COUNT = 32;

    ContactRules();

    void set_layers_collide(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;

    static bool may_ever_meet(const btCollisionObject& a, const btCollisionObject& b);
    bool should_meet(const btCollisionObject& a, const btCollisionObject& b) const;

    // Layers outside 0..31 count as layer 0.
    static int clamp_layer(int layer);

private:
    std::uint32_t masks_[LAYER_COUNT];
};

}  // namespace cv
