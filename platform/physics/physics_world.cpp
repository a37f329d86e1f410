// PhysicsWorld, in four parts:
//   1. Bullet set-up: the dispatcher and pair filter that ask ContactRules, material combining
//   2. Membership: colliders, rigid bodies and cloths entering and leaving the world
//   3. Bodies: building a Bullet body from its colliders, fitting shapes to the object's scale
//   4. The step: transforms in, stepSimulation, transforms out, contact delivery
#include "platform/physics/physics_world.h"

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/cloth.h"
#include "platform/physics/cloth_body.h"
#include "platform/physics/cloth_solver.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/contact_rules.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace cv {

using bullet::to_bt;
using bullet::to_glm;

// ---------------------------------------------------------------------------------------------
// 1. Bullet set-up
// ---------------------------------------------------------------------------------------------
namespace {

// The bouncier surface wins, so a ball keeps its bounce on any floor; friction is the geometric
// mean, so a slippery surface stays slippery against anything.
btScalar combined_restitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}
btScalar combined_friction(const btCollisionObject* a, const btCollisionObject* b) {
    return std::sqrt(a->getFriction() * b->getFriction());
}

class RuleDispatcher final : public btCollisionDispatcher {
public:
    RuleDispatcher(btCollisionConfiguration* config, const ContactRules& rules)
        : btCollisionDispatcher(config), rules_(&rules) {}

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && rules_->should_meet(*a, *b);
    }
    // Asked by the solver (and the sweeps of fast bodies): a blocked pair's stale manifold must
    // not push.
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsResponse(a, b) && rules_->should_meet(*a, *b);
    }

private:
    const ContactRules* rules_;
};

class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return a && b && ContactRules::may_ever_meet(*a, *b);
    }
};

// The rules decide; Bullet's own groups must let everything through, sweeps included.
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;

bool g_warned_no_world = false;

// Metres per step: a net's top ring moved further than this was placed there, not shaken.
constexpr float kClothTeleport = 0.3f;

PhysicsWorldDef checked(const PhysicsWorldDef& def) {
    PhysicsWorldDef out = def;
    const PhysicsWorldDef fallback;
    if (!std::isfinite(def.gravity.x) || !std::isfinite(def.gravity.y) || !std::isfinite(def.gravity.z)) {
        log::error("physics world: gravity is not finite: using (0, -9.81, 0)");
        out.gravity = fallback.gravity;
    }
    if (def.solver_iterations < 1) {
        log::error("physics world: {} solver iterations: using {}", def.solver_iterations,
                   fallback.solver_iterations);
        out.solver_iterations = fallback.solver_iterations;
    }
    if (!(def.cloth_voxel_size > 0.0f) || !std::isfinite(def.cloth_voxel_size)) {
        log::error("physics world: cloth voxel size {} is not usable: using {}", def.cloth_voxel_size,
                   fallback.cloth_voxel_size);
        out.cloth_voxel_size = fallback.cloth_voxel_size;
    }
    return out;
}

bool valid_layer(int layer) {
    return layer >= 0 && layer < PhysicsWorld::LAYER_COUNT;
}

// Places a body with no motion implied: Bullet derives a kinematic body's velocity from the
// interpolation pose, which setCenterOfMassTransform leaves behind for kinematic bodies.
void teleport(btRigidBody& body, const btTransform& pose) {
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.updateInertiaTensor();
}

}  // namespace

struct PhysicsWorld::Bullet {
    ContactRules rules;
    ContactTracker tracker;
    btSoftBodyRigidBodyCollisionConfiguration config;
    RuleDispatcher dispatcher{&config, rules};
    btDbvtBroadphase broadphase;
    PairFilter filter;
    btSequentialImpulseConstraintSolver solver;
    ClothSolver cloth_solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &config, &cloth_solver};
};

PhysicsWorld::PhysicsWorld(Engine& engine, const PhysicsWorldDef& def)
    : engine_(&engine), def_(checked(def)), gravity_(def_.gravity), bt_(std::make_unique<Bullet>()) {
    gCalculateCombinedRestitutionCallback = &combined_restitution;
    gCalculateCombinedFrictionCallback = &combined_friction;
    bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->filter);

    btSoftRigidDynamicsWorld& world = bt_->world;
    world.getSolverInfo().m_numIterations = def_.solver_iterations;
    // Static colliders refresh their bounds only when they move.
    world.setForceUpdateAllAabbs(false);
    btSoftBodyWorldInfo& info = world.getWorldInfo();
    info.m_sparsesdf.setDefaultVoxelsz(def_.cloth_voxel_size);
    info.m_sparsesdf.Reset();
    set_gravity(gravity_);

    // Adopt what was enabled before the world existed: bodies first, so colliders join them.
    Scene& scene = engine.scene();
    for (Rigidbody* rb : scene.find_all<Rigidbody>()) {
        if (rb->live_ && !rb->world_) add_rigidbody(*rb);
    }
    for (Collider* c : scene.find_all<Collider>()) {
        if (c->live_ && !c->world_) add_collider(*c);
    }
    for (Cloth* cloth : scene.find_all<Cloth>()) {
        if (cloth->live_ && !cloth->world_) add_cloth(*cloth);
    }
}

