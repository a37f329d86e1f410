#include "game/shooting/ShootController.h"

#include "game/game_flow/StateMachine.h"
#include "game/players/Player.h"
#include "game/shooting/Ball.h"
#include "game/shooting/BallThrowController.h"
#include "game/shooting/Basket.h"
#include "game/shooting/ObjectPool.h"
#include "game/shooting/ShootTargetAreaController.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

void ShootController::awake() {
    _player = get_component<Player>();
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
