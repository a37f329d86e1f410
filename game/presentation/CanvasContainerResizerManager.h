#pragma once
// CanvasContainerResizerManager: one per scene; tells every container resizer whether a banner
// is shown.
//
// The first manager created becomes Instance; a later one destroys itself. The banner state it
// last applied survives resizers coming and going, so a container created while a banner shows is
// laid out for it as soon as it registers.
#include <vector>

#include "game/presentation/CanvasContainerResizer.h"
#include "platform/core/lifetime.h"
#include "platform/core/scene_object.h"

class CanvasContainerResizerManager : public cv::Component {
public:
    // The surviving manager, or null.
    static CanvasContainerResizerManager* Instance() { return _instance.get(); }

    std::vector<cv::WeakRef<CanvasContainerResizer>> Resizers;

    // True when a banner has loaded or is shown, false when it failed or is hidden.
    void UpdateCanvasScales(bool state);
    // Adds the resizer unless it is listed, and applies the current banner state to it.
    void RegisterCanvasResizer(CanvasContainerResizer& resizer);
    void UnRegisterCanvasResizer(CanvasContainerResizer& resizer);

    bool BannerEnabled() const { return _bannerEnable; }

protected:
    void awake() override;

private:
    bool Listed(const CanvasContainerResizer& resizer) const;

    bool _bannerEnable = false;
    static inline cv::WeakRef<CanvasContainerResizerManager> _instance;
};