PhysicsWorld::~PhysicsWorld() {
    // Normally the scene is gone by now; components left behind lose their world here.
    while (!cloths_.empty()) {
        ClothBody& cb = *cloths_.back();
        cb.cloth->body_ = nullptr;
        cb.cloth->world_ = nullptr;
        bt_->world.removeSoftBody(cb.soft.get());
        cloths_.pop_back();
    }
    while (!bodies_.empty()) {
        PhysicsBody& b = *bodies_.back();
        for (Collider* c : b.colliders) {
            c->body_ = nullptr;
            c->world_ = nullptr;
        }
        if (b.rigidbody) {
            b.rigidbody->body_ = nullptr;
            b.rigidbody->world_ = nullptr;
        }
        extract(b);
        bodies_.pop_back();
    }
}

PhysicsWorld* PhysicsWorld::of(const Component& component) {
    PhysicsWorld* world = component.scene().engine().module<PhysicsWorld>();
    if (!world && !g_warned_no_world) {
        g_warned_no_world = true;
        log::warn(
            "'{}': the engine has no physics world: colliders, bodies and cloths stay inert until one is added",
            component.object().name());
    }
    return world;
}

PhysicsWorld* physics() {
    return Engine::exists() ? Engine::current().module<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::set_gravity(const glm::vec3& gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        log::error("physics world: gravity is not finite: keeping the old one");
        return;
    }
    gravity_ = gravity;
    bt_->world.setGravity(to_bt(gravity));
    bt_->world.getWorldInfo().m_gravity = to_bt(gravity);
    // Bullet only updates the bodies that are awake; sleeping ones keep the old gravity otherwise.
    for (auto& b : bodies_) {
        if (b->motion == PhysicsBody::Motion::Dynamic) apply_settings(*b);
    }
}

void PhysicsWorld::set_layer_collision(int a, int b, bool collide) {
    if (!valid_layer(a) || !valid_layer(b)) {
        log::error("physics world: layer pair ({}, {}) is outside 0..31: the layer matrix is unchanged", a,
                   b);
        return;
    }
    bt_->rules.set_layers_collide(a, b, collide);
}

bool PhysicsWorld::layers_collide(int a, int b) const {
    return bt_->rules.layers_collide(a, b);
}

std::size_t PhysicsWorld::touching_pair_count() const {
    return bt_->tracker.touching_count();
}

// ---------------------------------------------------------------------------------------------
// 2. Membership
// ---------------------------------------------------------------------------------------------
namespace {

Rigidbody* live_rigidbody_on(const SceneObject& object) {
    for (std::size_t i = 0; i < object.component_count(); ++i) {
        Component& c = object.component(i);
        if (c.destroyed()) continue;
        if (auto* rb = dynamic_cast<Rigidbody*>(&c)) return rb;
    }
    return nullptr;
}

}  // namespace

void PhysicsWorld::enter(Collider& c) {
    c.world_ = this;
    if (c.id_ == 0) c.id_ = next_collider_id_++;
    ++c.serial_;
}

void PhysicsWorld::add_collider(Collider& c) {
    if (c.world_ == this) return;
    enter(c);
    Rigidbody* rb = live_rigidbody_on(c.object());
    if (rb && !rb->live_) rb = nullptr;
    if (!rb) {
        make_static_body(c);
        return;
    }
    if (rb->world_ != this) {
        add_rigidbody(*rb);  // takes every enabled collider of the object, this one included
        return;
    }
    if (rb->body_) {
        gather_colliders(*rb->body_);
        c.body_ = rb->body_;
        rebuild(*rb->body_);
        return;
    }
    PhysicsBody& b = new_body(c.object(), rb);
    rb->body_ = &b;
    gather_colliders(b);
    for (Collider* each : b.colliders) each->body_ = &b;
    build(b);
    insert(b);
}

