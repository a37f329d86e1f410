#pragma once
// The money a player's baskets earn: the income per shot, doubled for a perfect basket. Training
// baskets pay at once and count the money counter up; match baskets only add to the match's
// tally, which the result screens do not read (they pay their own reward).
#include "platform/core/component.h"

class Player;

class PlayerMoneyController : public cv::Component {
public:
    [[nodiscard]] int GetIncome(bool isPerfect) const;
    // Pays one training basket and counts the counter from the old balance to the new one.
    void GetMoneyPerPoint(bool isPerfect);
    // Adds one match basket to the tally; the balance is not touched.
    void SaveMoneyUntilMatchEnd(bool isPerfect);
    [[nodiscard]] int GetSavedMoney() const { return _matchMoney; }

protected:
    void awake() override;

private:
    Player* _player = nullptr;
    int _matchMoney = 0;
};
