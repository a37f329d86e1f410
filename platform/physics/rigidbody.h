#pragma once
// Rigidbody: makes the colliders of its object one moving body.
//
// Dynamic bodies are moved by the physics and write their pose back to the transform after each
// step. Kinematic bodies are moved by the game: by their transform (a teleport: the body carries no
// velocity) or by move_position / move_rotation (a move over the next step: what it touches is
// pushed, and the transform follows after the step). Setting the transform of a dynamic body
// teleports it and keeps its velocity.
//
// The body is in the world while it is active, enabled and has at least one enabled collider on
// its object. While it is out, velocities set on it wait for its entry.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"

namespace cv {

class PhysicsWorld;
class PhysicsBody;

struct RigidbodyDef {
    float mass = 1.0f;  // kg; a dynamic body needs more than 0
    bool is_kinematic = false;
    bool use_gravity = true;
    float drag = 0.0f;           // 1/s: without contacts, velocity decays as exp(-drag * t)
    float angular_drag = 0.05f;  // 1/s, the same for the spin
    bool can_sleep = true;       // false keeps it awake for good (balls, which must never freeze)
    // Sweep the body between steps so that it cannot pass through thin colliders. Bullet gives
    // the swept contacts no bounce, so a fast continuous body loses most of its restitution: keep
    // it off for balls (at 10 m/s a 0.24 m ball moves 0.2 m a step and still meets a 4 cm rim).
    bool continuous = false;
};

class Rigidbody : public Component {
public:
    explicit Rigidbody(const RigidbodyDef& def = {});
    ~Rigidbody() override;

    float mass() const { return def_.mass; }
    // Must be above 0 and finite; otherwise refused with an error line.
    void set_mass(float kg);
    bool is_kinematic() const { return def_.is_kinematic; }
    // Switches at run time. Becoming dynamic keeps the pose and starts from rest, whatever the
    // body's kinematic motion was.
    void set_kinematic(bool kinematic);
    bool use_gravity() const { return def_.use_gravity; }
    void set_use_gravity(bool use);
    float drag() const { return def_.drag; }
    void set_drag(float per_second);
    float angular_drag() const { return def_.angular_drag; }
    void set_angular_drag(float per_second);
    bool can_sleep() const { return def_.can_sleep; }
    void set_can_sleep(bool can_sleep);
    bool continuous() const { return def_.continuous; }

    // m/s; a kinematic body reports the velocity of its last move.
    glm::vec3 velocity() const;
    // Ignored by kinematic bodies (they move as the game moves them).
    void set_velocity(const glm::vec3& velocity);
    // rad/s about the world axes.
    glm::vec3 angular_velocity() const;
    void set_angular_velocity(const glm::vec3& angular_velocity);

    // The body's pose in world space; the transform's when it is not in the world.
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Moves a kinematic body there during the next step (a dynamic one is placed there at the
    // next step, keeping its velocity).
    void move_position(const glm::vec3& position);
    void move_rotation(const glm::quat& rotation);

    // A force in newtons through the centre of mass, for the next step only.
    void add_force(const glm::vec3& force);
    // An impulse in newton seconds through the centre of mass, applied at once.
    void add_impulse(const glm::vec3& impulse);

    bool is_sleeping() const;
    void wake_up();
    bool in_world() const { return body_ != nullptr; }

protected:
    void on_enable() override;
    void on_disable() override;

private:
    friend class PhysicsWorld;

    RigidbodyDef def_;
    bool live_ = false;  // between on_enable and on_disable
    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
    glm::vec3 velocity_{0.0f};  // waiting for the body's entry
    glm::vec3 angular_velocity_{0.0f};
    bool has_move_position_ = false;
    bool has_move_rotation_ = false;
    glm::vec3 move_position_{0.0f};
    glm::quat move_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace cv
