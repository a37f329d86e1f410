#pragma once
// Input module whose anchor trails the finger: once the finger is farther than MaxOffset from the
// press point, the anchor is pulled along behind it, so the offset never grows past MaxOffset.
#include "game/services/InputModule.h"

class FreeTouchInputModule : public InputModule {
public:
    void Update() override;
};
