/*
 * Keeps a player's exhaustion as a time between 0, fresh, and a capacity taken from the stats.
 * Held frames and the shot-cost tween both end in SetPlayerExhaustState, which either updates
 * sweat, redness and listeners or, at the capacity, announces that the player is spent. Rest takes
 * its own path through DecreaseExhaustion, which also makes the spent event possible again.
 */
#include "game/players/PlayerExhaustController.h"

#include <algorithm>
#include <cmath>

#include "game/game_flow/GameManager.h"
#include "game/players/Player.h"
#include "game/players/PlayerRednessController.h"
#include "game/players/PlayerStats.h"
#include "game/players/PlayerSweatingController.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/tween/tweens.h"

namespace {

// A player's sweat and redness, where it has them (small set-ups may not).
PlayerSweatingController* SweatingOf(const Player* player) {
    return player ? player->PlayerSweatingController() : nullptr;
}
PlayerRednessController* RednessOf(const Player* player) {
    return player ? player->PlayerRednessController() : nullptr;
}

}  // namespace

void PlayerExhaustController::awake() {
    _player = get_component<Player>();
    UpdateMaxExhaustionTime();
}

void PlayerExhaustController::on_enable() {
    _onUpgraded = GameManager::OnUpgraded.listen([this] { UpdateMaxExhaustionTime(); });
}

void PlayerExhaustController::on_disable() {
    _onUpgraded.reset();
}

void PlayerExhaustController::UpdateMaxExhaustionTime() {
    // Looked up on each call instead of kept from awake, so another component may call this before
    // awake has run here.
    const PlayerStats* stats = get_component<PlayerStats>();
    if (!stats) {
        cv::log::error("'{}' has stamina but no PlayerStats: its capacity stays {} s", object().name(),
                       m_exhaustData.MaxExhaustionTime);
        return;
    }
    // The capacity is the divisor in GetClampedStamina, so zero or a non-finite value would spoil
    // every fraction computed from it.
    if (!std::isfinite(stats->Stamina) || stats->Stamina <= 0.0f) {
        cv::log::error(
            "PlayerStats.Stamina of '{}' is {}, not a positive number of seconds: its capacity stays {} s",
            object().name(), stats->Stamina, m_exhaustData.MaxExhaustionTime);
        return;
    }
    // Exhaustion stays as it is, so the fraction left jumps: 15 used of 30 is 0.5, and with a new
    // capacity of 60 it becomes 0.75.
    m_exhaustData.MaxExhaustionTime = stats->Stamina;
}

void PlayerExhaustController::IncreaseExhaustion() {
    PlayerExhaustData& d = m_exhaustData;
    // The clamp lands exactly on the capacity, which SetPlayerExhaustState counts as spent because
    // it tests with a strict less-than.
    d.CurrentExhaustionTime =
        std::min(d.CurrentExhaustionTime + cv::Time::delta_time() * d.TireSpeed(), d.MaxExhaustionTime);
    SetPlayerExhaustState();
}

void PlayerExhaustController::IncreaseExhaustionOnShoot() {
    // The target starts from the present value, not from the end of a running tween. With a cost
    // of 3, a shot at 10 aims for 13; a second one fired when the value is 12 aims for 15.
    SetExhaustionInstant(m_exhaustData.CurrentExhaustionTime + m_exhaustData.ExhaustAmountPerShoot(),
                         SHOT_COST_DURATION);
}

void PlayerExhaustController::SetExhaustionInstant(float targetPoint, float duration) {
    _instantExhaustTween.kill();
    // Each update overwrites whatever rest did since the last one: the cost lands in full.
    _instantExhaustTween = cv::tween::value_float(m_exhaustData.CurrentExhaustionTime, targetPoint, duration,
                                                  [this](float value) {
                                                      m_exhaustData.CurrentExhaustionTime = value;
                                                      SetPlayerExhaustState();
                                                  })
                               .set_link(lifetime());
}

void PlayerExhaustController::StopInstantExhaustion() {
    _instantExhaustTween.kill();
}

void PlayerExhaustController::SetPlayerExhaustState() {
    if (m_exhaustData.CurrentExhaustionTime < m_exhaustData.MaxExhaustionTime) {
        // The threshold checks come before OnExhaustionUpdate, which then sets the particle amount
        // and the redness for the new value.
        if (PlayerSweatingController* sweating = SweatingOf(_player))
            sweating->SweatPlayerIfThresholdPassed();
        if (PlayerRednessController* redness = RednessOf(_player)) redness->MakePlayerRedIfThresholdPassed();
        OnExhaustionUpdate();
        return;
    }
    // Spent: no update, so the bar and the meter keep the last values below the capacity.
    if (!_isExhaustedCompletely) {
        OnPlayerExhausted();
        // Held frames keep arriving here while the time sits at the capacity; the flag stops them
        // from raising the event again.
        _isExhaustedCompletely = true;
    }
    // A shot-cost tween still running would push the time further past the capacity and overwrite
    // what rest recovers.
    StopInstantExhaustion();
}

void PlayerExhaustController::DecreaseExhaustion() {
    PlayerExhaustData& d = m_exhaustData;
    d.CurrentExhaustionTime =
        std::max(0.0f, d.CurrentExhaustionTime - cv::Time::delta_time() * d.RestSpeed());
    // Cleared by the first rest step, however small, so wearing back up to the capacity raises
    // PlayerExhausted anew.
    _isExhaustedCompletely = false;
    OnExhaustionUpdate();
    if (PlayerSweatingController* sweating = SweatingOf(_player)) sweating->StopSweatingAfterRest();
    if (PlayerRednessController* redness = RednessOf(_player)) redness->StopBeingRedAfterRest();
}

// Sets the time directly and not through a rest step, so listeners such as a stamina bar hear of
// it only when the next wear or rest step raises ExhaustionUpdate.
void PlayerExhaustController::ResetExhaust() {
    m_exhaustData.CurrentExhaustionTime = 0.0f;
    if (PlayerSweatingController* sweating = SweatingOf(_player)) sweating->StopSweat();
    if (PlayerRednessController* redness = RednessOf(_player)) redness->ResetSkin();
}

float PlayerExhaustController::GetClampedStamina() const {
    const PlayerExhaustData& d = m_exhaustData;
    // The tween's values are not clamped, and the one that crosses the capacity is kept: 30.3 of
    // 30 gives -0.01. Callers that need 0 to 1 must clamp the result themselves.
    return (d.MaxExhaustionTime - d.CurrentExhaustionTime) / d.MaxExhaustionTime;
}

void PlayerExhaustController::OnExhaustionUpdate() {
    if (PlayerSweatingController* sweating = SweatingOf(_player)) sweating->SetSweatingParticleAmount();
    if (PlayerRednessController* redness = RednessOf(_player)) redness->SetMaterialRedness();
    ExhaustionUpdate.raise();
}

void PlayerExhaustController::OnPlayerExhausted() {
    PlayerExhausted.raise();
}
