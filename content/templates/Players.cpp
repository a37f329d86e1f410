// The two players. Each stands at its origin facing +z, with its hand (the ball's start) above its
// head, a character mesh and the shared player parts; the user's also carries the shot input, the
// shoot meter and the stamina bar.
//
//   UserPlayer       PlayerStats, ShootController, UserPlayer, ShootInputController,
//                    PlayerMoneyController, PlayerMatchConditionController
//     ShootBarCanvas, StaminaBarCanvas
//     Model          skinned mesh, dribble sounds (BouncingAnimationEvent)
//     BallHold       the hand
//   OpponentPlayer   PlayerStats, ShootController, OpponentPlayer, PlayerMatchConditionController
//     Model, BallHold
#include <glm/glm.hpp>
#include <string>

#include "content/templates/Basketball.h"
#include "content/templates/Templates.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/PlayerMatchConditionController.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/progression/PlayerMoneyController.h"
#include "game/shooting/BouncingAnimationEvent.h"
#include "game/shooting/ShootController.h"
#include "game/shooting/ShootInputController.h"
#include "platform/core/log.h"
#include "platform/core/material.h"
#include "platform/core/renderer.h"
#include "platform/core/scene.h"

namespace templates {
namespace {

constexpr glm::vec3 HAND{0.0f, 2.2f, 0.35f};

cv::Renderer& Model(cv::SceneObject& root, const std::string& mesh, glm::vec4 jersey) {
    cv::SceneObject& model = root.scene().create_object("Model", &root);
    auto& renderer = model.add_component<cv::Renderer>(cv::RendererKind::SkinnedMesh, mesh);
    auto skin = cv::Material::create("Skin");
    skin->set_color("_BaseColor", {0.78f, 0.57f, 0.44f, 1.0f});
    auto shirt = cv::Material::create("Jersey");
    shirt->set_color("_BaseColor", jersey);
    renderer.set_materials({std::move(skin), std::move(shirt)});
    return renderer;
}

void Hand(cv::SceneObject& root, ShootController& shot) {
    cv::SceneObject& hand = root.scene().create_object("BallHold", &root);
    hand.transform().set_local_position(HAND);
    shot.m_copyBall = &hand.transform();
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
                auto& stats = root.add_component<PlayerStats>();
                stats.PlayerName = "YOU";
                stats.Stamina = 10.0f;
                stats.ShootAccuracy = 50;
                stats.InComePerShoot = 10;
                stats.PointPerShoot = 3;
                auto& shot = root.add_component<ShootController>();
                root.add_component<::UserPlayer>();
                root.add_component<ShootInputController>();
                root.add_component<PlayerMoneyController>();
                root.add_component<PlayerMatchConditionController>();
                Spawn(root, kShootBarCanvas);
                Spawn(root, kStaminaBarCanvas);
                Model(root, "player", {0.15f, 0.45f, 0.95f, 1.0f})
                    .object()
                    .add_component<BouncingAnimationEvent>();
                Hand(root, shot);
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
                auto& shot = root.add_component<ShootController>();
                auto& player = root.add_component<::OpponentPlayer>();
                root.add_component<PlayerMatchConditionController>();
                player.m_characterMesh = &Model(root, "player", {0.9f, 0.2f, 0.2f, 1.0f});
                Hand(root, shot);
            }};
}

}  // namespace templates
