/*
 * Builds the state machine of a player's character and fits it to a model. The graph is made once
 * and shared by the players, while each player gets an Animator on the model, a particle child on
 * the root and a PlayerAnimationController on the root that holds pointers to both. Parameters
 * drive the graph: shots, gestures and the muscle pose can cut in from any state, and most states
 * find their own way back to Idle.
 */
#include "content/templates/PlayerAnimator.h"

#include <string>

#include "game/players/PlayerAnimationController.h"
#include "platform/core/animator.h"
#include "platform/core/animator_controller.h"
#include "platform/core/log.h"
#include "platform/core/particle_system.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace templates {
namespace {

using cv::AnimatorCondition;
using cv::AnimatorConditionMode;
using cv::AnimatorParameter;
using cv::AnimatorState;
using cv::AnimatorTransition;

constexpr const char* kAny = AnimatorTransition::kAnyState;
// Every state runs at TransitionSpeed × 0.5: its own pace at the default speed of 2.
constexpr float kPace = 0.5f;
constexpr float kBlend = 0.15f;

// The pace is speed times the TransitionSpeed parameter: 0.5 × 2 gives 1, and raising the
// parameter to 4 plays every state built here twice as fast.
AnimatorState State(std::string name, std::string clip, float length, bool loop) {
    return {.name = std::move(name),
            .clip = std::move(clip),
            .length = length,
            .loop = loop,
            .speed = kPace,
            .speed_parameter = "TransitionSpeed"};
}

cv::AnimatorController Build() {
    cv::AnimatorController c;
    c.name = "PlayerAnimator";
    // GestureIndex starts at -1 because the gestures count from 0 and are matched by equality; a
    // start value of 0 would send the animator into Gesture0 at once.
    c.parameters = {AnimatorParameter::trigger("Shoot"),
                    AnimatorParameter::trigger("Exhaust"),
                    AnimatorParameter::trigger("Idle"),
                    AnimatorParameter::integer("GestureIndex", -1),
                    AnimatorParameter::trigger("ShowMuscle"),
                    AnimatorParameter::trigger("Transition"),
                    AnimatorParameter::floating("TransitionSpeed", 2.0f)};
    // Shoot neither loops nor has an exit time, so it holds until an Idle or Exhaust trigger or an
    // any-state transition ends it. ShowMuscle and Transition go back to Idle by themselves after
    // one full play.
    c.states = {State("Idle", "Idle", 2.0f, true),
                State("Shoot", PlayerAnimationController::BASKET_CLIP, 1.0f, false),
                State("Exhausted", "Exhausted", 2.0f, true), State("ShowMuscle", "ShowMuscle", 1.5f, false),
                State("Transition", "Transition", 0.5f, false)};
    c.default_state = "Idle";
    // A shot restarts the shot clip even from itself: shots in a row stay on "Basket".
    c.transitions = {
        {.from = kAny,
         .to = "Shoot",
         .conditions = {{"Shoot"}},
         .duration = 0.05f,
         .can_transition_to_self = true},
        {.from = kAny, .to = "ShowMuscle", .conditions = {{"ShowMuscle"}}, .duration = kBlend},
        {.from = kAny, .to = "Transition", .conditions = {{"Transition"}}, .duration = kBlend},
        {.from = "Shoot", .to = "Idle", .conditions = {{"Idle"}}, .duration = kBlend},
        {.from = "Shoot", .to = "Exhausted", .conditions = {{"Exhaust"}}, .duration = kBlend},
        {.from = "Idle", .to = "Exhausted", .conditions = {{"Exhaust"}}, .duration = kBlend},
        {.from = "Exhausted", .to = "Idle", .conditions = {{"Idle"}}, .duration = kBlend},
        {.from = "ShowMuscle", .to = "Idle", .has_exit_time = true, .exit_time = 1.0f, .duration = kBlend},
        {.from = "Transition", .to = "Idle", .has_exit_time = true, .exit_time = 1.0f, .duration = kBlend},
    };
    for (int i = 0; i < PlayerAnimationController::GESTURE_COUNT; ++i) {
        const std::string name = "Gesture" + std::to_string(i);
        c.states.push_back(State(name, name, 2.5f, false));
        // An integer is not used up by the transition as a trigger is. While GestureIndex still
        // holds i this condition stays true, so whoever sets it must also put it back to a value
        // that matches no gesture.
        c.transitions.push_back(
            {.from = kAny,
             .to = name,
             .conditions = {{"GestureIndex", AnimatorConditionMode::Equals, static_cast<float>(i)}},
             .duration = kBlend});
        c.transitions.push_back(
            {.from = name, .to = "Idle", .has_exit_time = true, .exit_time = 1.0f, .duration = kBlend});
    }
    return c;
}

}  // namespace

// The graph is built on the first call and kept for the life of the program. It is const, so
// nothing that belongs to a single player may be stored in it.
std::shared_ptr<const cv::AnimatorController> PlayerAnimatorController() {
    static const std::shared_ptr<const cv::AnimatorController> controller =
        std::make_shared<const cv::AnimatorController>(Build());
    return controller;
}

PlayerAnimationController& PlayerAnimation(cv::SceneObject& root, cv::SceneObject& model) {
    auto& animator = model.add_component<cv::Animator>();
    // A refused graph is only logged: the rest is still built, so callers get a valid controller
    // reference either way.
    if (const cv::Status ok = animator.set_controller(PlayerAnimatorController()); !ok)
        cv::log::error("The player animator is refused ({}); the player stands still.", ok.error());

    cv::SceneObject& sparkle = root.scene().create_object("UpgradeParticle", &root);
    sparkle.transform().set_local_position({0.0f, 1.0f, 0.0f});
    auto& particles = sparkle.add_component<cv::ParticleSystem>();
    particles.main() = {.duration = 0.6f,
                        .looping = false,
                        .start_lifetime = 0.8f,
                        .start_speed = 2.5f,
                        .start_size = 0.12f,
                        .start_color = {1.0f, 0.85f, 0.2f, 1.0f},
                        .gravity_modifier = 0.3f,
                        .play_on_awake = false,
                        .max_particles = 60};
    // No steady flow, just 40 particles at the start of each play, which fits under the limit of
    // 60. Play on awake is off, so nothing shows until the system is played.
    particles.emission() = {.rate_over_time = 0.0f, .bursts = {{0.0f, 40}}};
    particles.shape() = {.angle = 60.0f, .radius = 0.4f};
    sparkle.transform().set_local_euler_angles({-90.0f, 0.0f, 0.0f});  // the cone points up

    auto& controller = root.add_component<PlayerAnimationController>();
    controller.m_playerAnimator = &animator;
    controller.m_upgradeParticle = &particles;
    return controller;
}

}  // namespace templates
