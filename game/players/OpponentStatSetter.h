#pragma once
// Fills the opponent's PlayerStats from its league record: the name the league table shows for it,
// accuracy and stamina from the record, points per basket from the current zone, and the seconds
// between its shots from its accuracy (2.5 s at 0, 0.4 s at 100 and above, linear between).
// Runs when the player is created and again when the match state is entered; the stamina
// capacity of the exhaust controller follows the new stamina at once. The points per basket also
// follow every zone change, as the user's do, so both players' baskets are worth the same.
#include "game/league/Opponent.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

class PlayerStats;

class OpponentStatSetter : public cv::Component {
public:
    // Seconds between two shots at accuracy 0 and at accuracy 100.
    static constexpr float SLOWEST_SHOOT_DURATION = 2.5f;
    static constexpr float FASTEST_SHOOT_DURATION = 0.4f;

    void SetOpponentStats();
    void SetAccuracyOfOpponent();
    void SetStaminaOfOpponent();

    // Lerp(2.5, 0.4, accuracy / 100), the interpolation clamped.
    [[nodiscard]] static float ShootDurationFor(int accuracy);
    // The league record the stats come from: the current opponent when the player was created.
    [[nodiscard]] const ::Opponent& Opponent() const { return _opponent; }

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    PlayerStats* _playerStats = nullptr;
    ::Opponent _opponent;
    cv::ScopedSubscription _zoneChanged;
};
