/*
 * Collects vertices, indices, clip commands and source spans for one frame. Each add method
 * appends vertices, then indices relative to the first new vertex, and finally extends the last
 * command, so commands cover the index list in order and without gaps. Spans are independent of
 * commands and are measured by the vertex count at their begin and end.
 */
#include "platform/render/ui_draw_list.h"

#include <algorithm>
#include <cmath>

namespace cv::render {

std::array<std::uint8_t, 4> pack_color(const glm::vec4& c) {
    std::array<std::uint8_t, 4> out{};
    for (int i = 0; i < 4; ++i) {
        // NaN is caught first because clamp would let it through. Rounding goes to the nearest
        // step, so 0.5 becomes 128.
        const float v = std::isnan(c[i]) ? 0.0f : std::clamp(c[i], 0.0f, 1.0f);
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::lround(v * 255.0f));
    }
    return out;
}

glm::vec4 unpack_color(const std::array<std::uint8_t, 4>& c) {
    return glm::vec4(c[0], c[1], c[2], c[3]) / 255.0f;
}

void UiDrawList::clear(int w, int h) {
    width = w;
    height = h;
    vertices.clear();
    indices.clear();
    commands.clear();
    spans.clear();
}

void UiDrawList::set_clip(const cv::ui::Rect& clip) {
    if (!commands.empty()) {
        UiDrawCommand& last = commands.back();
        if (last.clip.min == clip.min && last.clip.max == clip.max) return;
        // A command that has drawn nothing is given the new clip, so changes of clip in a row
        // leave no empty commands behind.
        if (last.index_count == 0) {
            last.clip = clip;
            return;
        }
    }
    UiDrawCommand command;
    command.first_index = static_cast<std::uint32_t>(indices.size());
    command.clip = clip;
    commands.push_back(command);
}

void UiDrawList::extend_command(std::uint32_t added_indices) {
    if (commands.empty()) {
        UiDrawCommand command;
        // The indices are already in the list at this point, so the first one lies that many
        // entries back.
        command.first_index = static_cast<std::uint32_t>(indices.size()) - added_indices;
        command.clip = cv::ui::Rect{{0.0f, 0.0f}, {static_cast<float>(width), static_cast<float>(height)}};
        commands.push_back(command);
    }
    commands.back().index_count += added_indices;
}

void UiDrawList::add_quad(const std::array<glm::vec2, 4>& corners, glm::vec2 uv_min, glm::vec2 uv_max,
                          const std::array<std::uint8_t, 4>& color, bool glyph, float grow) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The cap keeps the value below 2: an outline of 0.4 is stored as 1.4, and anything above 0.95
    // as 1.95.
    const float g = glyph ? 1.0f + std::clamp(grow, 0.0f, 0.95f) : 0.0f;
    vertices.push_back(UiVertex{corners[0], {uv_min.x, uv_max.y}, color, g});
    vertices.push_back(UiVertex{corners[1], {uv_max.x, uv_max.y}, color, g});
    vertices.push_back(UiVertex{corners[2], {uv_max.x, uv_min.y}, color, g});
    vertices.push_back(UiVertex{corners[3], {uv_min.x, uv_min.y}, color, g});
    for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    extend_command(6);
}

void UiDrawList::add_fan(std::span<const glm::vec2> points, std::span<const glm::vec2> uvs,
                         const std::array<std::uint8_t, 4>& color) {
    if (points.size() < 3 || uvs.size() != points.size()) return;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        vertices.push_back(UiVertex{points[i], uvs[i], color, 0.0f});
    const auto n = static_cast<std::uint32_t>(points.size());
    for (std::uint32_t i = 1; i + 1 < n; ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
    // Five points make three triangles and nine indices.
    extend_command((n - 2) * 3);
}

void UiDrawList::begin_span(const void* source) {
    spans.push_back(UiSpan{source, static_cast<std::uint32_t>(vertices.size()), 0});
}

void UiDrawList::end_span() {
    if (spans.empty()) return;
    UiSpan& s = spans.back();
    // Closes the span opened last, so spans must not be nested. One without vertices is removed,
    // which is why span_of finds only sources that drew something.
    s.vertex_count = static_cast<std::uint32_t>(vertices.size()) - s.first_vertex;
    if (s.vertex_count == 0) spans.pop_back();
}

const UiSpan* UiDrawList::span_of(const void* source) const {
    for (const UiSpan& s : spans) {
        if (s.source == source) return &s;
    }
    return nullptr;
}

}  // namespace cv::render
