// The two players. Each stands at its origin facing +z, with its hand (the ball's start) above its
// head, a character mesh and the shared player parts; the user's also carries the shot input, the
// shoot meter and the stamina bar.
//
//   UserPlayer       PlayerStats, UserStatSetter, ShootController, UserPlayer,
//                    ShootInputController, PlayerMoneyController, PlayerMatchConditionController,
//                    UserAccuracyController, ShootEffector, PlayerAnimationController
//     ShootBarCanvas, StaminaBarCanvas
//     Model          skinned mesh, animator, dribble sounds (BouncingAnimationEvent)
//     UpgradeParticle
//     BallHold       the hand
//     HeldBall       the ball in the hands while a shot charges (a look; HeldBall on the root)
//   OpponentPlayer   PlayerStats, OpponentStatSetter, ShootController, OpponentPlayer,
//                    PlayerMatchConditionController, OpponentAccuracyController,
//                    AIShootTimingController, AIRestTimingController, PlayerAnimationController
//     Model (animator), UpgradeParticle, BallHold
// Both also carry stamina (PlayerExhaustController, PlayerSweatingController,
// PlayerRednessController) with a Sweat particle child above the head.
#include <glm/glm.hpp>
#include <string>

#include "content/shapes/Shapes.h"
#include "content/templates/Basketball.h"
#include "content/templates/PlayerAnimator.h"
#include "content/templates/Templates.h"
#include "game/players/AIRestTimingController.h"
#include "game/players/AIShootTimingController.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/OpponentStatSetter.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/PlayerMatchConditionController.h"
#include "game/players/PlayerRednessController.h"
#include "game/players/PlayerStats.h"
#include "game/players/PlayerSweatingController.h"
#include "game/players/UserPlayer.h"
#include "game/players/UserStatSetter.h"
#include "game/progression/PlayerMoneyController.h"
#include "game/shooting/BouncingAnimationEvent.h"
#include "game/shooting/HeldBall.h"
#include "game/shooting/OpponentAccuracyController.h"
#include "game/shooting/ShootBarCanvasController.h"
#include "game/shooting/ShootController.h"
#include "game/shooting/ShootEffector.h"
#include "game/shooting/ShootInputController.h"
#include "game/shooting/UserAccuracyController.h"
#include "platform/core/log.h"
#include "platform/core/material.h"
#include "platform/core/particle_system.h"
#include "platform/core/renderer.h"
#include "platform/core/scene.h"

