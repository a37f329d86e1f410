#pragma once
// CanvasContainerResizer: keeps a full-screen container clear of the banner advertisement.
//
// While a banner shows, the container's lower edge sits OffsetBottom canvas units up and its upper
// edge at OffsetTop (vertical offsets only; the horizontal ones stay as authored); without a
// banner both are 0. It registers with the scene's CanvasContainerResizerManager when it first
// becomes active, which applies the current banner state at once.
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

class CanvasContainerResizer : public cv::Component {
public:
    float OffsetTop = 0.0f;
    float OffsetBottom = 120.0f;

    void UpdateCanvasScale(bool state);

protected:
    void awake() override;
    void start() override;
    void on_destroy() override;

private:
    cv::ui::RectTransform* _rect = nullptr;
};
