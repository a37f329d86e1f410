#include "platform/render/meshes.h"

#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>
#include <utility>

#include "platform/render/meshes_figure.h"

namespace cv::render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTau = 2.0f * kPi;

glm::vec3 ring_point(float radius, float angle, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

}  // namespace

const MeshPart* MeshData::part(std::string_view name) const {
    for (const MeshPart& p : parts) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// ---- MeshBuilder ----

MeshBuilder::MeshBuilder(MeshData& out)
    : out_(&out), submesh_start_(static_cast<std::uint32_t>(out.indices.size())) {}

void MeshBuilder::next_submesh() {
    const auto end = static_cast<std::uint32_t>(out_->indices.size());
    out_->submeshes.push_back({submesh_start_, end - submesh_start_});
    submesh_start_ = end;
}

void MeshBuilder::begin_part(std::string name) {
    part_name_ = std::move(name);
    part_start_ = static_cast<std::uint32_t>(out_->indices.size());
    in_part_ = true;
}

void MeshBuilder::end_part() {
    if (!in_part_) return;
    const auto end = static_cast<std::uint32_t>(out_->indices.size());
    out_->parts.push_back({part_name_, part_start_, end - part_start_});
    in_part_ = false;
}

void MeshBuilder::finish() {
    end_part();
    const auto end = static_cast<std::uint32_t>(out_->indices.size());
    if (end > submesh_start_ || out_->submeshes.empty()) {
        out_->submeshes.push_back({submesh_start_, end - submesh_start_});
    }
    submesh_start_ = end;
}

void MeshBuilder::set_transform(const glm::mat4& transform) {
    transform_ = transform;
    normal_transform_ = glm::transpose(glm::inverse(glm::mat3(transform)));
}

std::uint32_t MeshBuilder::vertex(const glm::vec3& position, const glm::vec3& normal) {
    MeshVertex v;
    v.position = glm::vec3(transform_ * glm::vec4(position, 1.0f));
    const glm::vec3 n = normal_transform_ * normal;
    const float length = glm::length(n);
    v.normal = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    v.paint = paint_;
    v.bone = bone_;
    out_->vertices.push_back(v);
    return static_cast<std::uint32_t>(out_->vertices.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    out_->indices.push_back(a);
    out_->indices.push_back(b);
    out_->indices.push_back(c);
}

void MeshBuilder::flat_triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    const glm::vec3 normal = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    const std::uint32_t ia = vertex(a, normal);
    const std::uint32_t ib = vertex(b, normal);
    const std::uint32_t ic = vertex(c, normal);
    triangle(ia, ib, ic);
}

void MeshBuilder::flat_quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    // The normal of the whole quad, so that both halves shade alike.
    const glm::vec3 n = glm::cross(c - a, d - b);
    const float length = glm::length(n);
    const glm::vec3 normal = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    const std::uint32_t ia = vertex(a, normal);
    const std::uint32_t ib = vertex(b, normal);
    const std::uint32_t ic = vertex(c, normal);
    const std::uint32_t id = vertex(d, normal);
    triangle(ia, ib, ic);
    triangle(ia, ic, id);
}

void MeshBuilder::box(const glm::vec3& centre, const glm::vec3& size) {
    tapered_box(centre - glm::vec3(0.0f, size.y * 0.5f, 0.0f), {size.x, size.z}, {size.x, size.z}, size.y);
}

void MeshBuilder::tapered_box(const glm::vec3& base_in, glm::vec2 bottom, glm::vec2 top, float height) {
    glm::vec3 base = base_in;
    if (height < 0.0f) {
        base.y += height;
        std::swap(bottom, top);
        height = -height;
    }
    const glm::vec3 b[4] = {base + glm::vec3(-bottom.x, 0.0f, -bottom.y) * 0.5f,
                            base + glm::vec3(bottom.x, 0.0f, -bottom.y) * 0.5f,
                            base + glm::vec3(bottom.x, 0.0f, bottom.y) * 0.5f,
                            base + glm::vec3(-bottom.x, 0.0f, bottom.y) * 0.5f};
    const glm::vec3 up{0.0f, height, 0.0f};
    const glm::vec3 t[4] = {
        base + up + glm::vec3(-top.x, 0.0f, -top.y) * 0.5f, base + up + glm::vec3(top.x, 0.0f, -top.y) * 0.5f,
        base + up + glm::vec3(top.x, 0.0f, top.y) * 0.5f, base + up + glm::vec3(-top.x, 0.0f, top.y) * 0.5f};
    flat_quad(b[0], b[1], b[2], b[3]);  // bottom, -y
    flat_quad(t[0], t[3], t[2], t[1]);  // top, +y
    flat_quad(b[3], b[2], t[2], t[3]);  // +z
    flat_quad(b[1], b[0], t[0], t[1]);  // -z
    flat_quad(b[2], b[1], t[1], t[2]);  // +x
    flat_quad(b[0], b[3], t[3], t[0]);  // -x
}

