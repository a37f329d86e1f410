/*
 * Prepares a ball for each throw, returns it to its thrower's pool and reports the user's baskets.
 * awake finds the sibling components, and InitBall then sets the throw's state and puts physics,
 * flight and effects in their starting condition. InitBall has to come before pooling or basket
 * reports, because both rely on the thrower it stores.
 */
#include "game/shooting/Ball.h"

#include "game/players/Player.h"
#include "game/services/SoundManager.h"
#include "game/shooting/BallEffectController.h"
#include "game/shooting/BallHoopSubscriber.h"
#include "game/shooting/BallPhysicController.h"
#include "game/shooting/BallThrowController.h"
#include "game/shooting/ObjectPool.h"
#include "platform/core/scene_object.h"
#include "platform/tween/tweens.h"

void Ball::awake() {
    _ballThrowController = get_component<BallThrowController>();
    _ballPhysicController = get_component<BallPhysicController>();
    _ballHoopSubscriber = get_component<BallHoopSubscriber>();
    _ballEffectController = get_component<BallEffectController>();
}

bool Ball::IsBallBelongToUserPlayer() const {
    return Player::IsUserPlayer(SourcePlayer());
}

void Ball::InitBall(bool isShotFail, bool isShotPerfect, Player* sourcePlayer) {
    IsActive = true;
    const bool isUsers = Player::IsUserPlayer(sourcePlayer);
    // Opponent balls bounce silently.
    BounceCountWithSound = 0;
    if (isUsers) {
        BounceCountWithSound = SoundManager::Instance
                                   ? SoundManager::Instance->BounceCountWithSound()
                                   : static_cast<int>(SoundManager::DEFAULT_BOUNCE_COUNT_WITH_SOUND);
    }
    // Held weakly, so the ball does not keep a dangling pointer to a thrower that is destroyed
    // before the ball returns.
    _sourcePlayer = sourcePlayer ? sourcePlayer->weak_ref<Player>() : cv::WeakRef<Player>{};
    IsSuccess = !isShotFail;
    IsPerfect = isShotPerfect;
    HasShakenHoop = false;
    if (_ballPhysicController) _ballPhysicController->SetPhysicActive(false);
    if (_ballThrowController) _ballThrowController->StopThrowing();

    // The throw state is complete by now, so a ball without effects can still be thrown.
    if (!_ballEffectController) return;
    if (isUsers && !isShotPerfect) {
        _ballEffectController->EnableDefaultEffect();
    } else if (isUsers) {
        _ballEffectController->EnableFireEffect();
    } else {
        // Opponent balls have no trail or fire.
        _ballEffectController->DisableFireEffect();
        _ballEffectController->DisableDefaultEffect();
    }
}

void Ball::AddToPoolWithDelay() {
    // Replacing the pending call keeps one return per ball; two could hand the same ball to the
    // pool twice. The callback holds a bare this, hence the link to the ball's lifetime.
    _poolingDelayTween.kill();
    _poolingDelayTween = cv::tween::delayed_call(
                             POOLING_DELAY, [this] { ReturnToPool(); }, true)
                             .set_link(lifetime());
}

void Ball::ReturnToPool() {
    // Looked up when the delay ends, not when it starts. If the thrower or its pool is gone by
    // then, the ball is left as it is.
    Player* player = SourcePlayer();
    if (!player || !player->PlayerBallPool()) return;
    player->PlayerBallPool()->AddObjectToPoolFromOutside(this);
}

void Ball::OnUserBasket() {
    Player* player = SourcePlayer();
    if (!Player::IsUserPlayer(player)) return;
    if (IsPerfect) {
        PerfectBasket.raise(player);
    } else {
        SuccessBasket.raise(player);
    }
}
