#include "game/players/Player.h"

#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/shooting/Ball.h"
#include "game/shooting/ShootController.h"
#include "platform/core/log.h"

Player::~Player() = default;

bool Player::IsUserPlayer(const Player* player) {
    return dynamic_cast<const UserPlayer*>(player) != nullptr;
}

void Player::awake() {
    _shootController = get_component<::ShootController>();
    _playerStats = get_component<::PlayerStats>();
}

void Player::CreateBallPool(const cv::Template* ballTemplate) {
    if (!ballTemplate) cv::log::error("Player '{}' has no ball template: it cannot throw.", object().name());
    _playerBallPool = std::make_unique<ObjectPool<Ball>>(ballTemplate);
}
