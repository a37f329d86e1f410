#include "game/shooting/ShootController.h"

#include "game/game_flow/StateMachine.h"
#include "game/players/Player.h"
#include "game/players/PlayerAnimationController.h"
#include "game/players/PlayerStats.h"
#include "game/players/PlayerSweatingController.h"
#include "game/services/DeviceHaptics.h"
#include "game/services/OrvellEvents.h"
#include "game/shooting/Ball.h"
#include "game/shooting/BallThrowController.h"
#include "game/shooting/Basket.h"
#include "game/shooting/ObjectPool.h"
#include "game/shooting/ShootAccuracyController.h"
#include "game/shooting/ShootTargetAreaController.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/tween/tweens.h"

void ShootController::awake() {
    _player = get_component<Player>();
    _accuracyController = get_component<ShootAccuracyController>();
    _animationController = get_component<PlayerAnimationController>();
    _sweatingController = get_component<PlayerSweatingController>();
}

void ShootController::Shoot(StateMachine& machine) {
    const bool isSweating = _sweatingController && _sweatingController->IsStartSweating();
    // A tired player falls back to the exhausted pose after the shot.
    if (_animationController) _animationController->ShootAnim(!isSweating);

    ++_shootIndex;
    bool isNextShootFail = true;
    bool isNextShootPerfect = false;
    if (_accuracyController) {
        isNextShootFail = _accuracyController->IsNextShootFail(_shootIndex);
        isNextShootPerfect = _accuracyController->IsNextShootPerfect();
    } else {
        cv::log::error("ShootController on '{}': no accuracy controller; the shot misses.", object().name());
    }

    if (Player::IsUserPlayer(_player)) {
        if (isSweating) OrvellEvents::ShootOnExhausted();
        // Asked of the haptics plugin itself (its switch is the user's vibration setting); a miss
        // gives nothing.
        if (isNextShootPerfect) {
            DeviceHaptics::Success();
        } else if (!isNextShootFail) {
            DeviceHaptics::MediumImpact();
        }
    }

    // The clip the animation started from decides how soon the hand lets go.
    const float delay =
        _animationController ? _animationController->GetShootDelay() : PlayerAnimationController::SHOOT_DELAY;
    // The machine waits in a member, so the callback holds `this` and the two flags and fits the
    // callback's own storage: a shot allocates nothing for its delay. There is one state machine,
    // so a second shot before the first one's throw names the same.
    _shotMachine = &machine;
    _animationDelayTween = cv::tween::delayed_call(delay, [this, isNextShootFail, isNextShootPerfect] {
                               // Only now does the shot count as an attempt.
                               if (::PlayerStats* stats = _player ? _player->PlayerStats() : nullptr)
                                   stats->UpdateShootCount();
                               const glm::vec3 targetPos =
                                   GetTargetPos(*_shotMachine, isNextShootFail, isNextShootPerfect);
                               InitBallAndThrow(isNextShootFail, isNextShootPerfect, targetPos);
                           }).set_link(lifetime());
}

glm::vec3 ShootController::GetTargetPos(const StateMachine& machine, bool isNextShootFail,
                                        bool isNextShootPerfect) const {
    const ShootTargetAreaController* area =
        machine.Basket ? machine.Basket->ShootTargetAreaController() : nullptr;
    if (!area) {
        cv::log::error("ShootController on '{}': there is no hoop to aim at; throwing straight up.",
                       object().name());
        return transform().position() + glm::vec3(0.0f, 3.0f, 0.0f);
    }
    if (isNextShootPerfect) return area->GetPerfectTargetPos();
    return GetFailOrSuccessAreaPos(*area, isNextShootFail);
}

glm::vec3 ShootController::GetFailOrSuccessAreaPos(const ShootTargetAreaController& areaController,
                                                   bool isNextShootFail) const {
    return isNextShootFail ? areaController.GetFailTargetPos() : areaController.GetSuccessTargetPos();
}

void ShootController::InitBallAndThrow(bool isNextShootFail, bool isNextShootPerfect, glm::vec3 targetPos) {
    const glm::vec3 start = m_copyBall ? m_copyBall->position() : transform().position();
    ObjectPool<Ball>* pool = _player ? _player->PlayerBallPool() : nullptr;
    Ball* ball = pool ? pool->GetObject() : nullptr;
    if (!ball) {
        cv::log::error("ShootController on '{}': no ball to throw.", object().name());
        return;
    }
    _lastThrownBall = ball->weak_ref<Ball>();
    ball->transform().set_position(start);
    ball->InitBall(isNextShootFail, isNextShootPerfect, _player);
    if (BallThrowController* flight = ball->GetBallThrowController()) flight->Throw(start, targetPos);
}