void PhysicsWorld::remove_collider(Collider& c) {
    if (c.world_ != this) return;
    bt_->tracker.forget(c);
    // The cloth's distance fields cached for its shape stay: a pooled ball that leaves and comes
    // back unchanged finds them again. A size change (fit_shape) or its end (forget_shape) drops them.
    PhysicsBody* b = c.body_;
    c.body_ = nullptr;
    c.world_ = nullptr;
    if (!b) return;
    if (!b->rigidbody) {
        drop_body(*b);
        return;
    }
    std::erase(b->colliders, &c);
    if (b->colliders.empty()) {
        b->rigidbody->body_ = nullptr;
        drop_body(*b);
        return;
    }
    rebuild(*b);
}

void PhysicsWorld::add_rigidbody(Rigidbody& rb) {
    if (rb.world_ == this) return;
    rb.world_ = this;
    PhysicsBody& b = new_body(rb.object(), &rb);
    gather_colliders(b);
    if (b.colliders.empty()) {
        drop_body(b);
        return;
    }
    for (Collider* c : b.colliders) {
        if (c->world_ != this) {
            enter(*c);
        } else if (c->body_) {
            drop_body(*c->body_);  // it was static until now
        }
        c->body_ = &b;
    }
    rb.body_ = &b;
    build(b);
    insert(b);
}

void PhysicsWorld::remove_rigidbody(Rigidbody& rb) {
    if (rb.world_ != this) return;
    rb.world_ = nullptr;
    rb.has_move_position_ = false;
    rb.has_move_rotation_ = false;
    rb.velocity_ = glm::vec3(0.0f);
    rb.angular_velocity_ = glm::vec3(0.0f);
    PhysicsBody* b = rb.body_;
    rb.body_ = nullptr;
    if (!b) return;
    const std::vector<Collider*> colliders = b->colliders;
    drop_body(*b);
    // The colliders stay behind as static ones, unless the whole object is going away (their own
    // disable hooks follow then).
    const bool object_stays = rb.object().active_in_hierarchy();
    for (Collider* c : colliders) {
        c->body_ = nullptr;
        if (object_stays && c->live_) make_static_body(*c);
    }
}

void PhysicsWorld::add_cloth(Cloth& cloth) {
    if (cloth.world_ == this) return;
    cloth.world_ = this;
    const ClothDef& d = cloth.def_;
    const glm::mat4 to_world = cloth.transform().local_to_world();
    const int count = d.segments * d.rings;
    const float node_mass = d.mass / static_cast<float>(d.segments * (d.rings - 1));

    auto owned = std::make_unique<ClothBody>();
    ClothBody& cb = *owned;
    cb.cloth = &cloth;
    cb.index = static_cast<std::int32_t>(cloths_.size());
    cb.pose = to_world;
    std::vector<btVector3> positions;
    std::vector<btScalar> masses;
    positions.reserve(static_cast<std::size_t>(count));
    masses.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < d.rings; ++r) {
        for (int s = 0; s < d.segments; ++s) {
            const glm::vec3 local = cloth.local_node(r, s);
            positions.push_back(to_bt(glm::vec3(to_world * glm::vec4(local, 1.0f))));
            masses.push_back(r == 0 ? 0.0f : node_mass);  // mass 0: the anchored top ring
            if (r == 0) cb.anchors.push_back(local);
        }
    }
    btSoftBodyWorldInfo& info = bt_->world.getWorldInfo();
    cb.soft = std::make_unique<btSoftBody>(&info, count, positions.data(), masses.data());
    btSoftBody& soft = *cb.soft;
    soft.getCollisionShape()->setMargin(d.thickness);

    btSoftBody::Material& material = *soft.m_materials[0];
    material.m_kLST = d.stiffness;
    material.m_kAST = d.stiffness;
    auto node = [&](int r, int s) { return r * d.segments + (s % d.segments); };
    for (int r = 0; r < d.rings; ++r) {
        for (int s = 0; s < d.segments; ++s) {
            if (r > 0) soft.appendLink(node(r, s), node(r, s + 1), &material);  // around
            if (r + 1 < d.rings) {
                soft.appendLink(node(r, s), node(r + 1, s), &material);      // down
                soft.appendLink(node(r, s), node(r + 1, s + 1), &material);  // shear, both ways
                soft.appendLink(node(r, s + 1), node(r + 1, s), &material);
            }
        }
    }
    // Bending: every second node around and down. (Bullet's generateBendingConstraints(2) links
    // every pair two links apart, across the shear links too, and doubles the cloth's step time.)
    for (int r = 0; r < d.rings; ++r) {
        for (int s = 0; s < d.segments; ++s) {
            if (r > 0 && d.segments > 4) soft.appendLink(node(r, s), node(r, s + 2), &material);
            if (r + 2 < d.rings) soft.appendLink(node(r, s), node(r + 2, s), &material);
        }
    }

    btSoftBody::Config& cfg = soft.m_cfg;
    cfg.collisions = btSoftBody::fCollision::SDF_RS;  // nodes against rigid shapes; CL_RS would drop that
    cfg.piterations = d.iterations;
    cfg.kDP = d.damping;
    cfg.kDF = d.friction;
    cfg.kCHR = 1.0f;
    cfg.kKHR = 1.0f;
    cfg.citerations = 0;  // no clusters
    soft.setUserPointer(&cb);
    soft.setActivationState(DISABLE_DEACTIVATION);
    bt_->world.addSoftBody(&soft, kGroup, kMask);

    cloth.body_ = &cb;
    for (int i = 0; i < count; ++i) cloth.nodes_[static_cast<std::size_t>(i)] = to_glm(soft.m_nodes[i].m_x);
    cloths_.push_back(std::move(owned));
}

