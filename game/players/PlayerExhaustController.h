#pragma once
// A player's stamina: one frame of wear per held frame (or AI frame), a lump per released shot
// (spread over SHOT_COST_DURATION by a tween), one frame of recovery per frame of rest. Drives
// the sweating and redness of the player and tells listeners of every change.
//
// Events:
//   ExhaustionUpdate  every change below the capacity and every rest step (the stamina bar, the
//                     meter's stamina effect);
//   PlayerExhausted   once when exhaustion reaches the capacity; raised again only after a rest
//                     step. While spent no ExhaustionUpdate is raised, so listeners keep the last
//                     value they were told.
//
// The capacity is the player's PlayerStats.Stamina, read when the controller is created, again
// before its first frame (after every creation step of the player, the stat setters' included),
// and on every GameManager::OnUpgraded while enabled (the stat setter itself runs on the earlier
// GameManager::OnStatsUpgraded, so the stats are new by then).
#include "game/players/PlayerExhaustData.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/tween/tween.h"

class Player;

class PlayerExhaustController : public cv::Component {
public:
    static constexpr float SHOT_COST_DURATION = 0.3f;  // seconds

    cv::Event<> PlayerExhausted;
    cv::Event<> ExhaustionUpdate;

    // Authored thresholds and speeds; the two times are the controller's own.
    PlayerExhaustData m_exhaustData;

    [[nodiscard]] const PlayerExhaustData& ExhaustData() const { return m_exhaustData; }

    // One frame of wear.
    void IncreaseExhaustion();
    // The cost of one released shot (ExhaustAmountPerShoot over SHOT_COST_DURATION).
    void IncreaseExhaustionOnShoot();
    // Moves exhaustion to targetPoint over duration seconds (not limited to the capacity); replaces
    // a running one.
    void SetExhaustionInstant(float targetPoint, float duration);
    // Kills the running shot-cost tween, if any: what it has not yet added is never added.
    void StopInstantExhaustion();
    // One frame of rest.
    void DecreaseExhaustion();
    // Back to fresh; raises no event (the spent and red flags clear at the next rest step).
    void ResetExhaust();
    // The fraction of stamina left, (Max - Current) / Max; slightly below 0 after an overshoot.
    [[nodiscard]] float GetClampedStamina() const;
    // Capacity = PlayerStats.Stamina (a value that is not a positive number of seconds is refused
    // with an error line). The exhaustion so far does not change.
    void UpdateMaxExhaustionTime();

    void SetPlayerExhaustState();
    void OnExhaustionUpdate();
    void OnPlayerExhausted();

    // PlayerExhausted was raised and no rest step has come since.
    [[nodiscard]] bool IsExhaustedCompletely() const { return _isExhaustedCompletely; }
    // The running (or last) shot-cost tween.
    [[nodiscard]] const cv::Tween& InstantExhaustTween() const { return _instantExhaustTween; }

protected:
    void awake() override;
    void start() override { UpdateMaxExhaustionTime(); }
    void on_enable() override;
    void on_disable() override;

private:
    Player* _player = nullptr;
    bool _isExhaustedCompletely = false;
    cv::Tween _instantExhaustTween;
    cv::ScopedSubscription _onUpgraded;
};
