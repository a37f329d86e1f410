/*
 * Keeps a sorted map from mesh names to builder functions; a lookup hands out a pointer to the
 * stored builder and runs nothing.
 */
#include "platform/render/mesh_library.h"

#include <utility>

namespace cv::render {

void MeshLibrary::add(std::string name, Builder build) {
    builders_.insert_or_assign(std::move(name), std::move(build));
}

const MeshLibrary::Builder* MeshLibrary::find(std::string_view name) const {
    const auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
}

std::vector<std::string_view> MeshLibrary::names() const {
    std::vector<std::string_view> out;
    out.reserve(builders_.size());
    // The views point into the map's keys, so clear() leaves them dangling.
    for (const auto& [name, build] : builders_) out.push_back(name);
    return out;
}

MeshLibrary& meshes() {
    static MeshLibrary library;
    return library;
}

}  // namespace cv::render
