#pragma once
// GPU copies of meshes: GlMesh holds a built mesh (meshes.h) for the life of the renderer;
// GlDynamicMesh holds per-frame effect geometry and grows its buffers only when a frame needs
// more than any frame before (so a warm frame uploads without allocating). Need a current GL
// context, also for destruction.
#include <epoxy/gl.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/meshes.h"

namespace cv::render {

// Vertex inputs, shared by the shaders (gl_shaders.h).
inline constexpr GLuint kAttribPosition = 0;
inline constexpr GLuint kAttribNormal = 1;  // effect vertices: uv
inline constexpr GLuint kAttribPaint = 2;   // effect vertices: colour
inline constexpr GLuint kAttribBone = 3;

class GlMesh {
public:
    GlMesh() = default;
    ~GlMesh();
    GlMesh(GlMesh&& other) noexcept;
    GlMesh& operator=(GlMesh&& other) noexcept;
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void upload(const MeshData& mesh);
    void release();

    // Binds the vertex array; then draw each sub-mesh.
    void bind() const { glBindVertexArray(vao_); }
    [[nodiscard]] std::size_t submesh_count() const { return submeshes_.size(); }
    [[nodiscard]] std::uint32_t submesh_triangles(std::size_t i) const {
        return submeshes_[i].index_count / 3;
    }
    void draw_submesh(std::size_t i) const;
    // All sub-meshes in one call.
    void draw_all() const;
    [[nodiscard]] std::uint32_t triangles() const { return index_count_ / 3; }

private:
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
    std::uint32_t index_count_ = 0;
    std::vector<SubMesh> submeshes_;
};

class GlDynamicMesh {
public:
    GlDynamicMesh() = default;
    ~GlDynamicMesh();
    GlDynamicMesh(const GlDynamicMesh&) = delete;
    GlDynamicMesh& operator=(const GlDynamicMesh&) = delete;

    void create();
    void release();
    // Replaces the contents; the buffers grow (doubling) when these do not fit.
    void update(std::span<const EffectVertex> vertices, std::span<const std::uint32_t> indices);
    void bind() const { glBindVertexArray(vao_); }
    // Indices [first, first + count) of the last update.
    void draw(std::uint32_t first, std::uint32_t count) const;

private:
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
    std::size_t vertex_capacity_ = 0;
    std::size_t index_capacity_ = 0;
};

}  // namespace cv::render
