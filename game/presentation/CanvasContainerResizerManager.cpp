/*
 * Keeps the last banner state and a list of weakly held resizers, and passes the state on to those
 * still alive. The list is filled from the scene on waking and grows by registration, so a resizer
 * can arrive by both ways and is still listed once.
 */
#include "game/presentation/CanvasContainerResizerManager.h"

#include <algorithm>

#include "platform/core/scene.h"

void CanvasContainerResizerManager::awake() {
    if (!_instance) {
        _instance = weak_ref<CanvasContainerResizerManager>();
    } else {
        scene().destroy(*this);
    }
    // Both the survivor and a duplicate fill their lists; only the survivor is ever asked.
    Resizers.clear();
    for (CanvasContainerResizer* r : scene().find_all<CanvasContainerResizer>()) {
        Resizers.push_back(r->weak_ref<CanvasContainerResizer>());
    }
}

bool CanvasContainerResizerManager::Listed(const CanvasContainerResizer& resizer) const {
    return std::any_of(Resizers.begin(), Resizers.end(), [&](const auto& r) { return r.get() == &resizer; });
}

void CanvasContainerResizerManager::UpdateCanvasScales(bool state) {
    _bannerEnable = state;
    // Destroyed resizers leave null entries behind; dropping them here keeps the list from growing
    // with dead ones.
    std::erase_if(Resizers, [](const auto& r) { return !r; });
    for (const auto& r : Resizers) {
        if (CanvasContainerResizer* resizer = r.get()) resizer->UpdateCanvasScale(state);
    }
}

void CanvasContainerResizerManager::RegisterCanvasResizer(CanvasContainerResizer& resizer) {
    if (!Listed(resizer)) Resizers.push_back(resizer.weak_ref<CanvasContainerResizer>());
    // Outside the check, so a resizer that awake had already listed gets the state too.
    resizer.UpdateCanvasScale(_bannerEnable);
}

void CanvasContainerResizerManager::UnRegisterCanvasResizer(CanvasContainerResizer& resizer) {
    std::erase_if(Resizers, [&](const auto& r) { return !r || r.get() == &resizer; });
}
