/*
 * Works out what a basket earns from the player's stats and either pays it at once or adds it to a
 * running match sum. Both routes take the amount from GetIncome, and sums are formed in 64 bits
 * before being cut to the int range.
 */
#include "game/progression/PlayerMoneyController.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/players/Player.h"
#include "game/players/PlayerStats.h"
#include "game/progression/CurrencyCanvasController.h"
#include "game/progression/CurrencyManager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace {

int ClampedSum(std::int64_t sum) {
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

}  // namespace

void PlayerMoneyController::awake() {
    _player = get_component<Player>();
}

int PlayerMoneyController::GetIncome(bool isPerfect) const {
    const PlayerStats* stats = _player ? _player->PlayerStats() : nullptr;
    if (!stats) {
        cv::log::error(
            "PlayerMoneyController on '{}' finds no player stats on its player; the basket earns nothing",
            object().name());
        // Callers carry on with an amount of 0.
        return 0;
    }
    return ClampedSum(static_cast<std::int64_t>(stats->InComePerShoot) * (isPerfect ? 2 : 1));
}

void PlayerMoneyController::GetMoneyPerPoint(bool isPerfect) {
    const int amount = GetIncome(isPerfect);
    CurrencyManager* currency = CurrencyManager::Instance();
    if (!currency) return;
    // Paid before the counter is started, because the start of the count is worked back from the
    // new balance: 500 plus 20 earned gives 520, and 520 - 20 = 500.
    currency->UpdateMoneyAmount(amount, SourceType::single_basket, false);
    if (CurrencyCanvasController* canvas = CurrencyCanvasController::Instance())
        canvas->UpdateMoneyUIWithAnim(
            ClampedSum(static_cast<std::int64_t>(CurrencyManager::GetMoneyAmount()) - amount));
}

void PlayerMoneyController::SaveMoneyUntilMatchEnd(bool isPerfect) {
    _matchMoney = ClampedSum(static_cast<std::int64_t>(_matchMoney) + GetIncome(isPerfect));
}