namespace templates {
namespace {

constexpr glm::vec3 HAND{0.0f, 2.2f, 0.35f};
constexpr glm::vec3 FOREHEAD{0.0f, 1.85f, 0.12f};
// The user's ball, as its template paints it.
constexpr glm::vec4 USER_BALL_COLOR{0.93f, 0.45f, 0.12f, 1.0f};

cv::Renderer& Model(cv::SceneObject& root, const std::string& mesh, glm::vec4 jersey) {
    cv::SceneObject& model = root.scene().create_object("Model", &root);
    auto& renderer = model.add_component<cv::Renderer>(cv::RendererKind::SkinnedMesh, mesh);
    auto skin = cv::Material::create("Skin");
    skin->set_color("_BaseColor", {0.78f, 0.57f, 0.44f, 1.0f});
    auto shirt = cv::Material::create("Jersey");
    shirt->set_color("_BaseColor", jersey);
    // The skin is slot 1: a tired player reddens a private copy of it there.
    renderer.set_materials({std::move(shirt), std::move(skin)});
    return renderer;
}

// Drops thrown up off the head; the sweating controller sets the rate (0 to 60 per second).
cv::ParticleSystem& Sweat(cv::SceneObject& root) {
    cv::SceneObject& o = root.scene().create_object("Sweat", &root);
    o.transform().set_local_position(FOREHEAD);
    o.transform().set_local_euler_angles({-90.0f, 0.0f, 0.0f});  // the cone's +z points up
    auto& sweat = o.add_component<cv::ParticleSystem>();
    sweat.main() = {.duration = 1.0f,
                    .looping = true,
                    .start_lifetime = 0.7f,
                    .start_speed = 1.4f,
                    .start_size = 0.05f,
                    .start_color = {0.75f, 0.9f, 1.0f, 0.85f},
                    .gravity_modifier = 0.6f,
                    .play_on_awake = false,
                    .max_particles = 96};
    sweat.emission() = {.enabled = true, .rate_over_time = 0.0f, .bursts = {}};
    sweat.shape() = {.angle = 40.0f, .radius = 0.12f};
    return sweat;
}

// Stamina: capacity from the stats, sweat from 60 % of it, a reddening skin from 75 %; one shot
// costs 3 % of the first stamina level (1.5 s of the built-in 50).
void Stamina(cv::SceneObject& root) {
    auto& exhaust = root.add_component<PlayerExhaustController>();
    exhaust.m_exhaustData.m_sweatParticleStartTime = 0.6f;
    exhaust.m_exhaustData.m_beingRedStartTime = 0.75f;
    exhaust.m_exhaustData.m_exhaustAmountPerShoot = 0.03f;
    exhaust.m_exhaustData.m_tireSpeed = 1.0f;
    exhaust.m_exhaustData.m_restSpeed = 5.0f;
    root.add_component<PlayerSweatingController>().m_exhaustParticle = &Sweat(root);
    root.add_component<PlayerRednessController>();
}

void Hand(cv::SceneObject& root, ShootController& shot) {
    cv::SceneObject& hand = root.scene().create_object("BallHold", &root);
    hand.transform().set_local_position(HAND);
    shot.m_copyBall = &hand.transform();
}

// The charging ball rises from the shoulder to just under the hand, where the thrown ball starts.
void HeldBallLook(cv::SceneObject& root) {
    auto* meter = root.get_component_in_children<ShootBarCanvasController>(true);
    if (!meter) return;  // the meter's template is missing; that was reported where it was spawned
    cv::SceneObject& look = root.scene().create_object("HeldBall", &root);
    auto& renderer = look.add_component<cv::Renderer>(cv::RendererKind::Mesh, shapes::kBall);
    auto leather = cv::Material::create("HeldBall");
    leather->set_color("_BaseColor", USER_BALL_COLOR);
    renderer.set_shared_material(std::move(leather));
    auto& held = root.add_component<HeldBall>();
    held.Meter = meter;
    held.Look = &look;
    // Beside the right shoulder, where the camera behind the player sees it past his body.
    held.Low = {HAND.x + 0.32f, HAND.y - 0.75f, HAND.z - 0.1f};
    held.High = {HAND.x + 0.12f, HAND.y - 0.12f, HAND.z};
}

void Spawn(cv::SceneObject& root, const char* templateName) {
    if (const cv::Template* t = cv::templates().find(templateName)) {
        root.scene().instantiate(*t, &root);
    } else {
        cv::log::error("The user's player needs the '{}' template; it is left out.", templateName);
    }
}

}  // namespace

cv::Template UserPlayer() {
    return {kUserPlayer, [](cv::SceneObject& root) {
                root.set_tag("Player");
                root.add_component<PlayerStats>().PlayerName = "YOU";
                // Stamina, accuracy, income and points per basket come from the upgrade tracks and
                // the zone; before everything that reads them when it wakes.
                root.add_component<UserStatSetter>();
                auto& shot = root.add_component<ShootController>();
                root.add_component<::UserPlayer>();
                root.add_component<ShootInputController>();
                root.add_component<PlayerMoneyController>();
                root.add_component<PlayerMatchConditionController>();
                root.add_component<UserAccuracyController>();
                // The meter slows and its band shrinks exactly where their slopes begin.
                auto& effector = root.add_component<ShootEffector>();
                effector.m_exhaustEffectToShootBarSpeedStartTime = 0.2f;
                effector.m_exhaustEffectToShootBarLengthStartTime = 0.4f;
                Spawn(root, kShootBarCanvas);
                Spawn(root, kStaminaBarCanvas);
                cv::SceneObject& model = Model(root, shapes::kPlayer, {0.15f, 0.45f, 0.95f, 1.0f}).object();
                model.add_component<BouncingAnimationEvent>();
                PlayerAnimation(root, model);
                Hand(root, shot);
                HeldBallLook(root);
                Stamina(root);
            }};
}

cv::Template OpponentPlayer() {
    return {kOpponentPlayer, [](cv::SceneObject& root) {
                root.set_tag("Opponent");
                auto& stats = root.add_component<PlayerStats>();
                stats.PlayerName = "RIVAL";
                stats.Stamina = 10.0f;
                stats.ShootAccuracy = 50;
                stats.PointPerShoot = 3;
                stats.m_shootDuration = 3.0f;
                // The league's current opponent overwrites the stats above when it wakes.
                root.add_component<OpponentStatSetter>();
                auto& shot = root.add_component<ShootController>();
                auto& player = root.add_component<::OpponentPlayer>();
                root.add_component<PlayerMatchConditionController>();
                root.add_component<OpponentAccuracyController>();
                root.add_component<AIShootTimingController>();
                root.add_component<AIRestTimingController>();
                player.m_characterMesh = &Model(root, shapes::kPlayer, {0.9f, 0.2f, 0.2f, 1.0f});
                PlayerAnimation(root, player.m_characterMesh->object());
                Hand(root, shot);
                Stamina(root);
            }};
}

}  // namespace templates
