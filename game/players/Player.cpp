/*
 * Collects the controllers found on the player's own object and owns its ball pool. A controller
 * that is not there leaves a null pointer, so users of the accessors check for it.
 */
#include "game/players/Player.h"

#include "game/players/PlayerAnimationController.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/PlayerRednessController.h"
#include "game/players/PlayerStats.h"
#include "game/players/PlayerSweatingController.h"
#include "game/players/UserPlayer.h"
#include "game/shooting/Ball.h"
#include "game/shooting/ShootAccuracyController.h"
#include "game/shooting/ShootController.h"
#include "game/shooting/ShootEffector.h"
#include "platform/core/log.h"

// Defined here, where Ball.h is included, because destroying the unique_ptr instantiates the
// pool's destructor.
Player::~Player() = default;

bool Player::IsUserPlayer(const Player* player) {
    return dynamic_cast<const UserPlayer*>(player) != nullptr;
}

void Player::awake() {
    // The leading :: is needed because inside Player the plain name finds the accessor of the same
    // name instead of the class.
    _shootController = get_component<::ShootController>();
    _playerStats = get_component<::PlayerStats>();
    _playerExhaustController = get_component<::PlayerExhaustController>();
    _playerSweatingController = get_component<::PlayerSweatingController>();
    _playerRednessController = get_component<::PlayerRednessController>();
    _accuracyController = get_component<ShootAccuracyController>();
    _playerAnimationController = get_component<::PlayerAnimationController>();
    _shootEffector = get_component<::ShootEffector>();
}

void Player::CreateBallPool(const cv::Template* ballTemplate) {
    if (!ballTemplate) cv::log::error("Player '{}' has no ball template: it cannot throw.", object().name());
    // Made even without a template, so PlayerBallPool() is not null after this call. A second call
    // destroys the earlier pool.
    _playerBallPool = std::make_unique<ObjectPool<Ball>>(ballTemplate);
}
