/*
 * Turns Bullet's contact manifolds into enter, stay and exit events by comparing this step's
 * collider pairs with those of the step before. update collects pairs, sorts them by key, merges
 * duplicates, drops those not touching, walks both lists together and finally makes the current
 * list the previous one. The search and the walk both depend on that key order. Pairs hold plain
 * collider pointers across steps, so a collider must be passed to forget before it goes away.
 */
#include "platform/physics/contact_tracker.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <utility>

#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_rules.h"
#include "platform/physics/physics_body.h"

namespace cv {
namespace {

// Soft bodies give null here, which is how update skips cloth manifolds.
const PhysicsBody* body_of(const btCollisionObject& o) {
    if (o.getInternalType() != btCollisionObject::CO_RIGID_BODY) return nullptr;
    return static_cast<const PhysicsBody*>(o.getUserPointer());
}

bool event_less(const ContactEvent& x, const ContactEvent& y) {
    if (x.kind != y.kind) return x.kind < y.kind;
    if (x.a->id() != y.a->id()) return x.a->id() < y.a->id();
    return x.b->id() < y.b->id();
}

}  // namespace

ContactTracker::ContactTracker() {
    previous_.reserve(64);
    current_.reserve(64);
    events_.reserve(64);
}

// The trigger flag is part of the key, so the same two colliders meeting as trigger and as solid
// are separate pairs.
bool ContactTracker::key_less(const Pair& x, const Pair& y) {
    if (x.id_a != y.id_a) return x.id_a < y.id_a;
    if (x.id_b != y.id_b) return x.id_b < y.id_b;
    return x.trigger < y.trigger;
}

const ContactTracker::Pair* ContactTracker::find_previous(const Pair& key) const {
    const auto it = std::lower_bound(previous_.begin(), previous_.end(), key, key_less);
    // lower_bound may land on a larger key; the second test rejects that.
    if (it == previous_.end() || key_less(key, *it)) return nullptr;
    return &*it;
}

void ContactTracker::update(btDispatcher& dispatcher, const ContactRules& rules) {
    // 1. This step's pairs, one per manifold with points.
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject& o0 = *m->getBody0();
        const btCollisionObject& o1 = *m->getBody1();
        const PhysicsBody* b0 = body_of(o0);
        const PhysicsBody* b1 = body_of(o1);
        if (!b0 || !b1) continue;
        // A pair blocked since (layers changed) keeps its old manifold; it is not touching.
        if (!rules.should_meet(o0, o1)) continue;

        int deepest = 0;
        float impulse = 0.0f;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            impulse += p.getAppliedImpulse();
            // Distance is negative in penetration, so the smallest is the deepest: of 0.002 and
            // -0.01, the second wins.
            if (p.getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
        }
        const btManifoldPoint& p = m->getContactPoint(deepest);
        // The deepest point alone decides which colliders the whole manifold is credited to,
        // including the summed impulse.
        Collider* c0 = b0->collider_at(p.m_index0);
        Collider* c1 = b1->collider_at(p.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;

        Pair pair;
        pair.trigger = b0->trigger || b1->trigger;
        pair.distance = p.getDistance();
        ContactEvent& e = pair.contact;
        // Bullet's normal points from body 1 towards body 0.
        const glm::vec3 normal_to_0 = bullet::to_glm(p.m_normalWorldOnB);
        // The lower id becomes a, so a pair has the same key whichever order Bullet holds the
        // bodies in. With c0 id 7 and c1 id 4, a is c1, the normal is negated and the velocities
        // trade places.
        const bool swap = c1->id() < c0->id();
        e.a = swap ? c1 : c0;
        e.b = swap ? c0 : c1;
        e.serial_a = e.a->serial_;
        e.serial_b = e.b->serial_;
        e.normal_to_a = swap ? -normal_to_0 : normal_to_0;
        e.velocity_a = (swap ? b1 : b0)->velocity_before_step;
        e.velocity_b = (swap ? b0 : b1)->velocity_before_step;
        e.point = bullet::to_glm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        e.impulse = impulse;
        e.contact_count = count;
        pair.id_a = e.a->id();
        pair.id_b = e.b->id();
        current_.push_back(pair);
    }
    std::sort(current_.begin(), current_.end(), key_less);

    // 2. Merge manifolds of the same collider pair and keep the touching ones.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < current_.size(); ++i) {
        Pair& p = current_[i];
        // In a sorted list, not less than the last kept pair means equal to it. Two manifolds with
        // impulses 2 and 3 and counts 4 and 1 become one pair with impulse 5 and count 5, and
        // point and normal from the deeper.
        if (kept > 0 && !key_less(current_[kept - 1], p)) {
            Pair& into = current_[kept - 1];
            into.contact.impulse += p.contact.impulse;
            into.contact.contact_count += p.contact.contact_count;
            if (p.distance < into.distance) {
                into.distance = p.distance;
                into.contact.point = p.contact.point;
                into.contact.normal_to_a = p.contact.normal_to_a;
            }
            continue;
        }
        current_[kept++] = p;
    }
    current_.resize(kept);
    kept = 0;
    for (std::size_t i = 0; i < current_.size(); ++i) {
        const Pair& p = current_[i];
        // Bullet keeps points across a small gap. A solid pair that was touching survives one, so
        // a resting body does not enter again and again; a new pair, or a trigger, must really
        // reach distance 0 or less.
        const bool touching = p.distance <= 0.0f || (!p.trigger && find_previous(p) != nullptr);
        if (touching) current_[kept++] = p;
    }
    current_.resize(kept);

    // 3. Events against the step before; both lists are in key order.
    events_.clear();
    auto emit = [this](const Pair& p, ContactEvent::Kind kind) {
        events_.push_back(p.contact);
        events_.back().kind = kind;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < current_.size() || j < previous_.size()) {
        // Equal keys set both flags; otherwise the smaller key goes first. With (1,2), (3,4)
        // before and (1,2), (2,5) now, (1,2) stays, (2,5) enters and (3,4) leaves. Solid pairs
        // report only the enter.
        const bool take_current =
            j >= previous_.size() || (i < current_.size() && !key_less(previous_[j], current_[i]));
        const bool take_previous =
            i >= current_.size() || (j < previous_.size() && !key_less(current_[i], previous_[j]));
        if (take_current && take_previous) {
            if (current_[i].trigger) emit(current_[i], ContactEvent::Kind::TriggerStay);
            ++i;
            ++j;
        } else if (take_current) {
            emit(current_[i],
                 current_[i].trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter);
            ++i;
        } else {
            // An exit carries the contact data stored in the previous step.
            if (previous_[j].trigger) emit(previous_[j], ContactEvent::Kind::TriggerExit);
            ++j;
        }
    }
    // The walk leaves kinds mixed in key order; this groups them by kind, then by ids.
    std::sort(events_.begin(), events_.end(), event_less);
    // Swapping keeps both buffers' capacity, and the new previous_ is already sorted for the next
    // step.
    std::swap(previous_, current_);
}

// Erasing keeps the remaining pairs in order and emits no exit. If the two still touch at the next
// update, they count as new and enter again.
void ContactTracker::forget(const Collider& collider) {
    std::erase_if(previous_,
                  [&](const Pair& p) { return p.contact.a == &collider || p.contact.b == &collider; });
}

}  // namespace cv
