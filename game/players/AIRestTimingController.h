#pragma once
// Rests the spent opponent: on its PlayerExhausted the shooting loop stops, stamina recovers one
// frame of rest at a time until the stamina left reaches a random 50 to 90 %, and the loop starts
// again with the scene's state machine. The match state's exit does not stop a rest under way, so
// an opponent spent at the buzzer shoots again once rested, until its level is replaced.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

class OpponentPlayer;

class AIRestTimingController : public cv::Component {
public:
    // The stamina left (0 to 1) a rest aims for is drawn from this range, both ends included.
    static constexpr float MIN_REST_TARGET = 0.5f;
    static constexpr float MAX_REST_TARGET = 0.9f;

    // Stops a running rest and starts a new one.
    void RestAIAfterExhausted();
    void StopRest();

    [[nodiscard]] bool IsResting() const { return _isResting; }
    // The stamina left the running (or last) rest aims for.
    [[nodiscard]] float RestTarget() const { return _restTarget; }

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    cv::Routine Rest();

    bool _isResting = false;
    float _restTarget = 0.0f;
    OpponentPlayer* _player = nullptr;
    cv::RoutineHandle _restRoutine;
    cv::ScopedSubscription _exhausted;
};
