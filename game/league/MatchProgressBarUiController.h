#pragma once
// The match progress bar of the versus screen: one mark per opponent of the current team (five),
// showing which are defeated and which one plays next.
#include <vector>

#include "game/presentation/CanvasController.h"

class MatchProgressComponent;
struct Opponent;
struct OpponentTeam;

class MatchProgressBarUiController : public CanvasController<MatchProgressBarUiController> {
public:
    // Scene values, in the team's playing order.
    std::vector<MatchProgressComponent*> ProgressComponents;

    // Fills the marks from the league's current team and opponent, then shows the canvas.
    void Show(std::function<void()> onComplete = {}) override;
    // Mark i shows the team's opponent i (marks past the team's opponents are hidden).
    void Init(const OpponentTeam& team, const Opponent& currentOpponentPlayer);
};
