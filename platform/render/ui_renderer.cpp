/*
 * Draws the UI in one pass: a builder turns the scene into a CPU-side list of vertices, indices
 * and clipped commands, which is copied into two GL buffers and drawn command by command from one
 * atlas texture. init() assembles atlas, shader, texture and buffers in a local Impl and hands it
 * to impl_ as its last step, so the other methods see either nothing or a complete renderer.
 * draw() reuses the same list and buffers from frame to frame, and the buffers grow but do not
 * shrink.
 */
#include "platform/render/ui_renderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "platform/render/gl_program.h"
#include "platform/render/ui_atlas.h"
#include "platform/render/ui_builder.h"
#include "platform/render/ui_draw_list.h"

namespace cv::render {

namespace {

// The attribute locations must match the glVertexAttribPointer calls in init(). On a screen 800
// wide, x = 0 maps to -1 and x = 800 to 1; y is flipped, so y = 0 maps to 1, the top of clip
// space.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_glyph;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out float v_glyph;
void main() {
    // Pixels, origin top-left, y down, to clip space.
    vec2 ndc = vec2(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
    v_glyph = a_glyph;
}
)";

// The atlas is premultiplied; the vertex colour is straight and premultiplied here. Glyphs keep a
// distance in alpha: the edge is at one half, softened over about a screen pixel; an outline quad
// (glyph 1 + r) moves the edge out by r of the field's reach.
constexpr const char* kFragmentShader = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_glyph;
uniform sampler2D u_atlas;
out vec4 frag_color;
void main() {
    vec4 texel = texture(u_atlas, v_uv);
    vec4 tint = vec4(v_color.rgb * v_color.a, v_color.a);
    if (v_glyph > 0.5) {
        float d = texel.a;
        float edge = 0.5 * (2.0 - v_glyph);
        float w = max(fwidth(d) * 0.7, 1.0 / 255.0);
        frag_color = tint * smoothstep(edge - w, edge + w, d);
    } else {
        frag_color = texel * tint;
    }
}
)";

// Mip levels beyond this would mix pieces across the atlas padding.
constexpr GLint MAX_MIP_LEVEL = 2;

}  // namespace

// The builder is made from the atlas, so it is optional until the atlas has been built. It is
// declared after the atlas and therefore destroyed before it.
struct UiRenderer::Impl {
    UiAtlas atlas;
    std::optional<UiBuilder> builder;
    UiDrawList list;
    GlProgram program;
    // GL ignores a uniform set at location -1.
    GLint screen_uniform = -1;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLuint texture = 0;
    std::size_t vertex_capacity = 0;  // bytes
    std::size_t index_capacity = 0;

    // Also runs when init() fails halfway and drops its local Impl; a name still 0 was not
    // generated and is skipped.
    ~Impl() {
        if (texture) glDeleteTextures(1, &texture);
        if (ebo) glDeleteBuffers(1, &ebo);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }

