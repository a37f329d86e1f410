/*
 * Turns trail points and net nodes into camera-facing triangles, appended to vertex and index
 * vectors that the caller owns and may share between calls. Every shape takes its sideways
 * direction from across() and offsets its indices by the vertex count found on entry, so earlier
 * contents stay valid. The net is built strand by strand through append_shaded_strand(), which the
 * single-colour strand also uses.
 */
#include "platform/render/trails.h"

#include <algorithm>
#include <cmath>

namespace cv::render {

namespace {

// A unit vector across the ribbon at p, for a ribbon running along `along`, seen from the camera.
glm::vec3 across(const glm::vec3& p, const glm::vec3& along, const glm::vec3& camera_position) {
    const glm::vec3 view = camera_position - p;
    // The cross product is perpendicular to both the ribbon and the line of sight, which turns the
    // ribbon's flat side to the camera. Its length nears zero when the two are parallel or either
    // is zero, and dividing by it would then give invalid coordinates.
    glm::vec3 side = glm::cross(along, view);
    float length = glm::length(side);
    if (length < 1e-8f) {
        // Looking straight down the ribbon: any side will do.
        side = glm::cross(along, glm::vec3(0.0f, 1.0f, 0.0f));
        length = glm::length(side);
        // The ribbon is vertical as well, or has no direction, so the cross product with Y
        // vanishes too and X is used.
        if (length < 1e-8f) return {1.0f, 0.0f, 0.0f};
    }
    return side / length;
}

}  // namespace

std::size_t append_trail_ribbon(const TrailRenderer& trail, double now, const glm::vec3& head,
                                const glm::vec4& tint, const glm::vec3& camera_position,
                                std::vector<EffectVertex>& vertices, std::vector<std::uint32_t>& indices) {
    const auto& points = trail.points();
    const float lifetime = trail.time();
    // The lifetime check also protects the division in age_at.
    if (points.empty() || lifetime <= 0.0f) return 0;
    // The points, then the head when it has moved on from the newest one.
    const bool with_head = glm::distance(points.back().position, head) > 1e-4f;
    const std::size_t count = points.size() + (with_head ? 1 : 0);
    if (count < 2) return 0;
    const auto position_at = [&](std::size_t i) { return i < points.size() ? points[i].position : head; };
    const auto age_at = [&](std::size_t i) {
        // The index one past the stored points stands for the head, which has age 0.
        if (i >= points.size()) return 0.0f;
        return std::clamp(static_cast<float>((now - points[i].time) / static_cast<double>(lifetime)), 0.0f,
                          1.0f);
    };
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 p = position_at(i);
        // The direction at a point runs from its previous to its next neighbour, which smooths the
        // bends. The two ends use themselves as the missing neighbour and so follow their single
        // segment.
        const glm::vec3 prev = position_at(i == 0 ? 0 : i - 1);
        const glm::vec3 next = position_at(std::min(i + 1, count - 1));
        glm::vec3 along = next - prev;
        if (glm::length(along) < 1e-8f) along = glm::vec3(0.0f, 0.0f, 1.0f);
        const float age = age_at(i);
        // Age blends the widths linearly: with a lifetime of 0.5 s, a point 0.2 s old has age 0.4,
        // so a trail going from 0.2 to 0 is 0.12 wide there.
        const float width = trail.start_width() + (trail.end_width() - trail.start_width()) * age;
        const glm::vec3 side = across(p, along, camera_position) * (width * 0.5f);
        const glm::vec4 color = trail.color().evaluate(age) * tint;
        vertices.push_back({p - side, {age, -1.0f}, color});
        vertices.push_back({p + side, {age, 1.0f}, color});
    }
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        // Each point owns two vertices, so segment i joins pairs i and i + 1. With base 10 and i =
        // 1, a is 12 and the triangles are 12, 13, 15 and 12, 15, 14.
        const std::uint32_t a = base + 2 * i;
        indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    return (count - 1) * 2;
}

void append_strand(const glm::vec3& a, const glm::vec3& b, float width, float min_width_per_metre,
                   const glm::vec4& color, const glm::vec3& camera_position,
                   std::vector<EffectVertex>& vertices, std::vector<std::uint32_t>& indices) {
    append_shaded_strand(a, b, width, min_width_per_metre, color, color, camera_position, vertices, indices);
}

