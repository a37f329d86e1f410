#include "game/progression/CurrencyManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/game_flow/GameManager.h"
#include "game/progression/CurrencyCanvasController.h"
#include "platform/sdk/services.h"
#include "platform/store/store.h"

int CurrencyManager::GetMoneyAmount() {
    return cv::Store::current().get_int(_moneyAmountPref, 0);
}

void CurrencyManager::UpdateMoneyAmount(int amount, SourceType sourceType, bool updateUi) {
    SendTransactionEvent(amount, sourceType);
    // Widened and clamped: a hand-raised balance must not wrap round to a debt.
    const std::int64_t next = static_cast<std::int64_t>(GetMoneyAmount()) + amount;
    const int stored = static_cast<int>(std::clamp<std::int64_t>(next, INT_MIN, INT_MAX));
    cv::Store::current().set_int(_moneyAmountPref, stored);
    OnMoneyUpdate();
    if (updateUi) {
        if (CurrencyCanvasController* canvas = CurrencyCanvasController::Instance()) canvas->UpdateMoneyUI();
    }
}

void CurrencyManager::SendTransactionEvent(int amount, SourceType sourceType) {
    const int level = GameManager::Instance ? GameManager::Instance->GetLevel() : 0;
    const std::int64_t before = GetMoneyAmount();
    cv::sdk::services().analytics.transaction(TRANSACTION_TYPE, level, amount, before + amount,
                                              SourceTypeName(sourceType));
}

void CurrencyManager::OnMoneyUpdate() {
    if (!MoneyUpdate.empty()) MoneyUpdate.raise();
}
