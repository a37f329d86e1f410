/*
 * Guards the list of material slots: reading past the end gives null, writing past it logs an
 * error and changes nothing.
 */
#include "platform/core/renderer.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace cv {

Renderer::Renderer(RendererKind kind, std::string mesh) : kind_(kind), mesh_(std::move(mesh)) {}

std::shared_ptr<Material> Renderer::material(std::size_t slot) const {
    return slot < materials_.size() ? materials_[slot] : nullptr;
}

void Renderer::set_material(std::size_t slot, std::shared_ptr<Material> material) {
    // A new renderer has no slots, so even slot 0 is refused until set_materials() or
    // set_shared_material() has made one.
    if (slot >= materials_.size()) {
        log::error("renderer on '{}': no material slot {} (it has {}); material not set", object().name(),
                   slot, materials_.size());
        return;
    }
    materials_[slot] = std::move(material);
}

void Renderer::set_shared_material(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        materials_[0] = std::move(material);
    }
}

}  // namespace cv
