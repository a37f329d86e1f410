/*
 * Owns the vertex array, vertex buffer and index buffer behind each mesh and issues indexed
 * triangle draws from them. A static mesh is filled in one upload(); a dynamic one needs create()
 * once, then update() whenever its contents change. The vertex array remembers the attribute
 * layout and the index buffer, so the draw calls rely on the caller having bound the mesh first.
 * Effect vertices reuse the normal and paint slots for other data.
 */
#include "platform/render/gl_mesh.h"

#include <cstddef>
#include <utility>

namespace cv::render {

namespace {

// With a buffer bound, GL takes the pointer argument as a byte offset into that buffer; this makes
// the cast it needs.
const void* offset_of(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GlMesh::~GlMesh() {
    release();
}

// Zeroing the source's names leaves it owning nothing, so its destructor cannot delete the objects
// that moved here.
GlMesh::GlMesh(GlMesh&& other) noexcept
    : vao_(std::exchange(other.vao_, 0)),
      vbo_(std::exchange(other.vbo_, 0)),
      ibo_(std::exchange(other.ibo_, 0)),
      index_count_(std::exchange(other.index_count_, 0)),
      submeshes_(std::move(other.submeshes_)) {}

GlMesh& GlMesh::operator=(GlMesh&& other) noexcept {
    if (this != &other) {
        // The objects held so far must go before their names are overwritten, or they would leak.
        release();
        vao_ = std::exchange(other.vao_, 0);
        vbo_ = std::exchange(other.vbo_, 0);
        ibo_ = std::exchange(other.ibo_, 0);
        index_count_ = std::exchange(other.index_count_, 0);
        submeshes_ = std::move(other.submeshes_);
    }
    return *this;
}

// Safe to repeat, since the names are zeroed. A mesh that was never filled, or was moved from,
// makes no GL call here.
void GlMesh::release() {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (ibo_ != 0) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
    index_count_ = 0;
    submeshes_.clear();
}

// Replaces whatever the mesh held with new GL objects. The vertices and indices are copied to the
// GPU, so the mesh data need not outlive the call, and the vertex array binding is left at 0.
void GlMesh::upload(const MeshData& mesh) {
    release();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so this must come while vao_ is
    // bound; bind() then restores it for drawing.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(kAttribPosition);
    // Records the buffer now bound to GL_ARRAY_BUFFER along with the layout, so vbo_ has to be
    // bound before these calls.
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          offset_of(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kAttribNormal);
    glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          offset_of(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kAttribPaint);
    glVertexAttribPointer(kAttribPaint, 4, GL_FLOAT, GL_FALSE, stride,
                          offset_of(offsetof(MeshVertex, paint)));
    glEnableVertexAttribArray(kAttribBone);
    // The bone index travels as a float, so the shader's input must be a float as well.
    glVertexAttribPointer(kAttribBone, 1, GL_FLOAT, GL_FALSE, stride, offset_of(offsetof(MeshVertex, bone)));
    // Unbinding keeps a later index buffer binding elsewhere from changing this vertex array.
    glBindVertexArray(0);
    index_count_ = static_cast<std::uint32_t>(mesh.indices.size());
    submeshes_ = mesh.submeshes;
    // A mesh without sub-meshes becomes a single one over all indices, so callers that loop over
    // sub-meshes still draw it.
    if (submeshes_.empty()) submeshes_.push_back({0, index_count_});
}

// Needs bind() first and i below submesh_count(). The first index becomes a byte offset: index 300
// starts at byte 1200.
void GlMesh::draw_submesh(std::size_t i) const {
    const SubMesh& s = submeshes_[i];
    if (s.index_count == 0) return;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.index_count), GL_UNSIGNED_INT,
                   offset_of(s.first_index * sizeof(std::uint32_t)));
}

void GlMesh::draw_all() const {
    if (index_count_ == 0) return;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(index_count_), GL_UNSIGNED_INT, nullptr);
}

GlDynamicMesh::~GlDynamicMesh() {
    release();
}

void GlDynamicMesh::release() {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (ibo_ != 0) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
    // Zero capacities make the next non-empty update() allocate storage for the new buffers.
    vertex_capacity_ = index_capacity_ = 0;
}

// Sets up the names and the layout but no storage. The attributes refer to the buffer by name, so
// they stay valid when update() reallocates it.
void GlDynamicMesh::create() {
    release();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(EffectVertex));
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          offset_of(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(kAttribNormal);
    glVertexAttribPointer(kAttribNormal, 2, GL_FLOAT, GL_FALSE, stride,
                          offset_of(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(kAttribPaint);
    glVertexAttribPointer(kAttribPaint, 4, GL_FLOAT, GL_FALSE, stride,
                          offset_of(offsetof(EffectVertex, color)));
    glBindVertexArray(0);
}

// Requires create() beforehand. Leaves the vertex array bound, and the data is copied before
// returning.
void GlDynamicMesh::update(std::span<const EffectVertex> vertices, std::span<const std::uint32_t> indices) {
    // Binding the vertex array also brings back ibo_ as the index buffer; GL_ARRAY_BUFFER is not
    // part of it and is bound separately.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (vertices.size() > vertex_capacity_) {
        // Takes the larger of the need and twice the old capacity: from 100, a need of 120 gives
        // 200 and a need of 500 gives 500. Storage never shrinks here.
        vertex_capacity_ = std::max<std::size_t>(vertices.size(), vertex_capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_capacity_ * sizeof(EffectVertex)),
                     nullptr, GL_DYNAMIC_DRAW);
    }
    if (!vertices.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data());
    }
    if (indices.size() > index_capacity_) {
        index_capacity_ = std::max<std::size_t>(indices.size(), index_capacity_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(index_capacity_ * sizeof(std::uint32_t)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (!indices.empty()) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices.size_bytes()),
                        indices.data());
    }
}

// Needs bind() first; the range must lie within the indices last uploaded.
void GlDynamicMesh::draw(std::uint32_t first, std::uint32_t count) const {
    if (count == 0) return;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   offset_of(first * sizeof(std::uint32_t)));
}

}  // namespace cv::render