void PhysicsWorld::remove_cloth(Cloth& cloth) {
    if (cloth.world_ != this) return;
    cloth.world_ = nullptr;
    ClothBody* cb = cloth.body_;
    cloth.body_ = nullptr;
    if (!cb) return;
    bt_->world.removeSoftBody(cb->soft.get());
    const auto i = static_cast<std::size_t>(cb->index);
    if (i + 1 != cloths_.size()) {
        std::swap(cloths_[i], cloths_.back());
        cloths_[i]->index = static_cast<std::int32_t>(i);
    }
    cloths_.pop_back();
}

void PhysicsWorld::forget_shape(Collider& c) {
    // The cells are cached per shape address; whatever takes the address next must not find them.
    bt_->world.getWorldInfo().m_sparsesdf.RemoveReferences(&c.shape());
    c.cloth_fields_ = false;
    std::erase_if(cloth_spheres_, [&c](const ClothSphere& s) { return s.shape == &c.shape(); });
}

void PhysicsWorld::fit_shape(Collider& c, const glm::vec3& scale) {
    // Only spheres meet cloths, so only they have distance fields.
    if (!c.is_sphere()) {
        c.fit_shape(scale);
        return;
    }
    btVector3 low_before, high_before, low, high;
    const btTransform identity = btTransform::getIdentity();
    c.shape().getAabb(identity, low_before, high_before);
    c.fit_shape(scale);
    c.shape().getAabb(identity, low, high);
    if (low != low_before || high != high_before) forget_shape(c);
}

void PhysicsWorld::build_cloth_fields(const Collider& c) {
    // Bullet builds a sphere's distance-field cells, in the sphere's own frame, the first time a
    // cloth node comes near each: a spinning ball meets new ones for thousands of frames, each a
    // heap cell in the middle of play. Build those it will meet at once, when a cloth first lists
    // it: the cells within reach of its surface, the reach being the thickest cloth's margin
    // twice (node and leaf) turned any way, and two cells more for the nodes' bounds, which
    // Bullet fattens by their speed.
    c.cloth_fields_ = true;
    btSparseSdf<3>& fields = bt_->world.getWorldInfo().m_sparsesdf;
    const btCollisionShape* shape = &c.shape();
    const btScalar radius = static_cast<const btSphereShape*>(shape)->getRadius();
    // Spheres of one size have the same fields: a pool of balls builds them once and copies them.
    const auto twin = std::find_if(cloth_spheres_.begin(), cloth_spheres_.end(), [&](const ClothSphere& s) {
        return s.radius == radius && s.shape != shape;
    });
    const btCollisionShape* from = twin == cloth_spheres_.end() ? nullptr : twin->shape;
    cloth_spheres_.push_back({shape, radius});
    if (from) {
        for (int b = 0; b < fields.cells.size(); ++b) {
            for (const btSparseSdf<3>::Cell* cell = fields.cells[b]; cell; cell = cell->next) {
                if (cell->pclient != from) continue;
                auto* copy = new btSparseSdf<3>::Cell(*cell);
                copy->pclient = shape;
                copy->hash = btSparseSdf<3>::Hash(cell->c[0], cell->c[1], cell->c[2], shape);
                btSparseSdf<3>::Cell*& root =
                    fields.cells[static_cast<int>(copy->hash % fields.cells.size())];
                copy->next = root;
                root = copy;
                ++fields.ncells;
            }
        }
        return;
    }
    btScalar thickness = 0;
    for (const auto& cb : cloths_)
        thickness = std::max(thickness, cb->soft->getCollisionShape()->getMargin());
    btVector3 low, high;
    shape->getAabb(btTransform::getIdentity(), low, high);
    const btScalar cell = fields.voxelsz * 3;
    const btScalar reach = std::sqrt(btScalar(3)) * (high.x() + 2 * thickness) + 2 * cell;
    const int last = static_cast<int>(std::ceil(reach / cell));
    btVector3 normal;
    for (int i = -last; i < last; ++i) {
        for (int j = -last; j < last; ++j) {
            for (int k = -last; k < last; ++k) {
                // The cell's nearest point to the centre decides whether a node can be in it.
                const btVector3 lowest{btScalar(i), btScalar(j), btScalar(k)};
                btVector3 nearest(0, 0, 0);
                for (int a = 0; a < 3; ++a) {
                    if (lowest[a] > 0)
                        nearest[a] = lowest[a];
                    else if (lowest[a] + 1 < 0)
                        nearest[a] = lowest[a] + 1;
                }
                if ((nearest * cell).length() > reach) continue;
                fields.Evaluate((lowest + btVector3(0.5, 0.5, 0.5)) * cell, shape, normal, 0);
            }
        }
    }
}

