#pragma once
// The meshes a program can draw, by the names its renderers give (cv::Renderer::mesh()), as
// templates are found by name (platform/core/template.h). Content adds its builders at start-up;
// the scene renderer builds and uploads every one of them in its init(), so register first. A
// name nobody registered draws the renderer's own box ("box", meshes.h) with one warning.
//
// No GL here: content fills the library in headless programs too.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/meshes.h"

namespace cv::render {

// The name the scene renderer keeps for its fallback box; a builder added under it is not used.
inline constexpr std::string_view kFallbackMeshName = "box";

class MeshLibrary {
public:
    using Builder = std::function<MeshData()>;

    // A name added again takes the new builder.
    void add(std::string name, Builder build);
    // Null for a name nobody added.
    [[nodiscard]] const Builder* find(std::string_view name) const;
    // Every name, in order.
    [[nodiscard]] std::vector<std::string_view> names() const;
    [[nodiscard]] std::size_t size() const { return builders_.size(); }
    void clear() { builders_.clear(); }

private:
    std::map<std::string, Builder, std::less<>> builders_;
};

// The program's library, which the scene renderer draws from.
MeshLibrary& meshes();

}  // namespace cv::render
