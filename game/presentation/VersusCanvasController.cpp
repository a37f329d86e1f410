/*
 * Shows and hides the versus screen together with the match progress bar and gives its two buttons
 * their actions. Keep-training returns to the training state; match-time hides the screen and
 * starts the game mode.
 */
#include "game/presentation/VersusCanvasController.h"

#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/league/MatchProgressBarUiController.h"
#include "game/services/OrvellEvents.h"
#include "platform/ui/button.h"

void VersusCanvasController::Show(StateMachine& machine) {
    // Undoes the disabling left by the last press, which would otherwise leave a reopened screen
    // unresponsive.
    SetButtonsInteractable(true);
    StateMachine* stateMachine = &machine;
    if (m_keepTrainingButton) {
        // Drops the listeners of an earlier Show, so one press acts once.
        m_keepTrainingButton->on_click().clear();
        // The versus state's exit hides this screen.
        _keepTrainingClick = m_keepTrainingButton->on_click().listen([this, stateMachine] {
            SetButtonsInteractable(false);
            stateMachine->SetState(stateMachine->TrainingState);
        });
    }
    if (m_matchTimeButton) {
        m_matchTimeButton->on_click().clear();
        _matchTimeClick = m_matchTimeButton->on_click().listen([this] {
            // The screen and bar are hidden before the game mode is set up.
            Hide();
            SetButtonsInteractable(false);
            OrvellEvents::MatchTimeButtonPressed();
            if (GameManager::Instance) GameManager::Instance->InitializeGameMode(false);
        });
    }
    if (MatchProgressBarUiController* bar = MatchProgressBarUiController::Instance()) bar->Show();
    CanvasController::Show();
}

void VersusCanvasController::Hide() {
    CanvasController::Hide();
    if (MatchProgressBarUiController* bar = MatchProgressBarUiController::Instance()) bar->Hide();
}

void VersusCanvasController::SetButtonsInteractable(bool interactable) {
    if (m_keepTrainingButton) m_keepTrainingButton->set_interactable(interactable);
    if (m_matchTimeButton) m_matchTimeButton->set_interactable(interactable);
}
