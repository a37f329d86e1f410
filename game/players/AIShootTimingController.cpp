/*
 * Runs the opponent's shooting as one routine at a time: a start reads the shoot duration, ends
 * the old loop and begins another, which waits, then wears stamina each frame and shoots on a
 * timer. The state machine is held by reference across frames, so it must outlive the loop.
 */
#include "game/players/AIShootTimingController.h"

#include "game/players/Player.h"
#include "game/players/PlayerExhaustController.h"
#include "game/players/PlayerStats.h"
#include "game/presentation/RandomExtensions.h"
#include "game/shooting/ShootController.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

void AIShootTimingController::awake() {
    _opponentPlayer = get_component<Player>();
}

void AIShootTimingController::StartShootLoop(StateMachine& machine) {
    const PlayerStats* stats = _opponentPlayer ? _opponentPlayer->PlayerStats() : nullptr;
    // Read once per start: a duration changed in the stats later counts only from the next
    // StartShootLoop.
    _duration = stats ? stats->ShootDuration() : 0.0f;
    EndShootLoop();
    _shotLoop = start_routine(ShootLoop(machine));
}

void AIShootTimingController::EndShootLoop() {
    stop_routine(_shotLoop);
    _shotLoop = {};
}

bool AIShootTimingController::IsShootLoopRunning() const {
    return cv::Engine::exists() && cv::Engine::current().routines().running(_shotLoop);
}

cv::Routine AIShootTimingController::ShootLoop(StateMachine& machine) {
    co_await cv::WaitForSeconds{RandomExtensions::GetRandomNumberAroundTo(_duration, START_DELAY_SPREAD)};
    PlayerExhaustController* exhaust = _opponentPlayer ? _opponentPlayer->PlayerExhaustController() : nullptr;
    ShootController* shot = _opponentPlayer ? _opponentPlayer->ShootController() : nullptr;
    while (true) {
        // A frame of holding, as the user's finger would wear it.
        if (exhaust) exhaust->IncreaseExhaustion();
        const double now = cv::Time::time_since_level_load();
        // No restart resets _lastTime, so shots keep their spacing across loops. With a duration
        // of 1.5 and a last shot at 10.0, a loop arriving at 11.0 holds until 11.5, and one
        // arriving at 12.0 shoots at once.
        if (now - _lastTime >= _duration) {
            _lastTime = now;
            if (shot) shot->Shoot(machine);
        }
        co_await cv::NextFrame{};
    }
}
