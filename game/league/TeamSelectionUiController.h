#pragma once
// The transfer offer screen: the current team's card on the left, the offered team's on the
// right, and a select button that takes clicks only once a card is chosen.
#include "game/league/TeamSelectionManager.h"
#include "game/presentation/CanvasController.h"
#include "platform/core/event.h"

class TeamCardComponent;
namespace cv::ui {
class Button;
}

class TeamSelectionUiController : public CanvasController<TeamSelectionUiController> {
public:
    // Scene values.
    TeamCardComponent* LeftTeam = nullptr;
    TeamCardComponent* RightTeam = nullptr;
    cv::ui::Button* SelectButton = nullptr;

    using CanvasController<TeamSelectionUiController>::Show;
    // Shows the offer: staying pays pair.stay, moving pays pair.move.
    void Show(const OpponentTeamData& currentTeam, const OpponentTeamData& opponent,
              TeamSelectionManager::CashPair pair);

    [[nodiscard]] bool IsSelected() const { return _isSelected; }
    [[nodiscard]] const OpponentTeamData* SelectedTeam() const { return _selectedTeam; }
    [[nodiscard]] int SelectedCash() const { return _cash; }

private:
    void Choose(bool isLeft, const OpponentTeamData& team, int cash);

    const OpponentTeamData* _selectedTeam = nullptr;
    int _cash = 0;
    bool _isSelected = false;
    cv::ScopedSubscription _selectClick;
};
