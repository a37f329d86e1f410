#pragma once
// Geometry checks shared by the mesh tests: closedness, winding against normals, volume.
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <utility>
#include <vector>

#include "platform/render/meshes.h"

namespace render_test {

struct Surface {
    int open_edges = 0;       // directed edges without their reverse
    int repeated_edges = 0;   // directed edges used twice: neighbours wound against each other
    int degenerate = 0;       // triangles with two corners welded together
    int against_normals = 0;  // triangles whose winding faces away from their vertex normals
    double volume = 0.0;      // signed, m³: positive when the winding faces outwards
    int triangles = 0;
};

// Over the triangles of [first, first + count) of the mesh's indices (all when count is 0);
// corners closer than `weld` metres count as one.
inline Surface inspect(const cv::render::MeshData& mesh, std::uint32_t first = 0, std::uint32_t count = 0,
                       float weld = 1e-5f) {
    if (count == 0) count = static_cast<std::uint32_t>(mesh.indices.size()) - first;
    // Weld positions (quadratic, fine for a few thousand vertices). Skinned vertices are in their
    // bone's space, so only corners of the same bone can be one.
    std::vector<int> id(mesh.vertices.size(), -1);
    std::vector<glm::vec3> unique;
    std::vector<float> bones;
    const auto weld_id = [&](std::uint32_t v) {
        if (id[v] >= 0) return id[v];
        const glm::vec3 p = mesh.vertices[v].position;
        for (std::size_t u = 0; u < unique.size(); ++u) {
            if (bones[u] == mesh.vertices[v].bone && glm::distance(unique[u], p) < weld)
                return id[v] = static_cast<int>(u);
        }
        unique.push_back(p);
        bones.push_back(mesh.vertices[v].bone);
        return id[v] = static_cast<int>(unique.size() - 1);
    };
    Surface s;
    std::map<std::pair<int, int>, int> edges;
    const auto end = static_cast<std::uint32_t>(std::min<std::size_t>(first + count, mesh.indices.size()));
    for (std::uint32_t i = first; i + 3 <= end; i += 3) {
        const std::uint32_t corner[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
        const int w[3] = {weld_id(corner[0]), weld_id(corner[1]), weld_id(corner[2])};
        ++s.triangles;
        if (w[0] == w[1] || w[1] == w[2] || w[0] == w[2]) {
            ++s.degenerate;
            continue;
        }
        for (int k = 0; k < 3; ++k) ++edges[{w[k], w[(k + 1) % 3]}];
        const glm::vec3 a = mesh.vertices[corner[0]].position;
        const glm::vec3 b = mesh.vertices[corner[1]].position;
        const glm::vec3 c = mesh.vertices[corner[2]].position;
        const glm::vec3 face = glm::cross(b - a, c - a);
        const glm::vec3 normals = mesh.vertices[corner[0]].normal + mesh.vertices[corner[1]].normal +
                                  mesh.vertices[corner[2]].normal;
        if (glm::dot(face, normals) <= 0.0f) ++s.against_normals;
        s.volume += static_cast<double>(glm::dot(a, glm::cross(b, c))) / 6.0;
    }
    for (const auto& [edge, uses] : edges) {
        if (uses > 1) s.repeated_edges += uses - 1;
        if (edges.find({edge.second, edge.first}) == edges.end()) ++s.open_edges;
    }
    return s;
}

inline Surface inspect_part(const cv::render::MeshData& mesh, const char* part) {
    const cv::render::MeshPart* p = mesh.part(part);
    if (!p) return Surface{.open_edges = -1};
    return inspect(mesh, p->first_index, p->index_count);
}

// Every vertex index used by a part, once.
inline std::vector<std::uint32_t> part_vertices(const cv::render::MeshData& mesh, const char* part) {
    std::vector<std::uint32_t> out;
    const cv::render::MeshPart* p = mesh.part(part);
    if (!p) return out;
    std::vector<bool> seen(mesh.vertices.size(), false);
    for (std::uint32_t i = p->first_index; i < p->first_index + p->index_count; ++i) {
        const std::uint32_t v = mesh.indices[i];
        if (!seen[v]) {
            seen[v] = true;
            out.push_back(v);
        }
    }
    return out;
}

}  // namespace render_test