void PhysicsWorld::collider_changed(Collider& c, bool rebuild_body) {
    PhysicsBody* b = c.body_;
    if (!b) return;
    if (rebuild_body) {
        rebuild(*b);
        return;
    }
    fit(*b, b->synced_scale);
    const PhysicsMaterial& m = b->colliders.front()->material_;
    b->body->setRestitution(m.restitution);
    b->body->setFriction(m.friction);
}

void PhysicsWorld::rigidbody_changed(Rigidbody& rb, bool kind_changed) {
    PhysicsBody* b = rb.body_;
    if (!b) return;
    if (!kind_changed) {
        apply_settings(*b);
        return;
    }
    // Becoming dynamic starts from rest: the kinematic motion must not carry over.
    const bool to_dynamic = !rb.def_.is_kinematic;
    extract(*b);
    if (to_dynamic) {
        rb.velocity_ = glm::vec3(0.0f);
        rb.angular_velocity_ = glm::vec3(0.0f);
    }
    build(*b);
    insert(*b);
}

// ---------------------------------------------------------------------------------------------
// 3. Bodies
// ---------------------------------------------------------------------------------------------
PhysicsBody& PhysicsWorld::new_body(SceneObject& object, Rigidbody* rigidbody) {
    auto owned = std::make_unique<PhysicsBody>();
    PhysicsBody& b = *owned;
    b.object = &object;
    b.rigidbody = rigidbody;
    b.index = static_cast<std::int32_t>(bodies_.size());
    bodies_.push_back(std::move(owned));
    return b;
}

void PhysicsWorld::drop_body(PhysicsBody& b) {
    extract(b);
    const auto i = static_cast<std::size_t>(b.index);
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = static_cast<std::int32_t>(i);
    }
    bodies_.pop_back();
}

void PhysicsWorld::make_static_body(Collider& c) {
    PhysicsBody& b = new_body(c.object(), nullptr);
    b.colliders.push_back(&c);
    c.body_ = &b;
    build(b);
    insert(b);
}

void PhysicsWorld::gather_colliders(PhysicsBody& b) const {
    b.colliders.clear();
    const SceneObject& o = *b.object;
    for (std::size_t i = 0; i < o.component_count(); ++i) {
        Component& comp = o.component(i);
        if (comp.destroyed()) continue;
        auto* c = dynamic_cast<Collider*>(&comp);
        if (c && c->live_) b.colliders.push_back(c);
    }
}

void PhysicsWorld::place_static(PhysicsBody& b, const glm::vec3& position, const glm::quat& rotation) {
    const Collider& c = *b.colliders.front();
    const glm::vec3 offset = rotation * (c.center_ * b.synced_scale);
    b.body->setWorldTransform(to_bt(position + offset, rotation));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.synced_position = position;
    b.synced_rotation = rotation;
}

