#pragma once
// Internal to platform/physics: Bullet's default soft body solver without its cluster passes.
//
// btSoftBody::solveConstraints builds two scratch arrays for clusters twice per step, and so
// allocates four times a step, even for a cloth that has no clusters. A cloth without clusters or
// anchors (every Cloth) is solved here by the same passes, in the same order, without them;
// anything else still takes Bullet's own way.
#include <BulletSoftBody/btDefaultSoftBodySolver.h>

namespace cv {

class ClothSolver final : public btDefaultSoftBodySolver {
public:
    void solveConstraints(btScalar solver_dt) override;
};

}  // namespace cv
