#pragma once
// A level progress bar: the level number and a bar that grows from 1 to BarLength times its
// width, with the player's indicator crossing from indicatorStart to -indicatorStart. Built with
// the game scene; the game flow does not show it.
#include "game/presentation/CanvasController.h"
#include "platform/ui/forward.h"

class ProgressBarCanvasController : public CanvasController<ProgressBarCanvasController> {
public:
    static constexpr float BarLength = 14.2f;

    cv::Transform* progressTransform = nullptr;
    cv::Transform* playerIndicator = nullptr;
    cv::ui::Text* levelText = nullptr;
    float indicatorStart = -40.0f;

    void Show(std::function<void()> onComplete = {}) override;
    void UpdateLevelText();
    // t in 0 ... 1 (clamped).
    void Progress(float t);
};
