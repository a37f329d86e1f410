#include "game/services/FreeTouchInputModule.h"

// The offset is already limited by the trailing anchor, so the normalized one needs no cap.
void FreeTouchInputModule::Update() {
    Step(true, false);
}
