#pragma once
// Surface response of a collider.
//
// Two touching colliders combine their materials: restitution takes the larger of the two (a ball
// bounces the same on any floor), friction the geometric mean (ice on anything stays slippery).

namespace cv {

struct PhysicsMaterial {
    float restitution = 0.0f;  // 0: no bounce, 1: a perfectly elastic bounce
    float friction = 0.6f;     // Coulomb coefficient, 0 and up
};

}  // namespace cv
