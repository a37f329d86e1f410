/*
 * Collects flat coloured quads on the CPU and draws them with one indexed call. number() builds on
 * digit() and digit() on rect(), so the renderer sees nothing but four-corner quads, blended in
 * the order they were appended. init() has to succeed before draw() does anything. The layout of
 * six floats per vertex is shared by the shader inputs, the attribute pointers in init() and the
 * fill loop in draw(), which must change together.
 */
#include "platform/render/window_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace cv::render {

namespace {

// Segments a..g of a seven-segment digit: top, top right, bottom right, bottom, bottom left,
// top left, middle.
constexpr std::uint8_t DIGIT_SEGMENTS[10] = {
    0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
    0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111,
};

// Maps pixels to clip space and flips y: on a 540 x 960 screen (0, 0) goes to (-1, 1) and (540,
// 960) to (1, -1).
constexpr const char* VERTEX_SHADER = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec4 a_color;
uniform vec2 u_screen;
out vec4 v_color;
void main() {
    vec2 ndc = vec2(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
    v_color = a_color;
}
)";

constexpr const char* FRAGMENT_SHADER = R"(
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// Two for the position, then four for the colour.
constexpr int FLOATS_PER_VERTEX = 6;

}  // namespace

void OverlayQuads::rect(const PixelRect& r, glm::vec4 color) {
    // The corners go round the quad, not row by row: draw() splits it along the diagonal from
    // corner 0 to corner 2.
    quads_.push_back({{r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}}, color});
}

void OverlayQuads::bar(glm::vec2 a, glm::vec2 b, float thickness, glm::vec4 color) {
    const glm::vec2 along = b - a;
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    // Two equal points give no direction, and dividing by their distance would give NaN corners.
    if (length <= 0.0f) return;
    // The unit normal times half the thickness. From (0, 0) to (10, 0) at thickness 4, side is (0,
    // 2) and the bar covers y from -2 to 2.
    const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (thickness * 0.5f);
    quads_.push_back({{a + side, b + side, b - side, a - side}, color});
}

void OverlayQuads::digit(int value, const PixelRect& box, glm::vec4 color) {
    if (value < 0 || value > 9) return;
    const std::uint8_t segments = DIGIT_SEGMENTS[value];
    const glm::vec2 size = box.size();
    // A 12 x 20 box gets a stroke of 1.92 pixels; a 6 x 10 box would get 0.96 and is raised to 1
    // so that it stays visible.
    const float t = std::max(1.0f, std::min(size.x, size.y) * 0.16f);  // stroke
    const float x0 = box.min.x, x1 = box.max.x, y0 = box.min.y, y1 = box.max.y;
    const float ym = (y0 + y1) * 0.5f;
    // The upright segments run half a stroke past the middle, so they meet the middle bar without
    // a gap.
    const PixelRect parts[7] = {
        {{x0, y0}, {x1, y0 + t}},                    // a
        {{x1 - t, y0}, {x1, ym + t * 0.5f}},         // b
        {{x1 - t, ym - t * 0.5f}, {x1, y1}},         // c
        {{x0, y1 - t}, {x1, y1}},                    // d
        {{x0, ym - t * 0.5f}, {x0 + t, y1}},         // e
        {{x0, y0}, {x0 + t, ym + t * 0.5f}},         // f
        {{x0, ym - t * 0.5f}, {x1, ym + t * 0.5f}},  // g
    };
    // Bit s of the table entry switches parts[s], the lowest bit being segment a. For 1 the entry
    // is 0b0000110, which draws b and c.
    for (int s = 0; s < 7; ++s) {
        if (segments & (1u << s)) rect(parts[s], color);
    }
}

void OverlayQuads::number(int value, const PixelRect& box, glm::vec4 color) {
    value = std::max(0, value);
    const float height = box.size().y;
    const float width = height * 0.6f;
    const float gap = height * 0.2f;
    float right = box.max.x;
    // Works from the last digit leftwards and draws at least one, so 0 shows as "0". In a box 40
    // wide and 20 high, digits are 12 wide and 16 apart: of 123, the 3 takes 28 to 40 and the 2
    // takes 12 to 24, then the loop stops because the 1 would start at -4.
    do {
        digit(value % 10, {{right - width, box.min.y}, {right, box.max.y}}, color);
        right -= width + gap;
        value /= 10;
    } while (value > 0 && right - width >= box.min.x);
}

// --- GL --------------------------------------------------------------------------------------------

OverlayRenderer::~OverlayRenderer() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

cv::Status OverlayRenderer::init() {
    if (std::string error; !program_.build(VERTEX_SHADER, FRAGMENT_SHADER, &error, "overlay"))
        return cv::Error{std::move(error)};
    screen_uniform_ = program_.uniform("u_screen");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, FLOATS_PER_VERTEX * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, FLOATS_PER_VERTEX * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    // The index buffer binding is stored in the vertex array, so it is made while vao_ is bound
    // and must not be undone before vao_ is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);
    return {};
}

DrawStats OverlayRenderer::draw(const OverlayQuads& quads, int width, int height) {
    const auto& list = quads.quads();
    if (list.empty() || width <= 0 || height <= 0 || !program_.valid()) return {};

    vertices_.clear();
    for (const OverlayQuad& q : list) {
        for (const glm::vec2& p : q.corners) {
            vertices_.insert(vertices_.end(), {p.x, p.y, q.color.r, q.color.g, q.color.b, q.color.a});
        }
    }
    glBindVertexArray(vao_);
    // Unlike the index buffer, this binding is not part of the vertex array, so the uploads below
    // need it made again.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (list.size() > capacity_quads_) {
        // At least doubles, so a slowly growing list seldom reallocates: 5 quads give a capacity
        // of 5, and a sixth raises it to 10. The buffers keep their names, so the attribute
        // pointers set in init() stay valid.
        capacity_quads_ = std::max(list.size(), capacity_quads_ * 2);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(capacity_quads_ * 4 * FLOATS_PER_VERTEX * sizeof(float)),
                     nullptr, GL_DYNAMIC_DRAW);
        // Two triangles per quad; the index list only depends on the capacity.
        std::vector<std::uint32_t> indices;
        indices.reserve(capacity_quads_ * 6);
        for (std::uint32_t i = 0; i < capacity_quads_; ++i) {
            const std::uint32_t b = i * 4;
            // The second quad has b = 4 and gives the triangles 4, 5, 6 and 4, 6, 7.
            indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                    vertices_.data());

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    // The y flip and the direction of a bar affect winding, so culling could drop quads.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5
    // + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(screen_uniform_, static_cast<float>(width), static_cast<float>(height));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.size() * 6), GL_UNSIGNED_INT, nullptr);
    // Depth test and culling stay off, and framebuffer 0 and the viewport stay set, so whatever
    // draws next must set its own.
    glDisable(GL_BLEND);
    glUseProgram(0);
    glBindVertexArray(0);
    return {1, static_cast<std::int64_t>(list.size() * 2)};
}

}  // namespace cv::render
