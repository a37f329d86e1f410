/*
 * Turns a progress fraction into the bar's x scale and the indicator's x position, and refreshes
 * the level text before the screen is shown. Each widget is optional and skipped when unset.
 */
#include "game/presentation/ProgressBarCanvasController.h"

#include <algorithm>
#include <cmath>

#include "game/game_flow/GameManager.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"

void ProgressBarCanvasController::Show(std::function<void()> onComplete) {
    UpdateLevelText();
    CanvasController::Show(std::move(onComplete));
}

void ProgressBarCanvasController::UpdateLevelText() {
    if (levelText && GameManager::Instance) levelText->set_text(GameManager::Instance->GetLevelString());
}

void ProgressBarCanvasController::Progress(float t) {
    // NaN is caught first because std::clamp would pass it through.
    const float k = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    if (progressTransform) {
        glm::vec3 scale = progressTransform->local_scale();
        scale.x = 1.0f + (BarLength - 1.0f) * k;
        progressTransform->set_local_scale(scale);
    }
    if (playerIndicator) {
        glm::vec3 position = playerIndicator->local_position();
        // Halfway from the default start of -40 this gives -40 + 80 * 0.5 = 0, the centre.
        position.x = indicatorStart + (-indicatorStart - indicatorStart) * k;
        playerIndicator->set_local_position(position);
    }
}
