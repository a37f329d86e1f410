// The balls the players throw: 0.24 m, 0.6 kg, bouncing about 0.8 on the floor, kept awake.
//
//   UserBall / OpponentBall   look, sphere collider, rigid body, Ball and its controllers,
//                             Interactor
//     DefaultTrail            the plain trail of ordinary shots
//     FireTrail, FireParticle the fire look of perfect shots
#include <glm/glm.hpp>
#include <string>

#include "content/Measures.h"
#include "content/shapes/Shapes.h"
#include "content/templates/Basketball.h"
#include "game/shooting/Ball.h"
#include "game/shooting/BallEffectController.h"
#include "game/shooting/BallHoopSubscriber.h"
#include "game/shooting/BallPhysicController.h"
#include "game/shooting/BallThrowController.h"
#include "game/shooting/Interactor.h"
#include "platform/core/curve.h"
#include "platform/core/gradient.h"
#include "platform/core/material.h"
#include "platform/core/particle_system.h"
#include "platform/core/renderer.h"
#include "platform/core/scene.h"
#include "platform/core/trail_renderer.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace templates {
namespace {

// Seconds from the hand to the target.
constexpr float FLIGHT_DURATION = 1.2f;
// The ball's x and z reach the target at this flight parameter and hold there, so that it comes
// down onto its target from above (see Basketball.h).
constexpr float ARRIVAL = 0.8f;

// Leaves the hand at about the straight line's speed and slows to rest over the target.
cv::AnimationCurve ArrivalCurve() {
    return cv::AnimationCurve({{0.0f, 0.0f, 1.0f / ARRIVAL, 1.0f / ARRIVAL}, {ARRIVAL, 1.0f, 0.0f, 0.0f}});
}

cv::TrailRenderer& Trail(cv::SceneObject& root, const std::string& name, float seconds, float width,
                         glm::vec3 head, glm::vec3 tail) {
    cv::SceneObject& o = root.scene().create_object(name, &root);
    auto& trail = o.add_component<cv::TrailRenderer>();
    trail.set_time(seconds);
    trail.set_min_vertex_distance(0.05f);
    trail.set_width(width, 0.0f);
    cv::Gradient colors;
    static_cast<void>(colors.set_keys({{head, 0.0f}, {tail, 1.0f}}, {{0.9f, 0.0f}, {0.0f, 1.0f}}));
    trail.set_color(colors);
    auto look = cv::Material::create(name, "unlit");
    trail.set_shared_material(std::move(look));
    return trail;
}

cv::ParticleSystem& Fire(cv::SceneObject& root) {
    cv::SceneObject& o = root.scene().create_object("FireParticle", &root);
    auto& fire = o.add_component<cv::ParticleSystem>();
    fire.main() = {.duration = 1.0f,
                   .looping = true,
                   .start_lifetime = 0.35f,
                   .start_speed = 0.6f,
                   .start_size = 0.18f,
                   .start_color = {1.0f, 0.55f, 0.1f, 0.9f},
                   .play_on_awake = false,
                   .max_particles = 64};
    fire.emission() = {.enabled = true, .rate_over_time = 80.0f, .bursts = {}};
    fire.shape() = {.angle = 25.0f, .radius = 0.08f};
    return fire;
}

void BuildBall(cv::SceneObject& root, glm::vec4 color) {
    root.set_tag("Ball");
    auto& look = root.add_component<cv::Renderer>(cv::RendererKind::Mesh, shapes::kBall);
    auto leather = cv::Material::create("Ball");
    leather->set_color("_BaseColor", color);
    look.set_shared_material(std::move(leather));

    root.add_component<cv::SphereCollider>(cv::SphereColliderDef{
        .radius = measures::kBallRadius, .material = {.restitution = 0.8f, .friction = 0.6f}});
    // Kinematic until its flight hands it to physics; never asleep, so that a ball lying still
    // still reacts when it is thrown or hit.
    root.add_component<cv::Rigidbody>(cv::RigidbodyDef{.mass = measures::kBallMass,
                                                       .is_kinematic = true,
                                                       .drag = 0.05f,
                                                       .angular_drag = 0.2f,
                                                       .can_sleep = false});

    root.add_component<Ball>();
    auto& flight = root.add_component<BallThrowController>();
    flight.m_xCurve = ArrivalCurve();
    flight.m_zCurve = ArrivalCurve();
    flight.m_ballMovementDuration = FLIGHT_DURATION;
    root.add_component<BallPhysicController>();
    root.add_component<BallHoopSubscriber>();
    auto& effects = root.add_component<BallEffectController>();
    root.add_component<Interactor>();

    effects.m_defaultRenderer =
        &Trail(root, "DefaultTrail", 0.35f, 0.22f, {1.0f, 1.0f, 1.0f}, {0.8f, 0.9f, 1.0f});
    effects.m_fireRenderer = &Trail(root, "FireTrail", 0.5f, 0.3f, {1.0f, 0.8f, 0.2f}, {1.0f, 0.15f, 0.0f});
    effects.m_fireParticle = &Fire(root);
}

}  // namespace

cv::Template UserBall() {
    return {kUserBall, [](cv::SceneObject& root) { BuildBall(root, {0.93f, 0.45f, 0.12f, 1.0f}); }};
}

cv::Template OpponentBall() {
    return {kOpponentBall, [](cv::SceneObject& root) { BuildBall(root, {0.85f, 0.3f, 0.2f, 1.0f}); }};
}

void RegisterBasketball() {
    cv::templates().add(UserBall());
    cv::templates().add(OpponentBall());
    cv::templates().add(UserPlayer());
    cv::templates().add(OpponentPlayer());
}

}  // namespace templates
