/*
 * Makes a spent opponent stop shooting, recover and shoot again. While enabled it listens to its
 * player's PlayerExhausted event, which starts a routine that ends the shooting loop, takes one
 * rest step per frame and restarts the loop at a random stamina target. The stamina itself lives
 * in the exhaust controller.
 */
#include "game/players/AIRestTimingController.h"

#include "game/game_flow/StateMachine.h"
#include "game/players/AIShootTimingController.h"
#include "game/players/OpponentPlayer.h"
#include "game/players/PlayerExhaustController.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"

void AIRestTimingController::awake() {
    _player = get_component<OpponentPlayer>();
}

void AIRestTimingController::on_enable() {
    if (PlayerExhaustController* exhaust = _player ? _player->PlayerExhaustController() : nullptr)
        _exhausted = exhaust->PlayerExhausted.listen([this] { RestAIAfterExhausted(); });
}

void AIRestTimingController::on_disable() {
    _exhausted.reset();
}

void AIRestTimingController::RestAIAfterExhausted() {
    StopRest();
    _restRoutine = start_routine(Rest());
}

void AIRestTimingController::StopRest() {
    stop_routine(_restRoutine);
    _restRoutine = {};
}

cv::Routine AIRestTimingController::Rest() {
    if (_isResting) co_return;
    auto* shooting = get_component<AIShootTimingController>();
    PlayerExhaustController* exhaust = _player ? _player->PlayerExhaustController() : nullptr;
    _restTarget = cv::random().range(MIN_REST_TARGET, MAX_REST_TARGET);
    // The shooting loop wears stamina every frame, so left running it would work against the
    // recovery below.
    if (shooting) shooting->EndShootLoop();
    _isResting = true;
    while (true) {
        // With a capacity of 30 and a target of 0.7, rest goes on until exhaustion is down to 9,
        // as (30 - 9) / 30 = 0.7.
        if (exhaust && exhaust->GetClampedStamina() < _restTarget) {
            exhaust->DecreaseExhaustion();
        } else {
            if (shooting && StateMachine::Instance) shooting->StartShootLoop(*StateMachine::Instance);
            _isResting = false;
            co_return;
        }
        co_await cv::NextFrame{};
    }
}
