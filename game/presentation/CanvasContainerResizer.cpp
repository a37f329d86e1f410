/*
 * Registers a canvas container with the resizer manager at start, removes it on destruction, and
 * switches its top and bottom offsets between fixed margins and zero.
 */
#include "game/presentation/CanvasContainerResizer.h"

#include "game/presentation/CanvasContainerResizerManager.h"
#include "platform/core/log.h"

void CanvasContainerResizer::awake() {
    _rect = get_component<cv::ui::RectTransform>();
}

void CanvasContainerResizer::start() {
    CanvasContainerResizerManager* manager = CanvasContainerResizerManager::Instance();
    if (!manager) {
        cv::log::error(
            "CanvasContainerResizer on '{}': no CanvasContainerResizerManager in the scene; the container keeps its layout.",
            object().name());
        return;
    }
    manager->RegisterCanvasResizer(*this);
}

void CanvasContainerResizer::on_destroy() {
    // Looked up again instead of kept from start, and skipped quietly when there is no manager by
    // then.
    if (CanvasContainerResizerManager* manager = CanvasContainerResizerManager::Instance()) {
        manager->UnRegisterCanvasResizer(*this);
    }
}

void CanvasContainerResizer::UpdateCanvasScale(bool state) {
    if (!_rect) {
        cv::log::error("CanvasContainerResizer on '{}' has no RectTransform to resize.", object().name());
        return;
    }
    // The horizontal parts are read first and written back unchanged, so only the vertical layout
    // moves.
    const glm::vec2 upper = _rect->offset_max();
    const glm::vec2 lower = _rect->offset_min();
    _rect->set_offset_max({upper.x, state ? OffsetTop : 0.0f});
    _rect->set_offset_min({lower.x, state ? OffsetBottom : 0.0f});
}
