/*
 * Shows shooting progress through the current zone as two names, a count and a fill. Nothing is
 * cached here: the count and target are read from ShootZone and ShootZoneManager at each refresh.
 * A zone change or Show goes through UpdateState, which sets the names and passes on to
 * UpdateProgress for the text and the bar.
 */
#include "game/presentation/ProgressBarUiController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

int ProgressBarUiController::Progress() {
    return ShootZone::GetShootCountOfShootZone();
}

int ProgressBarUiController::Target() {
    const ShootZoneManager* zones = ShootZoneManager::Instance();
    const ShootZone* zone = zones ? zones->GetCurrentShootZone() : nullptr;
    return zone ? zone->ShootCountToPassZone() : 0;
}

void ProgressBarUiController::awake() {
    CanvasController::awake();
    // Holds on the bar reach the shot input: the screen shows without blocking.
    if (_canvasGroup) _canvasGroup->set_blocks_raycasts(false);
}

void ProgressBarUiController::on_enable() {
    _zoneChanged = ShootZoneManager::ZoneChanged.listen([this] { UpdateState(); });
}

void ProgressBarUiController::on_disable() {
    _zoneChanged.reset();
}

void ProgressBarUiController::Show(std::function<void()> onComplete) {
    // Zone changes are not heard while disabled, so the state is read afresh before the screen
    // appears.
    UpdateState();
    CanvasController::Show(std::move(onComplete));
    // Set again after the base class's Show, so that this value is the last one written here.
    if (_canvasGroup) _canvasGroup->set_blocks_raycasts(false);
}

void ProgressBarUiController::UpdateState() {
    if (const ShootZoneManager* zones = ShootZoneManager::Instance()) {
        const ShootZone* current = zones->GetCurrentShootZone();
        const ShootZone* next = zones->GetNextShootZone();
        if (CurrentZoneText && current) CurrentZoneText->set_text(current->GetZoneName());
        if (TargetZoneText && next) TargetZoneText->set_text(next->GetZoneName());
    }
    UpdateProgress();
}

void ProgressBarUiController::UpdateProgress() {
    WriteProgressText();
    // A zone without a target reads full once it has a basket and empty before (0 / 0).
    SetProgressBar(static_cast<float>(Progress()) / static_cast<float>(Target()));
}

void ProgressBarUiController::SetProgressBar(float amount) {
    // 12 of 30 gives 0.4, a width of 240 with the default sizes. A zero target gives infinity,
    // which clamps to 1, or NaN for 0 / 0, which must be caught before the clamp.
    const float t = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (FillBar) FillBar->set_size_delta(Min + (Max - Min) * t);
    WriteProgressText();
}

void ProgressBarUiController::WriteProgressText() {
    if (ProgressText) ProgressText->set_text(fmt::format("{}/{}", Progress(), Target()));
}