    // Grows a buffer to at least `bytes` (with headroom, so a slowly growing UI does not
    // reallocate every frame), then writes the data.
    static void upload(GLenum target, std::size_t& capacity, const void* data, std::size_t bytes) {
        // The buffer must already be bound to target. From capacity 0, 1000 bytes allocate 1500; a
        // later 1400 fits, while 1600 reallocates to 2400. Reallocation discards the old contents,
        // which is fine because the data is rewritten from offset 0.
        if (bytes > capacity) {
            capacity = bytes + bytes / 2;
            glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
};

// Constructor and destructor are defaulted here, where Impl is complete; unique_ptr cannot delete
// a type that is merely forward declared.
UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;

cv::Status UiRenderer::init() {
    auto impl = std::make_unique<Impl>();
    std::string error;
    if (!impl->atlas.build(UiAtlasOptions{}, &error)) return cv::Error{std::move(error)};
    if (!impl->program.build(kVertexShader, kFragmentShader, &error, "ui"))
        return cv::Error{std::move(error)};
    impl->screen_uniform = impl->program.uniform("u_screen");
    impl->program.use();
    // Sets the sampler to texture unit 0, the unit draw() binds the atlas to. glUniform acts on
    // the program in use, hence use() just before.
    glUniform1i(impl->program.uniform("u_atlas"), 0);
    glUseProgram(0);

    const AtlasImage& image = impl->atlas.image();
    glGenTextures(1, &impl->texture);
    glBindTexture(GL_TEXTURE_2D, impl->texture);
    // Pixel store state is global, so it is set explicitly. RGBA rows are a multiple of 4 bytes at
    // any width, so alignment 4 expects no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    // Set before glGenerateMipmap, which then stops at this level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, MAX_MIP_LEVEL);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenVertexArrays(1, &impl->vao);
    glGenBuffers(1, &impl->vbo);
    glGenBuffers(1, &impl->ebo);
    // The vertex array records the element buffer binding and the attribute layout, so draw() can
    // restore both by binding it.
    glBindVertexArray(impl->vao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impl->ebo);
    constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Four bytes normalised to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, glyph)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    const GLenum gl_error = glGetError();
    if (gl_error != GL_NO_ERROR)
        return cv::Error{"GL error " + std::to_string(gl_error) + " while setting up the UI pass"};
    impl->builder.emplace(impl->atlas);
    // From here ready() is true. Any earlier return leaves impl_ as it was.
    impl_ = std::move(impl);
    return {};
}

bool UiRenderer::ready() const {
    return impl_ != nullptr;
}

const UiAtlas* UiRenderer::atlas() const {
    return impl_ ? &impl_->atlas : nullptr;
}

// Points at the list that draw() passes to the builder again on its next run, so copy whatever
// must outlast the frame.
const UiDrawList* UiRenderer::last_draw_list() const {
    return impl_ ? &impl_->list : nullptr;
}

DrawStats UiRenderer::draw(const cv::Scene& scene, int width, int height) {
    DrawStats stats;
    if (!impl_ || width <= 0 || height <= 0) return stats;
    Impl& r = *impl_;
    r.builder->build(scene, width, height, r.list);
    // Returns before any GL state is touched.
    if (r.list.empty()) return stats;

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The shader outputs premultiplied colour, so the source factor is one. White at alpha 0.5
    // over 0.2 gives 0.5 + 0.2 * 0.5 = 0.6.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);

    r.program.use();
    glUniform2f(r.screen_uniform, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.texture);
    // Must come before the uploads: GL_ELEMENT_ARRAY_BUFFER means the element buffer of the bound
    // vertex array.
    glBindVertexArray(r.vao);
    glBindBuffer(GL_ARRAY_BUFFER, r.vbo);
    Impl::upload(GL_ARRAY_BUFFER, r.vertex_capacity, r.list.vertices.data(),
                 r.list.vertices.size() * sizeof(UiVertex));
    Impl::upload(GL_ELEMENT_ARRAY_BUFFER, r.index_capacity, r.list.indices.data(),
                 r.list.indices.size() * sizeof(std::uint32_t));

    for (const UiDrawCommand& c : r.list.commands) {
        if (c.index_count == 0) continue;
        const auto x0 = static_cast<GLint>(c.clip.min.x);
        // Clip rectangles count y downwards and glScissor counts from the bottom. With height 720,
        // a clip from y 10 to 110 gives y0 = 610 and h = 100.
        const auto y0 = static_cast<GLint>(static_cast<float>(height) - c.clip.max.y);
        const auto w = static_cast<GLsizei>(c.clip.max.x - c.clip.min.x);
        const auto h = static_cast<GLsizei>(c.clip.max.y - c.clip.min.y);
        // An empty clip shows nothing, and a negative size would be a GL error; neither counts as
        // a draw call.
        if (w <= 0 || h <= 0) continue;
        glScissor(x0, y0, w, h);
        // The offset is in bytes: first_index 6 becomes 24.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(c.index_count), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(c.first_index) * sizeof(std::uint32_t)));
        ++stats.draw_calls;
        stats.triangles += c.index_count / 3;
    }

    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    return stats;
}

}  // namespace cv::render