void PhysicsWorld::build(PhysicsBody& b) {
    using Motion = PhysicsBody::Motion;
    const Transform& t = b.object->transform();
    const glm::vec3 scale = t.lossy_scale();
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    Rigidbody* rb = b.rigidbody;

    b.motion = !rb ? Motion::Static : rb->def_.is_kinematic ? Motion::Kinematic : Motion::Dynamic;
    std::size_t triggers = 0;
    for (const Collider* c : b.colliders) triggers += c->trigger_ ? 1 : 0;
    b.trigger = triggers == b.colliders.size();
    if (triggers > 0 && !b.trigger) {
        log::warn(
            "'{}' mixes trigger and solid colliders on one body: its triggers act as solid ones; put them on a child object",
            b.object->name());
    }

    b.synced_scale = scale;
    for (Collider* c : b.colliders) fit_shape(*c, scale);
    const bool needs_compound =
        rb && (b.colliders.size() > 1 || b.colliders.front()->center_ != glm::vec3(0.0f));
    btCollisionShape* shape = &b.colliders.front()->shape();
    if (needs_compound) {
        if (!b.compound)
            b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.colliders.size()));
        while (b.compound->getNumChildShapes() > 0)
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        for (Collider* c : b.colliders) {
            b.compound->addChildShape(btTransform(btQuaternion::getIdentity(), to_bt(c->center_ * scale)),
                                      &c->shape());
        }
        shape = b.compound.get();
    }

    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
    } else {
        b.body->setCollisionShape(shape);
    }
    // Set aside only once the body no longer points at it.
    if (!needs_compound) b.compound.reset();
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.motion == Motion::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (b.motion == Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    const PhysicsMaterial& m = b.colliders.front()->material_;
    body.setRestitution(m.restitution);
    body.setFriction(m.friction);

    if (b.motion == Motion::Static) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        place_static(b, position, rotation);
    } else {
        teleport(body, to_bt(position, rotation));
        b.synced_position = position;
        b.synced_rotation = rotation;
    }
    apply_settings(b);
    const bool dynamic = b.motion == Motion::Dynamic;
    body.setLinearVelocity(dynamic ? to_bt(rb->velocity_) : btVector3(0, 0, 0));
    body.setAngularVelocity(dynamic ? to_bt(rb->angular_velocity_) : btVector3(0, 0, 0));
    body.clearForces();
}

void PhysicsWorld::apply_settings(PhysicsBody& b) {
    using Motion = PhysicsBody::Motion;
    Rigidbody* rb = b.rigidbody;
    if (!rb || !b.body) return;
    btRigidBody& body = *b.body;
    const RigidbodyDef& d = rb->def_;
    const bool dynamic = b.motion == Motion::Dynamic;

    btVector3 inertia(0, 0, 0);
    const float mass = dynamic ? d.mass : 0.0f;
    if (dynamic) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    // Bullet marks every massless body static; a kinematic one must stay kinematic.
    if (b.motion == Motion::Kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    }
    body.updateInertiaTensor();
    // Bullet damps as (1 - d)^t; exp(-drag t) needs d = 1 - exp(-drag).
    body.setDamping(1.0f - std::exp(-d.drag), 1.0f - std::exp(-d.angular_drag));

    int flags = body.getFlags();
    flags = d.use_gravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(flags);
    body.setGravity(dynamic && d.use_gravity ? to_bt(gravity_) : btVector3(0, 0, 0));

    if (b.motion == Motion::Kinematic || (dynamic && !d.can_sleep)) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (dynamic && body.getActivationState() == DISABLE_DEACTIVATION) {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }

    if (dynamic && d.continuous) {
        float radius = b.colliders.front()->inner_radius();
        for (const Collider* c : b.colliders) radius = std::min(radius, c->inner_radius());
        body.setCcdMotionThreshold(radius);
        body.setCcdSweptSphereRadius(0.9f * radius);
    } else {
        body.setCcdMotionThreshold(0.0f);
        body.setCcdSweptSphereRadius(0.0f);
    }
}

void PhysicsWorld::fit(PhysicsBody& b, const glm::vec3& scale) {
    b.synced_scale = scale;
    for (Collider* c : b.colliders) fit_shape(*c, scale);
    if (b.compound) {
        for (std::size_t i = 0; i < b.colliders.size(); ++i) {
            const btTransform child(btQuaternion::getIdentity(), to_bt(b.colliders[i]->center_ * scale));
            b.compound->updateChildTransform(static_cast<int>(i), child, false);
        }
        b.compound->recalculateLocalAabb();
    }
    if (b.motion == PhysicsBody::Motion::Static) {
        place_static(b, b.synced_position, b.synced_rotation);
    } else {
        apply_settings(b);  // mass properties follow the new size
    }
    if (b.body->isInWorld()) {
        bt_->world.updateSingleAabb(b.body.get());
        // Cached contact points keep the old size (a shrunk band would still "touch"): start afresh.
        bt_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(),
                                                                       &bt_->dispatcher);
    }
}

