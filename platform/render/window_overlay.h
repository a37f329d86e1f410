#pragma once
// The window's own flat overlays, drawn over the scene and the UI: the simulated ad network's
// placeholder (ad_placeholder.h). Plain coloured quads in screen pixels.
//
// The layout part (OverlayQuads) is plain data, built and tested without GL; OverlayRenderer
// uploads and draws it in one draw call.
#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/result.h"
#include "platform/render/draw_stats.h"
#include "platform/render/gl_program.h"

namespace cv::render {

struct OverlayQuad {
    // Corners in order around the quad, screen pixels (origin top-left, y down).
    glm::vec2 corners[4];
    glm::vec4 color{1.0f};  // straight alpha
};

struct PixelRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    [[nodiscard]] bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
    [[nodiscard]] glm::vec2 size() const { return max - min; }
    [[nodiscard]] glm::vec2 centre() const { return (min + max) * 0.5f; }
};

// The list a frame's overlays are appended to; cleared and refilled each frame, so a warm list
// allocates nothing.
class OverlayQuads {
public:
    void clear() { quads_.clear(); }
    void rect(const PixelRect& r, glm::vec4 color);
    // A bar of `thickness` pixels from a to b (the close button's cross).
    void bar(glm::vec2 a, glm::vec2 b, float thickness, glm::vec4 color);
    // A seven-segment digit (0-9) filling `box`; other values draw nothing.
    void digit(int value, const PixelRect& box, glm::vec4 color);
    // A whole number right-aligned in `box`, digit boxes of the box's height by 0.6 of it.
    void number(int value, const PixelRect& box, glm::vec4 color);

    [[nodiscard]] const std::vector<OverlayQuad>& quads() const { return quads_; }
    [[nodiscard]] bool empty() const { return quads_.empty(); }

private:
    std::vector<OverlayQuad> quads_;
};

class OverlayRenderer {
public:
    OverlayRenderer() = default;
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    // Needs a current GL context, here and for destruction. A failure says why (a shader that
    // does not compile).
    [[nodiscard]] cv::Status init();
    // Blends the quads over what is drawn, on framebuffer 0 of width x height. The vertex buffer
    // grows to the largest list seen and is reused.
    DrawStats draw(const OverlayQuads& quads, int width, int height);

private:
    GlProgram program_;
    GLint screen_uniform_ = -1;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ibo_ = 0;
    std::size_t capacity_quads_ = 0;
    std::vector<float> vertices_;
};

}  // namespace cv::render