void append_shaded_strand(const glm::vec3& a, const glm::vec3& b, float width, float min_width_per_metre,
                          const glm::vec4& color_a, const glm::vec4& color_b,
                          const glm::vec3& camera_position, std::vector<EffectVertex>& vertices,
                          std::vector<std::uint32_t>& indices) {
    const glm::vec3 along = b - a;
    // Such a short strand has no usable direction, so nothing is appended.
    if (glm::length(along) < 1e-6f) return;
    const glm::vec3 mid = (a + b) * 0.5f;
    // The distance is taken once, at the middle, so both ends get the same width. A strand 0.01
    // wide with a minimum of 0.002 per metre becomes 0.02 wide at 10 m.
    const float w = std::max(width, min_width_per_metre * glm::distance(mid, camera_position));
    const glm::vec3 side = across(mid, along, camera_position) * (w * 0.5f);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The corners go round the quad (a-, a+, b+, b-), unlike the ribbon's side-by-side pairs, and
    // the indices below depend on that order.
    vertices.push_back({a - side, {0.0f, -1.0f}, color_a});
    vertices.push_back({a + side, {0.0f, 1.0f}, color_a});
    vertices.push_back({b + side, {1.0f, 1.0f}, color_b});
    vertices.push_back({b - side, {1.0f, -1.0f}, color_b});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::size_t append_net_strands(std::span<const glm::vec3> nodes, int segments, int rings, float width,
                               float min_width_per_metre, const glm::vec4& color,
                               const glm::vec3& camera_position, std::vector<EffectVertex>& vertices,
                               std::vector<std::uint32_t>& indices) {
    // With two segments, the neighbours on either side would be the same node; with one ring there
    // is no next ring to join.
    if (segments < 3 || rings < 2) return 0;
    if (nodes.size() != static_cast<std::size_t>(segments) * static_cast<std::size_t>(rings)) return 0;
    const auto index = [&](int ring, int segment) {
        // The ring closes on itself. The remainder of a negative number is negative in C++, hence
        // the second step: with 12 segments, -1 gives 11 and 12 gives 0.
        return static_cast<std::size_t>(ring * segments + ((segment % segments) + segments) % segments);
    };
    const auto at = [&](int ring, int segment) { return nodes[index(ring, segment)]; };
    // Each node's colour: the strands on the camera's side of the tube in full, the far side
    // darker, so that a ball inside reads between them and the cloth's bulge shows.
    const auto shaded = [&](int ring, int segment) {
        glm::vec3 centre(0.0f);
        for (int s = 0; s < segments; ++s) centre += at(ring, s);
        centre /= static_cast<float>(segments);
        const glm::vec3 out = at(ring, segment) - centre;
        const glm::vec3 to_camera = camera_position - centre;
        const float lengths = glm::length(out) * glm::length(to_camera);
        // This is the cosine between the node's outward direction and the camera's, both from the
        // ring's mean position. If either has no length, the node counts as facing the camera.
        const float facing = lengths > 1e-8f ? glm::dot(out, to_camera) / lengths : 1.0f;
        // Maps the cosine from -1..1 to kNetFarShade..1: with 0.55, a node side-on to the camera
        // (0) gets 0.775. Alpha is left alone.
        const float shade = kNetFarShade + (1.0f - kNetFarShade) * (0.5f + 0.5f * facing);
        return glm::vec4(glm::vec3(color) * shade, color.a);
    };
    std::size_t strands = 0;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const glm::vec4 here = shaded(r, s);
            // Joining s to s + 1 and s - 1 crosses the strands into diamonds. The last ring has
            // none below, so it is closed along its edge: 12 segments and 8 rings give 7 * 12 * 2
            // + 12 = 180 strands.
            if (r + 1 < rings) {
                append_shaded_strand(at(r, s), at(r + 1, s + 1), width, min_width_per_metre, here,
                                     shaded(r + 1, s + 1), camera_position, vertices, indices);
                append_shaded_strand(at(r, s), at(r + 1, s - 1), width, min_width_per_metre, here,
                                     shaded(r + 1, s - 1), camera_position, vertices, indices);
                strands += 2;
            } else {
                append_shaded_strand(at(r, s), at(r, s + 1), width, min_width_per_metre, here,
                                     shaded(r, s + 1), camera_position, vertices, indices);
                ++strands;
            }
        }
    }
    return strands;
}

}  // namespace cv::render
