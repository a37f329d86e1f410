#include "game/presentation/PauseCanvasController.h"

#include "game/game_flow/GameManager.h"

void PauseCanvasController::late_update() {
    const bool paused = GameManager::Instance && GameManager::Instance->IsGamePaused;
    if (paused == _shown) return;
    _shown = paused;
    if (paused) {
        Show();
    } else {
        Hide();
    }
    // It only shows: a hold that resumes play, or comes while it fades out, belongs to the game.
    if (_canvasGroup) _canvasGroup->set_blocks_raycasts(false);
}