void MeshBuilder::cylinder(const glm::vec3& base, float radius_bottom, float radius_top, float height,
                           int sides, bool smooth) {
    sides = std::max(sides, 3);
    const glm::vec3 top_centre = base + glm::vec3(0.0f, height, 0.0f);
    const float slope = radius_bottom - radius_top;
    for (int i = 0; i < sides; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(sides);
        const glm::vec3 b0 = base + ring_point(radius_bottom, a0, 0.0f);
        const glm::vec3 b1 = base + ring_point(radius_bottom, a1, 0.0f);
        const glm::vec3 t0 = top_centre + ring_point(radius_top, a0, 0.0f);
        const glm::vec3 t1 = top_centre + ring_point(radius_top, a1, 0.0f);
        if (smooth) {
            const auto normal_at = [&](float a) {
                return glm::normalize(glm::vec3(std::cos(a) * height, slope, std::sin(a) * height));
            };
            const std::uint32_t i0 = vertex(b1, normal_at(a1));
            const std::uint32_t i1 = vertex(b0, normal_at(a0));
            const std::uint32_t i2 = vertex(t0, normal_at(a0));
            const std::uint32_t i3 = vertex(t1, normal_at(a1));
            triangle(i0, i1, i2);
            triangle(i0, i2, i3);
        } else {
            flat_quad(b1, b0, t0, t1);
        }
        flat_triangle(base, b0, b1);
        flat_triangle(top_centre, t1, t0);
    }
}

