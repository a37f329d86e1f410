#pragma once
// UiDrawList: one frame of user interface as triangles, ready for one upload.
//
// Positions are screen pixels, origin at the top-left corner, y down (the pointer's convention).
// Colours are straight-alpha RGBA8; the atlas is premultiplied and the shader premultiplies the
// vertex colour. `glyph` is 0 for everything but glyphs (the atlas texel is the colour) and 1 + r for
// distance-field glyph quads (the atlas alpha is a distance): r = 0 draws the glyph, r in (0, 1)
// draws it grown by that share of the field's reach (an outline under the glyph).
//
// Commands are runs of indices drawn with one scissor rectangle; a new clip starts a new command,
// the same clip carries on the last one. Spans say which vertices a graphic produced (tests and
// tools look things up by them). Clearing keeps the capacity, so a warm list allocates nothing.
#include <array>
#include <cstdint>
#include <glm/common.hpp>  // rect.h uses glm::min and glm::max
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "platform/ui/rect.h"

namespace cv::render {

struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    std::array<std::uint8_t, 4> color{};
    float glyph = 0.0f;
};

struct UiDrawCommand {
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    cv::ui::Rect clip;  // pixels, min top-left
};

struct UiSpan {
    const void* source = nullptr;  // the Graphic (image or text) that made the vertices
    std::uint32_t first_vertex = 0;
    std::uint32_t vertex_count = 0;
};

[[nodiscard]] std::array<std::uint8_t, 4> pack_color(const glm::vec4& c);
[[nodiscard]] glm::vec4 unpack_color(const std::array<std::uint8_t, 4>& c);

struct UiDrawList {
    int width = 0;
    int height = 0;
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    std::vector<UiSpan> spans;

    void clear(int w, int h);
    // Later triangles draw clipped to `clip` (pixels).
    void set_clip(const cv::ui::Rect& clip);

    // A quad by its corners in pixels: bottom-left, bottom-right, top-right, top-left as seen on
    // the screen. uv_min is the texture's top-left corner, uv_max its bottom-right.
    void add_quad(const std::array<glm::vec2, 4>& corners, glm::vec2 uv_min, glm::vec2 uv_max,
                  const std::array<std::uint8_t, 4>& color, bool glyph, float grow = 0.0f);
    // A fan around points[0]; the outline must be star-shaped from it (each point seen from it).
    void add_fan(std::span<const glm::vec2> points, std::span<const glm::vec2> uvs,
                 const std::array<std::uint8_t, 4>& color);

    void begin_span(const void* source);
    void end_span();
    // The span of a source, or null when it drew nothing.
    [[nodiscard]] const UiSpan* span_of(const void* source) const;

    [[nodiscard]] std::int64_t triangle_count() const {
        return static_cast<std::int64_t>(indices.size() / 3);
    }
    [[nodiscard]] bool empty() const { return indices.empty(); }

private:
    void extend_command(std::uint32_t added_indices);
};

}  // namespace cv::render
