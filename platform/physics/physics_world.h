#pragma once
// PhysicsWorld: the engine's physics module, a Bullet soft-rigid world stepped once per fixed step.
//
// One step (the engine calls physics(fixed_dt) at frame step 2, after the fixed_update hooks and
// the fixed-update tweens; routines waiting for the physics step resume right after):
//   1. transforms in: static colliders and kinematic bodies follow their objects; a dynamic body
//      whose transform the game changed is teleported there; cloth anchors follow their objects;
//   2. stepSimulation by exactly fixed_dt, one sub-step;
//   3. transforms out: dynamic bodies (and kinematic ones moved by move_position) write their pose;
//      cloth node positions are copied out;
//   4. contacts: trigger enter, trigger stay, trigger exit, then collision enter, each kind in the
//      order of the two collider ids; every event goes to every active, enabled component of the
//      lower id's object, then of the other's. Before each call both colliders must still be in
//      the world as they were in the step and the component alive, so a callback may destroy,
//      deactivate or disable anything.
// Metres, kilograms, seconds; y up; gravity -9.81 m/s^2 by default.
//
// Game code reaches the world through cv::physics() or engine.module<cv::PhysicsWorld>(). Add it
// before or after the scene is filled (engine.add_module<cv::PhysicsWorld>(engine)): it adopts the
// colliders, bodies and cloths that are already enabled. It lives as long as its engine, which
// drops its modules after the scene.
//
// A step allocates nothing once warmed up, except Bullet's distance-field cache for the cloth: a
// small cell the first time a net node probes a new spot around a ball (bounded per ball).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/engine.h"

class btCollisionShape;

namespace cv {

class Collider;
class Component;
class Rigidbody;
class Cloth;
class PhysicsBody;
class ClothBody;
struct ContactEvent;

struct PhysicsWorldDef {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    int solver_iterations = 10;
    // Metres: grid spacing of the distance fields the cloth samples colliders with. Finer is more
    // exact near a ball but builds more cache cells (each spans three spacings a side).
    float cloth_voxel_size = 0.05f;
};

class PhysicsWorld : public EngineModule {
public:
    static constexpr int LAYER_COUNT = 32;

    explicit PhysicsWorld(Engine& engine, const PhysicsWorldDef& def = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void physics(float fixed_dt) override;

    glm::vec3 gravity() const { return gravity_; }
    void set_gravity(const glm::vec3& gravity);

    // The 32 x 32 layer matrix, symmetric, every pair colliding by default. Layers are the scene
    // objects' layers; one outside 0..31 counts as 0. A change takes effect at the next step.
    void set_layer_collision(int a, int b, bool collide);
    [[nodiscard]] bool layers_collide(int a, int b) const;

    // Counters for tests and benchmarks.
    std::uint64_t step_count() const { return step_count_; }
    std::size_t body_count() const { return bodies_.size(); }
    std::size_t cloth_count() const { return cloths_.size(); }
    std::size_t touching_pair_count() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Cloth;
    struct Bullet;

    // The engine's world for a component's hooks; null (with a warning, once) when it has none.
    static PhysicsWorld* of(const Component& component);
    void enter(Collider& collider);

    // Membership, called by the components' enable and disable hooks.
    void add_collider(Collider& collider);
    void remove_collider(Collider& collider);
    // A collider is destroyed: the cloth's distance fields cached for its shape go with it.
    void forget_shape(Collider& collider);
    void add_rigidbody(Rigidbody& rigidbody);
    void remove_rigidbody(Rigidbody& rigidbody);
    void add_cloth(Cloth& cloth);
    void remove_cloth(Cloth& cloth);
    // A collider's size or material changed (refit), or its centre or trigger flag (rebuild).
    void collider_changed(Collider& collider, bool rebuild_body);
    // A body's kind, mass, drag, gravity or sleeping changed.
    void rigidbody_changed(Rigidbody& rigidbody, bool kind_changed);

    // Bodies.
    PhysicsBody& new_body(SceneObject& object, Rigidbody* rigidbody);
    void drop_body(PhysicsBody& body);
    void make_static_body(Collider& collider);
    // Sizes a collider's shape for a scale, dropping the cloth's distance fields cached for it
    // when its size changed.
    void fit_shape(Collider& collider, const glm::vec3& scale);
    void build_cloth_fields(const Collider& collider);
    void gather_colliders(PhysicsBody& body) const;
    void build(PhysicsBody& body);
    void fit(PhysicsBody& body, const glm::vec3& scale);
    void insert(PhysicsBody& body);
    void extract(PhysicsBody& body);
    void rebuild(PhysicsBody& body);
    void place_static(PhysicsBody& body, const glm::vec3& position, const glm::quat& rotation);

    // The step.
    void sync_in(float dt);
    void sync_out();
    void deliver();
    void deliver_to(const ContactEvent& event, bool to_a);
    bool still_in(const Collider& collider, std::uint32_t serial) const;
    void apply_settings(PhysicsBody& body);

    Engine* engine_;
    PhysicsWorldDef def_;
    glm::vec3 gravity_;
    std::unique_ptr<Bullet> bt_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<std::unique_ptr<ClothBody>> cloths_;
    // Spheres whose cloth distance fields are built, with the radius they were built for.
    struct ClothSphere {
        const btCollisionShape* shape;
        float radius;
    };
    std::vector<ClothSphere> cloth_spheres_;
    std::vector<Component*> receivers_;  // scratch for one delivery
    std::uint32_t next_collider_id_ = 1;
    std::uint64_t step_count_ = 0;
    float last_dt_ = 0.02f;
    bool delivering_ = false;
};

// The current engine's physics world, or null when there is none.
[[nodiscard]] PhysicsWorld* physics();

}  // namespace cv
