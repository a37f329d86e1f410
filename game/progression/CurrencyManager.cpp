#include "game/progression/CurrencyManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/game_flow/GameManager.h"
#include "game/progression/CurrencyCanvasController.h"
#include "game/services/PlayerAction.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"

int CurrencyManager::GetMoneyAmount() {
    return cv::Store::current().get_int(_moneyAmountPref, 0);
}

void CurrencyManager::UpdateMoneyAmount(int amount, SourceType sourceType, bool updateUi) {
    // Widened and clamped: a hand-raised balance must not wrap round to a debt.
    const std::int64_t next = static_cast<std::int64_t>(GetMoneyAmount()) + amount;
    const int stored = static_cast<int>(std::clamp<std::int64_t>(next, INT_MIN, INT_MAX));
    // The line reports what the store holds: a write that failed left the old balance.
    const bool written = cv::Store::current().set_int(_moneyAmountPref, stored);
    SendTransactionEvent(amount, written ? stored : GetMoneyAmount(), sourceType);
    OnMoneyUpdate();
    if (updateUi) {
        if (CurrencyCanvasController* canvas = CurrencyCanvasController::Instance()) canvas->UpdateMoneyUI();
    }
}

void CurrencyManager::SendTransactionEvent(int amount, int finalAmount, SourceType sourceType) {
    const int level = GameManager::Instance ? GameManager::Instance->GetLevel() : 0;
    // Inside a purchase or a reward the line waits for the action's commit.
    PlayerAction::AfterCommit([level, amount, finalAmount, sourceType] {
        cv::sdk::services().analytics.transaction(TRANSACTION_TYPE, level, amount, finalAmount,
                                                  SourceTypeName(sourceType));
    });
}

void CurrencyManager::OnMoneyUpdate() {
    if (!MoneyUpdate.empty()) MoneyUpdate.raise();
}
