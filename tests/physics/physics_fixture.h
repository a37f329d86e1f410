#pragma once
// Shared helpers for the physics tests: an engine with a physics world run frame by frame at
// 1/60 s (physics steps of 0.02 s), builders for floors, balls and boxes, and a component that
// records every contact callback with the physics step it came in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cloth.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace physics_test {

inline constexpr double kFrameDt = 1.0 / 60.0;
inline constexpr float kBallRadius = 0.12f;
inline constexpr float kBallMass = 0.6f;

// One contact callback as a component saw it.
struct Contact {
    std::uint64_t step = 0;
    std::string kind;         // "enter", "stay", "exit", "collision"
    std::string other;        // the other object's name
    std::string tag;          // the other object's tag
    cv::Collision collision;  // for "collision"; its pointers are stale after the call
};

// Records contact callbacks; `on_contact` runs inside each one.
class ContactLog : public cv::Component {
public:
    // Room for a long run, so that recording allocates nothing on the way.
    explicit ContactLog(std::string name = "") : name_(std::move(name)) { contacts.reserve(4096); }

    std::vector<Contact> contacts;
    std::function<void(ContactLog&, const Contact&)> on_contact;

    std::size_t count(const std::string& kind) const {
        std::size_t n = 0;
        for (const auto& c : contacts) n += c.kind == kind ? 1 : 0;
        return n;
    }
    // "step:kind:other" lines, for order checks.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& c : contacts) out.push_back(std::to_string(c.step) + ":" + c.kind + ":" + c.other);
        return out;
    }
    const std::string& name() const { return name_; }

protected:
    void on_trigger_enter(cv::Collider& other) override { record("enter", other, {}); }
    void on_trigger_stay(cv::Collider& other) override { record("stay", other, {}); }
    void on_trigger_exit(cv::Collider& other) override { record("exit", other, {}); }
    void on_collision_enter(const cv::Collision& collision) override {
        record("collision", *collision.collider, collision);
    }

private:
    void record(const char* kind, cv::Collider& other, const cv::Collision& collision) {
        Contact c{cv::physics()->step_count(), kind, other.object().name(), other.object().tag(), collision};
        contacts.push_back(c);
        if (on_contact) on_contact(*this, c);
    }

    std::string name_;
};

class PhysicsTest : public ::testing::Test {
protected:
    cv::Scene& scene() { return engine_.scene(); }
    cv::PhysicsWorld& world() { return *world_; }

    // Runs frames of 1/60 s until n more physics steps have run.
    void steps(int n) {
        const std::uint64_t target = world_->step_count() + static_cast<std::uint64_t>(n);
        while (world_->step_count() < target) engine_.frame(kFrameDt);
    }

    cv::SceneObject& object(const std::string& name, const glm::vec3& position,
                            cv::SceneObject* parent = nullptr) {
        cv::SceneObject& o = scene().create_object(name, parent);
        o.transform().set_position(position);
        return o;
    }

    // A static floor box whose top face is at y = top.
    cv::SceneObject& floor(float top = 0.0f, cv::PhysicsMaterial material = {}) {
        cv::SceneObject& o = object("Floor", {0.0f, top - 0.5f, 0.0f});
        o.set_tag("Floor");
        o.add_component<cv::BoxCollider>(
            cv::BoxColliderDef{.size = {20.0f, 1.0f, 20.0f}, .material = material});
        return o;
    }

    // A basketball: 0.24 m across, 0.6 kg, never sleeping.
    cv::SceneObject& ball(const std::string& name, const glm::vec3& position, float restitution = 0.8f,
                          bool kinematic = false) {
        cv::SceneObject& o = object(name, position);
        o.set_tag("Ball");
        o.add_component<cv::SphereCollider>(cv::SphereColliderDef{
            .radius = kBallRadius, .material = {.restitution = restitution, .friction = 0.6f}});
        o.add_component<cv::Rigidbody>(
            cv::RigidbodyDef{.mass = kBallMass, .is_kinematic = kinematic, .can_sleep = false});
        return o;
    }

    static cv::Rigidbody& body(cv::SceneObject& o) { return *o.get_component<cv::Rigidbody>(); }
    static float y(cv::SceneObject& o) { return o.transform().position().y; }

    cv::Engine engine_{};
    cv::PhysicsWorld* world_ = &engine_.add_module<cv::PhysicsWorld>(engine_);
};

}  // namespace physics_test
