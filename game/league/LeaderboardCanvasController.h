#pragma once
// The leaderboard screen: the list of every opponent (ScrollerController), the user's floating
// cell over it and the league's name above it. The result screens show it beside themselves and
// hide it when they close.
#include "game/presentation/CanvasController.h"
#include "game/progression/PlayerCategory.h"
#include "platform/ui/text.h"

class LeaderboardItem;

class LeaderboardCanvasController : public CanvasController<LeaderboardCanvasController> {
public:
    // Scene values.
    LeaderboardItem* PlayerCell = nullptr;
    cv::ui::Text* LeagueText = nullptr;

    // "PRO 2 LEAGUE" for Pro2; any value outside 2 ... 20 reads as Rookie 1.
    [[nodiscard]] static std::string LeagueName(int category);

    // The floating cell shows "YOU" at rank `index`.
    void SetYourData(int index);
    // The floating cell takes the user's new team logo.
    void TeamChanged();
    // The league text names the category's league.
    void CategoryChanged(PlayerCategory category);

protected:
    void awake() override;
};
