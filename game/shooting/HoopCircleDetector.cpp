/*
 * Shakes the hoop at a ball's first rim contact. The flag sits on the ball, so separate detectors
 * share it.
 */
#include "game/shooting/HoopCircleDetector.h"

#include "game/game_flow/StateMachine.h"
#include "game/shooting/Ball.h"
#include "game/shooting/Basket.h"

void HoopCircleDetector::InteractBegin(StateMachine& stateMachine, Ball& ball) {
    if (!stateMachine.Basket || ball.HasShakenHoop) return;
    ball.HasShakenHoop = true;
    stateMachine.Basket->ShakeHoop(ball.IsBallBelongToUserPlayer());
}
