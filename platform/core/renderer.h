#pragma once
// Renderer: the component that says what an object looks like, as state the drawing pass reads
// (windowed only): which mesh, which materials in which slots, whether it is shown (the
// component's enabled flag) and whether it casts and receives shadows. Headless, nothing reads it
// but the game, so the game runs the same without a window.
//
// Material slots hold shared handles (see material.h): set_material(1, skin_copy) puts a material
// into slot 1 of this renderer only, while changing a material that several renderers hold
// changes all of them.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/material.h"

namespace cv {

// How the drawing pass treats the renderer; the mesh name means something for the mesh kinds.
enum class RendererKind { Mesh, SkinnedMesh, Trail, Line, Sprite };

class Renderer : public Component {
public:
    explicit Renderer(RendererKind kind = RendererKind::Mesh, std::string mesh = {});

    RendererKind kind() const { return kind_; }
    // The mesh asset's name, resolved by the drawing pass.
    const std::string& mesh() const { return mesh_; }
    void set_mesh(std::string mesh) { mesh_ = std::move(mesh); }

    // The material list, one entry per sub-mesh; entries may be empty.
    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    void set_materials(std::vector<std::shared_ptr<Material>> materials) {
        materials_ = std::move(materials);
    }
    std::size_t material_count() const { return materials_.size(); }
    // Empty when the slot does not exist.
    std::shared_ptr<Material> material(std::size_t slot) const;
    // A slot past the end is an authoring fault: an error line, and the list stays as it was.
    void set_material(std::size_t slot, std::shared_ptr<Material> material);
    // Slot 0, or empty.
    std::shared_ptr<Material> shared_material() const { return material(0); }
    // Slot 0; a renderer without slots gets one.
    void set_shared_material(std::shared_ptr<Material> material);

    bool cast_shadows() const { return cast_shadows_; }
    void set_cast_shadows(bool on) { cast_shadows_ = on; }
    bool receive_shadows() const { return receive_shadows_; }
    void set_receive_shadows(bool on) { receive_shadows_ = on; }

private:
    RendererKind kind_;
    std::string mesh_;
    std::vector<std::shared_ptr<Material>> materials_;
    bool cast_shadows_ = true;
    bool receive_shadows_ = true;
};

}  // namespace cv
