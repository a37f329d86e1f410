#pragma once
// One player action that writes several save keys (a purchase: level, count and money; a reward;
// a team change): its writes reach the save file in one commit, so a kill leaves all of them or
// none, and its analytics lines are written after that commit, so no line tells of a change that
// a kill could still undo.
//
//     {
//         PlayerAction purchase;
//         ...set_int the level, the count, the money...
//         PlayerAction::AfterCommit([=] { ...the analytics line... });
//     }  // one commit, then the line
//
// Actions nest (a purchase pays through CurrencyManager, which may run alone or inside one): only
// the outermost commits and then runs the deferred reports, in the order they were given. Outside
// any action AfterCommit runs its report at once, as each write has then already committed.
// Main thread only.
#include <functional>
#include <optional>
#include <vector>

#include "platform/store/store.h"

class PlayerAction {
public:
    // Opens a transaction on the current store.
    PlayerAction();
    ~PlayerAction() { Commit(); }
    PlayerAction(const PlayerAction&) = delete;
    PlayerAction& operator=(const PlayerAction&) = delete;

    // Ends the action now (later calls do nothing). False when the store could not commit (it
    // said why); the reports still run, since what the player saw did happen this run.
    bool Commit();

    // `report` now when no action is open, else after the outermost one has committed.
    static void AfterCommit(std::function<void()> report);
    [[nodiscard]] static bool IsOpen() { return _depth > 0; }

private:
    std::optional<cv::Store::Transaction> _together;
    inline static int _depth = 0;
    inline static std::vector<std::function<void()>> _reports;
};
