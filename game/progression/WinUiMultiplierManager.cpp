/*
 * Passes a needle angle to the zones and collects the multiplier to pay.
 */
#include "game/progression/WinUiMultiplierManager.h"

#include "game/progression/WinUiMultiplierController.h"

int WinUiMultiplierManager::SetValueAndGetMultiplier(float value) {
    int multiplier = 1;
    // No early exit: the zones after a match must still be dimmed, and a later match replaces the
    // multiplier.
    for (WinUiMultiplierController* zone : Controllers) {
        if (!zone) continue;
        if (zone->IsValueInActiveSpace(value)) {
            zone->SetActiveText();
            multiplier = zone->GetMultiplier();
        } else {
            zone->DeActiveText();
        }
    }
    return multiplier;
}

void WinUiMultiplierManager::InitializeControllers() {
    for (WinUiMultiplierController* zone : Controllers) {
        if (zone) zone->DeActiveText();
    }
}
