/*
 * Updates the shared input module, or does nothing when none is set.
 */
#include "game/shooting/InputManager.h"

#include "game/services/InputModule.h"

void InputManager::RunInput() {
    if (Module) Module->Update();
}
