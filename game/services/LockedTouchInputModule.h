#pragma once
// Input module whose anchor stays where the press began: the offset keeps growing with the drag,
// and the normalized offset is capped at length 1.
#include "game/services/InputModule.h"

class LockedTouchInputModule : public InputModule {
public:
    void Update() override;
};