void MeshBuilder::sphere(const glm::vec3& centre, float radius, int slices, int stacks, bool smooth) {
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    const auto point = [&](int i, int j) {
        const float phi = kPi * static_cast<float>(j) / static_cast<float>(stacks);
        const float theta = kTau * static_cast<float>(i % slices) / static_cast<float>(slices);
        if (j == 0) return glm::vec3(0.0f, 1.0f, 0.0f);
        if (j == stacks) return glm::vec3(0.0f, -1.0f, 0.0f);
        return glm::vec3(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
    };
    if (smooth) {
        // One vertex per grid point; the seam column repeats its positions.
        const auto first = static_cast<std::uint32_t>(out_->vertices.size());
        for (int j = 0; j <= stacks; ++j) {
            for (int i = 0; i <= slices; ++i) {
                const glm::vec3 d = point(i, j);
                vertex(centre + d * radius, d);
            }
        }
        const auto at = [&](int i, int j) {
            return first + static_cast<std::uint32_t>(j * (slices + 1) + i);
        };
        for (int j = 0; j < stacks; ++j) {
            for (int i = 0; i < slices; ++i) {
                if (j == 0) {
                    triangle(at(i, 0), at(i + 1, 1), at(i, 1));
                } else if (j == stacks - 1) {
                    triangle(at(i, j), at(i + 1, j), at(i, j + 1));
                } else {
                    triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
                    triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
                }
            }
        }
        return;
    }
    for (int j = 0; j < stacks; ++j) {
        for (int i = 0; i < slices; ++i) {
            const glm::vec3 a = centre + point(i, j) * radius;
            const glm::vec3 b = centre + point(i + 1, j) * radius;
            const glm::vec3 c = centre + point(i + 1, j + 1) * radius;
            const glm::vec3 d = centre + point(i, j + 1) * radius;
            if (j == 0) {
                flat_triangle(a, c, d);
            } else if (j == stacks - 1) {
                flat_triangle(a, b, d);
            } else {
                flat_quad(a, b, c, d);
            }
        }
    }
}

namespace {

// Adds the two triangles of a grid cell, wound so that they face the way the vertex normals do.
void oriented_cell(MeshData& out, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    const auto& v = out.vertices;
    const glm::vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    const glm::vec3 normals = v[a].normal + v[b].normal + v[c].normal + v[d].normal;
    if (glm::dot(face, normals) >= 0.0f) {
        out.indices.insert(out.indices.end(), {a, b, c, a, c, d});
    } else {
        out.indices.insert(out.indices.end(), {a, c, b, a, d, c});
    }
}

}  // namespace

void MeshBuilder::closed_tube(std::span<const glm::vec3> curve, float radius, int sides,
                              const glm::vec3& centre) {
    const auto n = static_cast<int>(curve.size());
    if (n < 3) return;
    sides = std::max(sides, 3);
    const auto first = static_cast<std::uint32_t>(out_->vertices.size());
    for (int k = 0; k < n; ++k) {
        const glm::vec3 p = curve[static_cast<std::size_t>(k)];
        const glm::vec3 tangent = glm::normalize(curve[static_cast<std::size_t>((k + 1) % n)] -
                                                 curve[static_cast<std::size_t>((k + n - 1) % n)]);
        glm::vec3 radial = p - centre;
        radial = glm::normalize(radial - tangent * glm::dot(radial, tangent));
        const glm::vec3 binormal = glm::cross(tangent, radial);
        for (int s = 0; s < sides; ++s) {
            const float a = kTau * static_cast<float>(s) / static_cast<float>(sides);
            const glm::vec3 dir = std::cos(a) * radial + std::sin(a) * binormal;
            vertex(p + dir * radius, dir);
        }
    }
    const auto at = [&](int k, int s) {
        return first + static_cast<std::uint32_t>((k % n) * sides + (s % sides));
    };
    for (int k = 0; k < n; ++k) {
        for (int s = 0; s < sides; ++s)
            oriented_cell(*out_, at(k, s), at(k + 1, s), at(k + 1, s + 1), at(k, s + 1));
    }
}

void MeshBuilder::torus(const glm::vec3& centre, float ring_radius, float tube_radius, int ring_segments,
                        int tube_sides) {
    ring_segments = std::max(ring_segments, 3);
    tube_sides = std::max(tube_sides, 3);
    const auto first = static_cast<std::uint32_t>(out_->vertices.size());
    for (int k = 0; k < ring_segments; ++k) {
        const float u = kTau * static_cast<float>(k) / static_cast<float>(ring_segments);
        const glm::vec3 radial{std::cos(u), 0.0f, std::sin(u)};
        for (int s = 0; s < tube_sides; ++s) {
            const float v = kTau * static_cast<float>(s) / static_cast<float>(tube_sides);
            const glm::vec3 dir = std::cos(v) * radial + std::sin(v) * glm::vec3(0.0f, 1.0f, 0.0f);
            vertex(centre + radial * ring_radius + dir * tube_radius, dir);
        }
    }
    const auto at = [&](int k, int s) {
        return first + static_cast<std::uint32_t>((k % ring_segments) * tube_sides + (s % tube_sides));
    };
    for (int k = 0; k < ring_segments; ++k) {
        for (int s = 0; s < tube_sides; ++s)
            oriented_cell(*out_, at(k, s), at(k + 1, s), at(k + 1, s + 1), at(k, s + 1));
    }
}

namespace {

// The corners of a flat floor quad in the order that faces +y.
std::array<glm::vec3, 4> facing_up(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    if (glm::cross(c - a, d - b).y < 0.0f) return {a, d, c, b};
    return {a, b, c, d};
}

}  // namespace

void MeshBuilder::floor_strip(glm::vec2 from, glm::vec2 to, float width, float y) {
    const glm::vec2 along = to - from;
    const float length = glm::length(along);
    if (length <= 0.0f) return;
    const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (width * 0.5f);
    const auto q = facing_up({from.x - side.x, y, from.y - side.y}, {to.x - side.x, y, to.y - side.y},
                             {to.x + side.x, y, to.y + side.y}, {from.x + side.x, y, from.y + side.y});
    flat_quad(q[0], q[1], q[2], q[3]);
}

void MeshBuilder::floor_arc(glm::vec2 centre, float radius, float a0, float a1, float width, float y,
                            int segments) {
    segments = std::max(segments, 1);
    const float inner = radius - width * 0.5f;
    const float outer = radius + width * 0.5f;
    for (int k = 0; k < segments; ++k) {
        const float s0 = a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(segments);
        const float s1 = a0 + (a1 - a0) * static_cast<float>(k + 1) / static_cast<float>(segments);
        const auto at = [&](float r, float a) {
            return glm::vec3(centre.x + r * std::cos(a), y, centre.y + r * std::sin(a));
        };
        const auto q = facing_up(at(inner, s0), at(outer, s0), at(outer, s1), at(inner, s1));
        flat_quad(q[0], q[1], q[2], q[3]);
    }
}

void MeshBuilder::floor_rect(glm::vec2 min, glm::vec2 max, float y) {
    const auto q = facing_up({min.x, y, min.y}, {max.x, y, min.y}, {max.x, y, max.y}, {min.x, y, max.y});
    flat_quad(q[0], q[1], q[2], q[3]);
}

// ---- court floor ----

MeshData build_court_floor_mesh(const CourtMeasures& c) {
    MeshData mesh;
    mesh.box_size = c.slab;
    MeshBuilder b(mesh);
    b.begin_part("slab");
    b.box(glm::vec3(0.0f), c.slab);
    b.end_part();

    const float top = c.slab.y * 0.5f;
    const float hx = c.width * 0.5f;
    const float hz = c.length * 0.5f;
    const float sx = c.slab.x * 0.5f;
    const float sz = c.slab.z * 0.5f;

    // The run-off around the court, mostly green over the court's own colour.
    b.begin_part("surround");
    b.set_paint({0.2f, 0.48f, 0.38f, 0.7f});
    const float y_surround = top + kPaintLift / 3.0f;
    b.floor_rect({-sx, -sz}, {sx, -hz}, y_surround);
    b.floor_rect({-sx, hz}, {sx, sz}, y_surround);
    b.floor_rect({-sx, -hz}, {-hx, hz}, y_surround);
    b.floor_rect({hx, -hz}, {sx, hz}, y_surround);
    b.end_part();

    b.begin_part("keys");
    b.set_paint({0.78f, 0.28f, 0.14f, 0.5f});
    const float y_key = top + kPaintLift * 2.0f / 3.0f;
    const float kx = c.key_width * 0.5f;
    b.floor_rect({-kx, hz - c.free_throw_distance}, {kx, hz}, y_key);
    b.floor_rect({-kx, -hz}, {kx, -hz + c.free_throw_distance}, y_key);
    b.floor_arc({0.0f, 0.0f}, c.circle_radius * 0.5f, 0.0f, kTau, c.circle_radius, y_key, 32);
    b.end_part();

    b.begin_part("lines");
    b.set_paint({1.0f, 1.0f, 1.0f, 1.0f});
    const float y = top + kPaintLift;
    const float w = c.line_width;
    b.floor_strip({-hx - w * 0.5f, -hz}, {hx + w * 0.5f, -hz}, w, y);
    b.floor_strip({-hx - w * 0.5f, hz}, {hx + w * 0.5f, hz}, w, y);
    b.floor_strip({-hx, -hz}, {-hx, hz}, w, y);
    b.floor_strip({hx, -hz}, {hx, hz}, w, y);
    b.floor_strip({-hx, 0.0f}, {hx, 0.0f}, w, y);
    b.floor_arc({0.0f, 0.0f}, c.circle_radius, 0.0f, kTau, w, y, 48);

    const float arc_x = hx - c.three_point_side;
    const float alpha = std::acos(std::min(1.0f, arc_x / c.three_point_radius));
    const float arc_dz = c.three_point_radius * std::sin(alpha);
    for (const float end : {1.0f, -1.0f}) {
        const float baseline = end * hz;
        const float free_throw = end * (hz - c.free_throw_distance);
        const glm::vec2 basket{0.0f, end * (hz - c.basket_from_baseline)};
        // Key sides and free-throw line.
        b.floor_strip({-kx, baseline}, {-kx, free_throw}, w, y);
        b.floor_strip({kx, baseline}, {kx, free_throw}, w, y);
        b.floor_strip({-kx - w * 0.5f, free_throw}, {kx + w * 0.5f, free_throw}, w, y);
        b.floor_arc({0.0f, free_throw}, c.circle_radius, 0.0f, kTau, w, y, 40);
        // Three-point line: straight from the baseline, then the arc round the basket.
        const float straight_end = basket.y - end * arc_dz;
        b.floor_strip({-arc_x, baseline}, {-arc_x, straight_end}, w, y);
        b.floor_strip({arc_x, baseline}, {arc_x, straight_end}, w, y);
        // The arc bulges towards the middle of the court (-z at the +z end).
        const float a0 = end > 0.0f ? -(kPi - alpha) : alpha;
        const float a1 = end > 0.0f ? -alpha : kPi - alpha;
        b.floor_arc(basket, c.three_point_radius, a0, a1, w, y, 64);
        const float r0 = end > 0.0f ? -kPi : 0.0f;
        b.floor_arc(basket, c.restricted_radius, r0, r0 + kPi, w, y, 20);
    }
    b.end_part();
    b.finish();
    return mesh;
}

// ---- ball ----

MeshData build_ball_mesh(float radius) {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.begin_part("leather");
    b.sphere(glm::vec3(0.0f), radius, 28, 16, true);
    b.end_part();

    b.begin_part("seams");
    b.set_paint({0.08f, 0.05f, 0.04f, 1.0f});
    constexpr int kSeamPoints = 72;
    const float seam = radius * 0.995f;
    const float tube = radius * 0.03f;
    // Two great circles and the two curved side seams (small circles 62 % out along x).
    const float side = 0.62f;
    const float side_radius = seam * std::sqrt(1.0f - side * side);
    std::array<glm::vec3, kSeamPoints> curve{};
    for (int kind = 0; kind < 4; ++kind) {
        for (int k = 0; k < kSeamPoints; ++k) {
            const float t = kTau * static_cast<float>(k) / static_cast<float>(kSeamPoints);
            const float ct = std::cos(t);
            const float st = std::sin(t);
            switch (kind) {
                case 0:
                    curve[static_cast<std::size_t>(k)] = {seam * ct, 0.0f, seam * st};
                    break;
                case 1:
                    curve[static_cast<std::size_t>(k)] = {0.0f, seam * ct, seam * st};
                    break;
                case 2:
                    curve[static_cast<std::size_t>(k)] = {seam * side, side_radius * ct, side_radius * st};
                    break;
                default:
                    curve[static_cast<std::size_t>(k)] = {-seam * side, side_radius * ct, side_radius * st};
                    break;
            }
        }
        b.closed_tube(curve, tube, 5, glm::vec3(0.0f));
    }
    b.end_part();
    b.finish();
    return mesh;
}

// ---- hoop ----

MeshData build_rim_mesh(const RimShape& rim) {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.begin_part("ring");
    b.torus(glm::vec3(0.0f), rim.ring_radius, rim.tube_radius, 40, 8);
    b.end_part();
    b.begin_part("bracket");
    const float reach = rim.board_distance - rim.ring_radius;
    b.box({0.0f, -0.005f, -(rim.ring_radius + reach * 0.5f)}, {0.1f, 0.02f, reach});
    b.box({0.0f, -0.04f, -rim.board_distance + 0.006f}, {0.2f, 0.12f, 0.012f});
    // Net hooks under the ring.
    for (int i = 0; i < 12; ++i) {
        const float a = kTau * static_cast<float>(i) / 12.0f;
        b.box(ring_point(rim.ring_radius, a, -rim.tube_radius - 0.008f), glm::vec3(0.008f, 0.016f, 0.008f));
    }
    b.end_part();
    b.finish();
    return mesh;
}

MeshData build_backboard_mesh(const glm::vec3& size) {
    MeshData mesh;
    mesh.box_size = size;
    MeshBuilder b(mesh);
    b.begin_part("glass");
    b.box(glm::vec3(0.0f), size);
    b.end_part();

    // Lines on the face towards the court (-z): the border and the target square above the rim,
    // whose foot lies on the rim's height (0.15 m above the board's foot).
    b.begin_part("lines");
    b.set_paint({0.95f, 0.32f, 0.1f, 1.0f});
    const float z = -size.z * 0.5f - kPaintLift;
    const auto rect = [&](glm::vec2 min, glm::vec2 max) {
        b.flat_quad({max.x, min.y, z}, {min.x, min.y, z}, {min.x, max.y, z}, {max.x, max.y, z});
    };
    const float hx = size.x * 0.5f;
    const float hy = size.y * 0.5f;
    const float w = 0.05f;
    rect({-hx, hy - w}, {hx, hy});
    rect({-hx, -hy}, {hx, -hy + w});
    rect({-hx, -hy + w}, {-hx + w, hy - w});
    rect({hx - w, -hy + w}, {hx, hy - w});
    const float foot = -hy + 0.15f;
    const float sx = 0.295f;
    const float top = foot + 0.45f;
    rect({-sx, foot}, {sx, foot + w});
    rect({-sx, top - w}, {sx, top});
    rect({-sx, foot + w}, {-sx + w, top - w});
    rect({sx - w, foot + w}, {sx, top - w});
    b.end_part();
    b.finish();
    return mesh;
}

MeshData build_pole_mesh() {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.begin_part("post");
    b.cylinder({0.0f, -2.0f, 0.0f}, 0.09f, 0.09f, 3.35f, 10, false);
    b.box({0.0f, 1.3f, -0.475f}, {0.1f, 0.1f, 0.95f});
    b.box({0.0f, 1.425f, -0.94f}, {0.5f, 0.4f, 0.02f});
    // The strut from the post to the arm's far end.
    const glm::vec3 from{0.0f, 0.55f, 0.0f};
    const glm::vec3 to{0.0f, 1.27f, -0.85f};
    const glm::vec3 along = to - from;
    const float angle = std::atan2(-along.z, along.y);
    b.set_transform(glm::translate(glm::mat4(1.0f), from) *
                    glm::rotate(glm::mat4(1.0f), -angle, glm::vec3(1.0f, 0.0f, 0.0f)));
    b.box({0.0f, glm::length(along) * 0.5f, 0.0f}, {0.07f, glm::length(along), 0.07f});
    b.set_transform(glm::mat4(1.0f));
    b.end_part();
    b.begin_part("padding");
    b.set_paint({0.12f, 0.3f, 0.75f, 1.0f});
    b.box({0.0f, -1.1f, 0.0f}, {0.34f, 1.8f, 0.34f});
    b.end_part();
    b.finish();
    return mesh;
}

MeshData build_unit_box_mesh() {
    MeshData mesh;
    mesh.box_size = glm::vec3(1.0f);
    MeshBuilder b(mesh);
    b.box(glm::vec3(0.0f), glm::vec3(1.0f));
    b.finish();
    return mesh;
}

// ---- surroundings ----

namespace {

// A small fixed sequence, so the park looks the same every run.
struct Scatter {
    std::uint32_t state = 0x2545F491u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xFFFFFFu) / static_cast<float>(0x1000000u);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

void tree(MeshBuilder& b, glm::vec3 at, float height, float shade) {
    b.set_paint({0.42f, 0.28f, 0.16f, 1.0f});
    b.cylinder(at, 0.18f, 0.12f, height * 0.35f, 6, false);
    b.set_paint({0.2f * shade, 0.5f * shade, 0.22f * shade, 1.0f});
    b.cylinder(at + glm::vec3(0.0f, height * 0.28f, 0.0f), height * 0.3f, 0.02f, height * 0.45f, 7, false);
    b.set_paint({0.24f * shade, 0.58f * shade, 0.25f * shade, 1.0f});
    b.cylinder(at + glm::vec3(0.0f, height * 0.55f, 0.0f), height * 0.22f, 0.01f, height * 0.45f, 7, false);
}

}  // namespace

MeshData build_surroundings_mesh(const CourtMeasures& c) {
    MeshData mesh;
    MeshBuilder b(mesh);
    const float sx = c.slab.x * 0.5f;
    const float sz = c.slab.z * 0.5f;
    const float top = c.slab.y * 0.5f;
    const float ground = -top - 0.02f;  // the floor's slab sits on it

    b.begin_part("ground");
    b.set_paint({0.47f, 0.7f, 0.36f, 1.0f});
    b.floor_rect({-250.0f, -250.0f}, {250.0f, 250.0f}, ground);
    b.set_paint({0.62f, 0.62f, 0.6f, 1.0f});
    b.floor_rect({-sx - 4.0f, -sz - 4.0f}, {sx + 4.0f, sz + 4.0f}, ground + 0.01f);
    b.end_part();

    b.begin_part("fence");
    const float fx = sx + 0.8f;
    const float fz = sz + 0.8f;
    const float fence = 3.0f;
    b.set_paint({0.25f, 0.3f, 0.32f, 1.0f});
    const auto posts_along = [&](glm::vec2 from, glm::vec2 to) {
        const float length = glm::length(to - from);
        const int count = std::max(1, static_cast<int>(length / 4.0f));
        for (int i = 0; i <= count; ++i) {
            const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(count));
            b.cylinder({p.x, ground, p.y}, 0.05f, 0.05f, fence - ground, 6, false);
        }
        for (const float h : {fence, 1.5f, 0.1f}) {
            const glm::vec2 mid = (from + to) * 0.5f;
            const glm::vec3 size = std::abs(to.x - from.x) > std::abs(to.y - from.y)
                                       ? glm::vec3(length, 0.06f, 0.06f)
                                       : glm::vec3(0.06f, 0.06f, length);
            b.box({mid.x, h, mid.y}, size);
        }
    };
    posts_along({-fx, fz}, {fx, fz});
    posts_along({-fx, -fz}, {fx, -fz});
    posts_along({-fx, -fz}, {-fx, fz});
    posts_along({fx, -fz}, {fx, fz});
    b.end_part();

    b.begin_part("stands");
    for (const float side : {-1.0f, 1.0f}) {
        for (int step = 0; step < 4; ++step) {
            const float depth = 0.8f;
            const float x = side * (fx + 1.2f + depth * (static_cast<float>(step) + 0.5f));
            const float h = 0.45f * static_cast<float>(step + 1);
            b.set_paint(step % 2 == 0 ? glm::vec4(0.85f, 0.85f, 0.82f, 1.0f)
                                      : glm::vec4(0.2f, 0.45f, 0.8f, 1.0f));
            b.box({x, ground + h * 0.5f, 0.0f}, {depth, h, 16.0f});
        }
    }
    b.end_part();

    b.begin_part("lights");
    b.set_paint({0.3f, 0.32f, 0.35f, 1.0f});
    for (const float x : {-1.0f, 1.0f}) {
        for (const float z : {-1.0f, 1.0f}) {
            const glm::vec3 at{x * (fx + 0.8f), ground, z * (fz - 2.0f)};
            b.cylinder(at, 0.12f, 0.08f, 9.0f, 6, false);
            b.set_paint({0.95f, 0.95f, 0.85f, 1.0f});
            b.box(at + glm::vec3(-x * 0.3f, 9.0f, 0.0f), {0.9f, 0.4f, 0.5f});
            b.set_paint({0.3f, 0.32f, 0.35f, 1.0f});
        }
    }
    b.end_part();

    b.begin_part("trees");
    Scatter scatter;
    for (int i = 0; i < 46; ++i) {
        const float angle = scatter.range(0.0f, kTau);
        const float distance = scatter.range(24.0f, 70.0f);
        const glm::vec3 at{std::cos(angle) * distance * 0.8f, ground, std::sin(angle) * distance};
        tree(b, at, scatter.range(5.0f, 9.0f), scatter.range(0.8f, 1.15f));
    }
    b.end_part();

    b.begin_part("houses");
    for (int i = 0; i < 12; ++i) {
        const float angle = scatter.range(0.0f, kTau);
        const float distance = scatter.range(85.0f, 120.0f);
        const glm::vec3 at{std::cos(angle) * distance, ground, std::sin(angle) * distance};
        const glm::vec3 size{scatter.range(8.0f, 16.0f), scatter.range(6.0f, 22.0f),
                             scatter.range(8.0f, 14.0f)};
        const float tone = scatter.range(0.75f, 1.0f);
        b.set_paint({0.93f * tone, 0.86f * tone, 0.76f * tone, 1.0f});
        b.box(at + glm::vec3(0.0f, size.y * 0.5f, 0.0f), size);
        b.set_paint({0.7f * tone, 0.3f * tone, 0.22f * tone, 1.0f});
        b.tapered_box(at + glm::vec3(0.0f, size.y, 0.0f), {size.x * 1.05f, size.z * 1.05f},
                      {size.x * 0.6f, 0.2f}, size.y * 0.25f);
    }
    b.end_part();
    b.finish();
    return mesh;
}

// ---- the names ----

namespace {
constexpr std::array<std::string_view, 7> kNames = {"court_floor", "ball",   "rim", "backboard",
                                                    "pole",        "player", "box"};
}

std::span<const std::string_view> builtin_mesh_names() {
    return kNames;
}

std::optional<MeshData> build_named_mesh(std::string_view name) {
    if (name == "court_floor") return build_court_floor_mesh();
    if (name == "ball") return build_ball_mesh();
    if (name == "rim") return build_rim_mesh();
    if (name == "backboard") return build_backboard_mesh();
    if (name == "pole") return build_pole_mesh();
    if (name == "player") return build_figure_mesh();
    if (name == "box") return build_unit_box_mesh();
    return std::nullopt;
}

}  // namespace cv::render
