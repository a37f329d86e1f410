/*
 * Runs the shared step with a fixed anchor; Offset itself stays uncapped.
 */
#include "game/services/LockedTouchInputModule.h"

void LockedTouchInputModule::Update() {
    Step(false, true);
}
