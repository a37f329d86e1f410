#include "game/players/PlayerExhaustData.h"

#include "game/progression/StaminaUpgrader.h"
#include "platform/core/engine.h"
#include "platform/core/lifetime.h"
#include "platform/core/scene.h"

namespace {

// The scene's stamina track, or null in scenes without one (no error line: small set-ups have
// none). Kept once found: the rest speed is read every frame of rest, and the track lives as long
// as the game scene.
const StaminaUpgrader* StaminaTrack() {
    static cv::WeakRef<StaminaUpgrader> kept;
    if (const StaminaUpgrader* live = kept.get()) return live;
    if (!cv::Engine::exists()) return nullptr;
    StaminaUpgrader* found = cv::Engine::current().scene().find_first<StaminaUpgrader>();
    if (found) kept = found->weak_ref<StaminaUpgrader>();
    return found;
}

}  // namespace

float PlayerExhaustData::ExhaustAmountPerShoot() const {
    const StaminaUpgrader* track = StaminaTrack();
    const float baseStamina = track ? track->GetFirstProduct().yield : MaxExhaustionTime;
    return m_exhaustAmountPerShoot * baseStamina;
}

float PlayerExhaustData::RestSpeed() const {
    const StaminaUpgrader* track = StaminaTrack();
    return m_restSpeed * (track ? track->GetRatedStamina() : 1.0f);
}
