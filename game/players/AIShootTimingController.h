#pragma once
// The opponent's shooting loop: after a random wait of its shoot duration ± 0.5 s (scaled), once
// per frame it wears a frame of stamina, as if holding, and shoots through its ShootController
// whenever a shoot duration has passed since its last shot. The loop never ends by itself:
// EndShootLoop (the match state's exit, the rest controller) or disabling the component stops it.
#include "platform/core/component.h"
#include "platform/core/routine.h"

class Player;
class StateMachine;

class AIShootTimingController : public cv::Component {
public:
    // Seconds either side of the shoot duration that the first wait of a loop may take.
    static constexpr float START_DELAY_SPREAD = 0.5f;

    // The opponent's ShootDuration, then a fresh loop in place of a running one.
    void StartShootLoop(StateMachine& machine);
    void EndShootLoop();

    [[nodiscard]] bool IsShootLoopRunning() const;
    // Seconds between shots of the running (or last) loop.
    [[nodiscard]] float Duration() const { return _duration; }
    // Time since the scene loaded at the last shot; 0 before the first.
    [[nodiscard]] double LastTime() const { return _lastTime; }

protected:
    void awake() override;
    void on_disable() override { EndShootLoop(); }

private:
    cv::Routine ShootLoop(StateMachine& machine);

    cv::RoutineHandle _shotLoop;
    float _duration = 0.0f;
    double _lastTime = 0.0;
    Player* _opponentPlayer = nullptr;
};
