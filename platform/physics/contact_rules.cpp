/*
 * Decides which Bullet objects may touch, from their kind, layer and, for cloth, a list of allowed
 * bodies. The internal type tells what an object's user pointer refers to, so rigid_of and
 * cloth_of must agree with what was stored there. should_meet starts with may_ever_meet and then
 * adds the tests that can change from step to step.
 */
#include "platform/physics/contact_rules.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/cloth.h"
#include "platform/physics/cloth_body.h"
#include "platform/physics/physics_body.h"

namespace cv {
namespace {

bool is_soft(const btCollisionObject& o) {
    return o.getInternalType() == btCollisionObject::CO_SOFT_BODY;
}

const PhysicsBody* rigid_of(const btCollisionObject& o) {
    return is_soft(o) ? nullptr : static_cast<const PhysicsBody*>(o.getUserPointer());
}

const ClothBody* cloth_of(const btCollisionObject& o) {
    return is_soft(o) ? static_cast<const ClothBody*>(o.getUserPointer()) : nullptr;
}

// An object with no record behind its user pointer counts as layer 0.
int layer_of(const btCollisionObject& o) {
    if (const PhysicsBody* b = rigid_of(o)) return b->object->layer();
    if (const ClothBody* c = cloth_of(o)) return c->cloth->object().layer();
    return 0;
}

// What holds while both stay in the world.
bool kinds_meet(const PhysicsBody& a, const PhysicsBody& b) {
    using Motion = PhysicsBody::Motion;
    if (&a == &b) return false;
    if (a.motion == Motion::Static && b.motion == Motion::Static) return false;
    const bool a_moves = a.motion == Motion::Dynamic;
    const bool b_moves = b.motion == Motion::Dynamic;
    // Kinematic against static or kinematic: nothing pushes anything, only triggers report.
    if (!a_moves && !b_moves && !a.trigger && !b.trigger) return false;
    return true;
}

}  // namespace

ContactRules::ContactRules() {
    std::fill(std::begin(masks_), std::end(masks_), 0xffffffffu);
}

int ContactRules::clamp_layer(int layer) {
    return layer >= 0 && layer < LAYER_COUNT ? layer : 0;
}

// Writes both halves of the matrix: for layers 3 and 5, bit 5 of masks_[3] and bit 3 of masks_[5].
// layers_collide reads just one half, so they must stay equal. The layers index the array directly
// and must be 0 to 31.
void ContactRules::set_layers_collide(int a, int b, bool collide) {
    const auto bit_a = 1u << static_cast<unsigned>(b);
    const auto bit_b = 1u << static_cast<unsigned>(a);
    if (collide) {
        masks_[a] |= bit_a;
        masks_[b] |= bit_b;
    } else {
        masks_[a] &= ~bit_a;
        masks_[b] &= ~bit_b;
    }
}

bool ContactRules::layers_collide(int a, int b) const {
    return (masks_[clamp_layer(a)] >> static_cast<unsigned>(clamp_layer(b))) & 1u;
}

bool ContactRules::may_ever_meet(const btCollisionObject& a, const btCollisionObject& b) {
    if (is_soft(a) && is_soft(b)) return false;
    const PhysicsBody* ra = rigid_of(a);
    const PhysicsBody* rb = rigid_of(b);
    // The motion and trigger rules need two rigid records; a cloth against a rigid body passes
    // here and is settled by should_meet.
    if (ra && rb) return kinds_meet(*ra, *rb);
    return true;
}

bool ContactRules::should_meet(const btCollisionObject& a, const btCollisionObject& b) const {
    if (!may_ever_meet(a, b)) return false;
    if (!layers_collide(layer_of(a), layer_of(b))) return false;
    // At most one side is soft by now, so if a is no cloth, b is the only candidate. The search
    // compares object addresses, and a cloth with an empty list meets nothing.
    const ClothBody* cloth = cloth_of(a);
    const btCollisionObject* other = &b;
    if (!cloth) {
        cloth = cloth_of(b);
        other = &a;
    }
    if (cloth) return std::find(cloth->listed.begin(), cloth->listed.end(), other) != cloth->listed.end();
    return true;
}

}  // namespace cv
