#pragma once
// The base of both players on the court: the shared controllers, taken from the player's own
// object when it is created, and its own pool of balls (made by the subclass, from the game
// mode's ball templates).
#include <memory>

#include "game/shooting/ObjectPool.h"
#include "platform/core/component.h"

class Ball;
class PlayerAnimationController;
class PlayerExhaustController;
class PlayerRednessController;
class PlayerStats;
class PlayerSweatingController;
class ShootAccuracyController;
class ShootController;
class ShootEffector;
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
    [[nodiscard]] ::PlayerExhaustController* PlayerExhaustController() const {
        return _playerExhaustController;
    }
    [[nodiscard]] ::PlayerSweatingController* PlayerSweatingController() const {
        return _playerSweatingController;
    }
    [[nodiscard]] ::PlayerRednessController* PlayerRednessController() const {
        return _playerRednessController;
    }
    [[nodiscard]] ShootAccuracyController* AccuracyController() const { return _accuracyController; }
    [[nodiscard]] ::PlayerAnimationController* PlayerAnimationController() const {
        return _playerAnimationController;
    }
    // The user's player only; null on the opponent's.
    [[nodiscard]] ::ShootEffector* ShootEffector() const { return _shootEffector; }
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
    ::PlayerExhaustController* _playerExhaustController = nullptr;
    ::PlayerSweatingController* _playerSweatingController = nullptr;
    ::PlayerRednessController* _playerRednessController = nullptr;
    ShootAccuracyController* _accuracyController = nullptr;
    ::PlayerAnimationController* _playerAnimationController = nullptr;
    ::ShootEffector* _shootEffector = nullptr;
    std::unique_ptr<ObjectPool<Ball>> _playerBallPool;
};
