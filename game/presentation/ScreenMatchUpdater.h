#pragma once
// ScreenMatchUpdater: picks the canvas scaler's match for the device: height on an iPad, width on
// everything else (so phones of any length keep the authored width across the screen).
#include "platform/core/scene_object.h"
#include "platform/ui/canvas_scaler.h"

class ScreenMatchUpdater : public cv::Component {
public:
    bool Debug = false;  // kept for the scenes that set it; not consulted

    void SetMatch();

    // The build has no device model to ask, so an iPad is an iOS device whose screen is tablet
    // shaped: its short side at least 0.6 of its long side (iPads are 0.66 to 0.75, phones 0.56
    // and narrower). False on Android and in the editor.
    static bool IsIpad();

protected:
    void awake() override;
    void start() override;

private:
    cv::ui::CanvasScaler* _canvasScaler = nullptr;
};
