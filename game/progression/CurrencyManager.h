#pragma once
// The money balance: one integer in the store under "Money", read afresh on every query and
// written at once on every change. Every change is reported to analytics as a "Money"
// transaction, with the balance as stored (clamped to the int range), after the write has
// committed (inside a PlayerAction, after the action's commit), and raises MoneyUpdate.
#include "game/presentation/Singleton.h"
#include "game/progression/SourceType.h"
#include "platform/core/event.h"

class CurrencyManager : public Singleton<CurrencyManager> {
public:
    static constexpr const char* _moneyAmountPref = "Money";
    static constexpr const char* TRANSACTION_TYPE = "Money";

    // Raised after every change of the balance.
    inline static cv::Event<> MoneyUpdate;

    // The stored balance; 0 on a fresh install.
    [[nodiscard]] static int GetMoneyAmount();
    // Adds `amount` (negative to spend). With updateUi the money counter shows the new balance at
    // once; callers that animate the counter pass false.
    void UpdateMoneyAmount(int amount, SourceType sourceType, bool updateUi);
    // The "Money" transaction line of a change by `amount` that left `finalAmount` stored.
    void SendTransactionEvent(int amount, int finalAmount, SourceType sourceType);
    void OnMoneyUpdate();
};
