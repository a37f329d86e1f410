#pragma once
// On the objects that end a flight (the area under the net, the outside of the rim, the front of
// the board, the floor, the walls): the scripted path stops, physics carries the ball on, and it
// goes back to its pool shortly. A ball's flight ends once; later contacts do nothing.
#include "game/shooting/IInteractableEnter.h"
#include "platform/core/component.h"

class HittableObject : public cv::Component, public IInteractableEnter {
public:
    void InteractBegin(StateMachine& stateMachine, Ball& ball) override;
    // A user's ball that was not perfect breaks the perfect streak and its counter text.
    static void ResetStrikeIfBallFail(const Ball& ball);
};
