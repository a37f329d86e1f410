#pragma once
// The zone progress bar of training: the current zone's name, the next zone's name (the first
// zone's after the last) and the baskets scored of the zone's target, as "12/30" and a fill.
//
// Shown when the training intro and training are entered, hidden when training is left; every
// training basket updates it, and while enabled every zone change refreshes it. The bar never
// takes a touch: a hold on it still starts a shot.
#include <glm/vec2.hpp>

#include "game/presentation/CanvasController.h"
#include "platform/core/event.h"

namespace cv::ui {
class RectTransform;
class Text;
}  // namespace cv::ui

class ProgressBarUiController : public CanvasController<ProgressBarUiController> {
public:
    cv::ui::Text* ProgressText = nullptr;
    cv::ui::Text* TargetZoneText = nullptr;
    cv::ui::Text* CurrentZoneText = nullptr;
    cv::ui::RectTransform* FillBar = nullptr;
    // The fill's size at 0 % and at 100 %.
    glm::vec2 Min{0.0f, 40.0f};
    glm::vec2 Max{600.0f, 40.0f};

    // Baskets in the current zone ("shoot_count_pref").
    [[nodiscard]] static int Progress();
    // The current zone's basket target; 0 without a zone.
    [[nodiscard]] static int Target();

    void Show(std::function<void()> onComplete = {}) override;
    // Both zone names, then the progress.
    void UpdateState();
    // "{baskets}/{target}" and the fill at baskets / target.
    void UpdateProgress();
    // The fill between Min and Max by amount clamped to 0 ... 1 (NaN reads as 0).
    void SetProgressBar(float amount);

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    void WriteProgressText();

    cv::ScopedSubscription _zoneChanged;
};