void PhysicsWorld::insert(PhysicsBody& b) {
    if (b.body && !b.body->isInWorld()) bt_->world.addRigidBody(b.body.get(), kGroup, kMask);
}

void PhysicsWorld::extract(PhysicsBody& b) {
    if (b.body && b.body->isInWorld()) bt_->world.removeRigidBody(b.body.get());
}

void PhysicsWorld::rebuild(PhysicsBody& b) {
    // Shape, kind or trigger changes need the body out and back in, so that the broadphase pairs
    // and their algorithms are made afresh.
    if (b.rigidbody && b.motion == PhysicsBody::Motion::Dynamic && b.body && b.body->isInWorld()) {
        b.rigidbody->velocity_ = to_glm(b.body->getLinearVelocity());
        b.rigidbody->angular_velocity_ = to_glm(b.body->getAngularVelocity());
    }
    extract(b);
    build(b);
    insert(b);
}

// ---------------------------------------------------------------------------------------------
// 4. The step
// ---------------------------------------------------------------------------------------------
void PhysicsWorld::physics(float fixed_dt) {
    if (!(fixed_dt > 0.0f) || !std::isfinite(fixed_dt)) return;
    sync_in(fixed_dt);
    // One sub-step of exactly fixed_dt: stepSimulation(dt) alone would sub-step at 1/60 s.
    bt_->world.stepSimulation(fixed_dt, 1, fixed_dt);
    ++step_count_;
    sync_out();
    bt_->tracker.update(bt_->dispatcher, bt_->rules);
    deliver();
}

void PhysicsWorld::sync_in(float dt) {
    using Motion = PhysicsBody::Motion;
    for (auto& owned : bodies_) {
        PhysicsBody& b = *owned;
        btRigidBody& body = *b.body;
        const Transform& t = b.object->transform();
        const glm::vec3 scale = t.lossy_scale();
        if (scale != b.synced_scale) fit(b, scale);
        const glm::vec3 position = t.position();
        const glm::quat rotation = t.rotation();
        const bool moved = position != b.synced_position || rotation != b.synced_rotation;
        b.write_back = false;

        if (b.motion == Motion::Static) {
            if (moved) {
                place_static(b, position, rotation);
                bt_->world.updateSingleAabb(&body);
            }
            b.velocity_before_step = glm::vec3(0.0f);
            continue;
        }

        Rigidbody& rb = *b.rigidbody;
        const bool move = rb.has_move_position_ || rb.has_move_rotation_;
        // The transform set by the game comes first: a teleport, velocity kept (zero for kinematic).
        if (moved) {
            teleport(body, to_bt(position, rotation));
            b.synced_position = position;
            b.synced_rotation = rotation;
            body.activate(true);
        }
        if (move) {
            btTransform target = body.getWorldTransform();
            if (rb.has_move_position_) target.setOrigin(to_bt(rb.move_position_));
            if (rb.has_move_rotation_) target.setRotation(to_bt(rb.move_rotation_));
            if (b.motion == Motion::Kinematic) {
                // The interpolation pose stays behind: Bullet gives the body the velocity of the move.
                body.setWorldTransform(target);
            } else {
                teleport(body, target);
            }
            b.write_back = true;
            body.activate(true);
            rb.has_move_position_ = false;
            rb.has_move_rotation_ = false;
        }
        b.velocity_before_step = to_glm(body.getLinearVelocity());
    }

    for (auto& owned : cloths_) {
        ClothBody& cb = *owned;
        Cloth& cloth = *cb.cloth;
        btSoftBody& soft = *cb.soft;
        const glm::mat4 to_world = cloth.transform().local_to_world();
        float anchor_jump = 0.0f;
        for (const glm::vec3& a : cb.anchors) {
            const glm::vec3 from = glm::vec3(cb.pose * glm::vec4(a, 1.0f));
            anchor_jump = std::max(anchor_jump, glm::length(glm::vec3(to_world * glm::vec4(a, 1.0f)) - from));
        }
        if (anchor_jump > kClothTeleport) {
            // Placed, not shaken: carry the whole net along at rest instead of whipping it there.
            const glm::mat4 delta = to_world * glm::inverse(cb.pose);
            for (int i = 0; i < soft.m_nodes.size(); ++i) {
                btSoftBody::Node& n = soft.m_nodes[i];
                n.m_x = to_bt(glm::vec3(delta * glm::vec4(to_glm(n.m_x), 1.0f)));
                n.m_q = n.m_x;
                n.m_v = btVector3(0, 0, 0);
            }
        }
        cb.pose = to_world;
        // The anchored ring gets the velocity that lands it on the object's pose this step.
        for (std::size_t i = 0; i < cb.anchors.size(); ++i) {
            btSoftBody::Node& n = soft.m_nodes[static_cast<int>(i)];
            const btVector3 target = to_bt(glm::vec3(to_world * glm::vec4(cb.anchors[i], 1.0f)));
            n.m_v = (target - n.m_x) / dt;
        }
        cb.listed.clear();
        for (const Cloth::Entry& e : cloth.entries_) {
            const SphereCollider* sides[2] = {e.pair.first, e.pair.second};
            const Lifetime* lives[2] = {&e.first, &e.second};
            for (int k = 0; k < 2; ++k) {
                if (!sides[k] || lives[k]->expired()) continue;
                const Collider* c = sides[k];
                if (c->world_ != this || !c->body_) continue;
                cb.listed.push_back(c->body_->body.get());
                if (!c->cloth_fields_) build_cloth_fields(*sides[k]);
            }
        }
    }
}

