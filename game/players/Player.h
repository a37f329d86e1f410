#pragma once
// The base of both players on the court: the shared controllers, taken from the player's own
// object when it is created, and its own pool of balls (made by the subclass, from the game
// mode's ball templates).
//
// The other controllers a player carries (ShootAccuracyController, PlayerAnimationController,
// PlayerExhaustController, PlayerSweatingController, PlayerRednessController, ShootEffector) are
// taken here as they join the game.
#include <memory>

#include "game/shooting/ObjectPool.h"
#include "platform/core/component.h"

class Ball;
class PlayerStats;
class ShootController;
namespace cv {
class Renderer;
}

class Player : public cv::Component {
public:
    ~Player() override;

    // True for the user's player; false for the opponent's and for none.
    [[nodiscard]] static bool IsUserPlayer(const Player* player);

    [[nodiscard]] ::ShootController* ShootController() const { return _shootController; }
    [[nodiscard]] ::PlayerStats* PlayerStats() const { return _playerStats; }
    [[nodiscard]] ObjectPool<Ball>* PlayerBallPool() const { return _playerBallPool.get(); }

    // The skinned mesh that shows the character.
    [[nodiscard]] virtual cv::Renderer* GetCharacterMesh() const = 0;

protected:
    // The creation step; subclasses run it first.
    void awake() override;
    // A pool of the given ball template (an error line and a pool that hands out nothing when it
    // is missing).
    void CreateBallPool(const cv::Template* ballTemplate);

private:
    ::ShootController* _shootController = nullptr;
    ::PlayerStats* _playerStats = nullptr;
    std::unique_ptr<ObjectPool<Ball>> _playerBallPool;
};
