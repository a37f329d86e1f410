/*
 * Runs the two-card offer: Show puts the current team on the left and the offered one on the
 * right, a card click records its team and bonus through Choose, and the select button passes them
 * to TeamSelectionManager::SetTeam and hides the screen. The recorded choice is shared state that
 * each Show clears.
 */
#include "game/league/TeamSelectionUiController.h"

#include "game/league/TeamCardComponent.h"
#include "game/services/OrvellEvents.h"
#include "platform/ui/button.h"

void TeamSelectionUiController::Show(const OpponentTeamData& currentTeam, const OpponentTeamData& opponent,
                                     TeamSelectionManager::CashPair pair) {
    _isSelected = false;
    _selectedTeam = nullptr;
    _cash = 0;
    if (SelectButton) SelectButton->set_interactable(false);
    // The callbacks hold references to the team data, so both teams must outlive the offer; the
    // pair is copied.
    if (LeftTeam)
        LeftTeam->Init(
            currentTeam, [this, &currentTeam, pair] { Choose(true, currentTeam, pair.stay); }, pair.stay);
    if (RightTeam)
        RightTeam->Init(
            opponent, [this, &opponent, pair] { Choose(false, opponent, pair.move); }, pair.move);
    _selectClick.reset();
    if (SelectButton) {
        const cv::Lifetime life = lifetime();
        _selectClick = SelectButton->on_click().listen([this, life] {
            // A click can only come once a card is chosen; the check guards calls from code.
            if (life.expired() || !_isSelected || !_selectedTeam) return;
            // One confirm per offer, also while the screen fades out.
            _isSelected = false;
            SelectButton->set_interactable(false);
            if (TeamSelectionManager* manager = TeamSelectionManager::Instance)
                manager->SetTeam(*_selectedTeam, _cash);
            Hide();
        });
    }
    OrvellEvents::ShownSelectTeamOffer();
    CanvasController::Show();
}

void TeamSelectionUiController::Choose(bool isLeft, const OpponentTeamData& team, int cash) {
    _isSelected = true;
    _selectedTeam = &team;
    _cash = cash;
    if (SelectButton) SelectButton->set_interactable(true);
    // Opposite flags keep one frame lit, and the choice can switch sides until it is confirmed.
    if (LeftTeam) LeftTeam->SetSelected(isLeft);
    if (RightTeam) RightTeam->SetSelected(!isLeft);
}