void PhysicsWorld::sync_out() {
    using Motion = PhysicsBody::Motion;
    for (auto& owned : bodies_) {
        PhysicsBody& b = *owned;
        const btRigidBody& body = *b.body;
        const bool moves = (b.motion == Motion::Dynamic && body.isActive()) || b.write_back;
        if (!moves) continue;
        Transform& t = b.object->transform();
        const btTransform& pose = body.getWorldTransform();
        t.set_position(to_glm(pose.getOrigin()));
        t.set_rotation(to_glm(pose.getRotation()));
        // Read back: a parent's inverse rounds, and the next step compares against exactly this.
        b.synced_position = t.position();
        b.synced_rotation = t.rotation();
        b.write_back = false;
    }
    for (auto& owned : cloths_) {
        ClothBody& cb = *owned;
        const btSoftBody& soft = *cb.soft;
        std::vector<glm::vec3>& nodes = cb.cloth->nodes_;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            nodes[i] = to_glm(soft.m_nodes[static_cast<int>(i)].m_x);
    }
}

bool PhysicsWorld::still_in(const Collider& c, std::uint32_t serial) const {
    return !c.destroyed() && c.world_ == this && c.body_ && c.serial_ == serial;
}

void PhysicsWorld::deliver() {
    if (delivering_) return;
    delivering_ = true;
    // The events stay untouched while they are delivered: colliders that leave on the way only
    // fail the checks before each call.
    const std::vector<ContactEvent>& events = bt_->tracker.events();
    for (const ContactEvent& e : events) {
        deliver_to(e, true);
        deliver_to(e, false);
    }
    delivering_ = false;
}

void PhysicsWorld::deliver_to(const ContactEvent& e, bool to_a) {
    Collider& self = to_a ? *e.a : *e.b;
    Collider& other = to_a ? *e.b : *e.a;
    const std::uint32_t self_serial = to_a ? e.serial_a : e.serial_b;
    const std::uint32_t other_serial = to_a ? e.serial_b : e.serial_a;
    if (!still_in(self, self_serial) || !still_in(other, other_serial)) return;

    Collision collision;
    if (e.kind == ContactEvent::Kind::CollisionEnter) {
        collision.collider = &other;
        collision.rigidbody = other.attached_rigidbody();
        collision.point = e.point;
        collision.normal = to_a ? e.normal_to_a : -e.normal_to_a;
        collision.relative_velocity = to_a ? e.velocity_a - e.velocity_b : e.velocity_b - e.velocity_a;
        collision.impulse = e.impulse;
        collision.contact_count = e.contact_count;
    }

    const SceneObject& object = self.object();
    receivers_.clear();
    for (std::size_t i = 0; i < object.component_count(); ++i) receivers_.push_back(&object.component(i));
    for (Component* c : receivers_) {
        if (!still_in(self, self_serial) || !still_in(other, other_serial)) return;
        if (c->destroyed() || !c->is_active_and_enabled()) continue;
        switch (e.kind) {
            case ContactEvent::Kind::TriggerEnter:
                c->on_trigger_enter(other);
                break;
            case ContactEvent::Kind::TriggerStay:
                c->on_trigger_stay(other);
                break;
            case ContactEvent::Kind::TriggerExit:
                c->on_trigger_exit(other);
                break;
            case ContactEvent::Kind::CollisionEnter:
                c->on_collision_enter(collision);
                break;
        }
    }
}

}  // namespace cv
