/*
 * Turns shape parameters into vertices and triangle indices appended to one MeshData. Shapes
 * reduce to flat quads and triangles or to shared grids of vertices, and every position passes
 * through vertex(), which applies the transform, paint and bone current at that moment, so set
 * those before the shape. Sub-meshes and parts are ranges over the index list: the start is
 * remembered and the count taken when the range closes. finish() closes what is still open and so
 * comes last.
 */
#include "platform/render/meshes.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace cv::render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTau = 2.0f * kPi;

// Angle 0 lies along +x and a quarter turn along +z, so growing angles run clockwise seen from
// above; cylinder() orders its corners accordingly.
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

// Records the range even when it is empty, so a call moves the following shapes on by exactly one
// material slot.
void MeshBuilder::next_submesh() {
    const auto end = static_cast<std::uint32_t>(out_->indices.size());
    out_->submeshes.push_back({submesh_start_, end - submesh_start_});
    submesh_start_ = end;
}

// Only one name and start are held, so parts do not nest: call end_part() before beginning
// another.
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
    // A next_submesh() just before finish() leaves an empty last range, which is dropped; a mesh
    // without shapes still gets one empty sub-mesh.
    if (end > submesh_start_ || out_->submeshes.empty()) {
        out_->submeshes.push_back({submesh_start_, end - submesh_start_});
    }
    submesh_start_ = end;
}

void MeshBuilder::set_transform(const glm::mat4& transform) {
    transform_ = transform;
    // The inverse transpose keeps normals perpendicular under uneven scale: with x scaled by 2,
    // (1, 1, 0) becomes (0.5, 1, 0) before vertex() normalises it. The 3x3 part must be
    // invertible, so no axis may be scaled to zero.
    normal_transform_ = glm::transpose(glm::inverse(glm::mat3(transform)));
}

std::uint32_t MeshBuilder::vertex(const glm::vec3& position, const glm::vec3& normal) {
    MeshVertex v;
    v.position = glm::vec3(transform_ * glm::vec4(position, 1.0f));
    const glm::vec3 n = normal_transform_ * normal;
    const float length = glm::length(n);
    // The transform can change the length, so it is made 1 again; a zero normal becomes straight
    // up instead of dividing by zero.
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
    // Split along the diagonal from a to c. Where two neighbouring corners coincide, as at the tip
    // of a cone, one half has no area but the normal from the diagonals still holds.
    triangle(ia, ib, ic);
    triangle(ia, ic, id);
}

void MeshBuilder::box(const glm::vec3& centre, const glm::vec3& size) {
    tapered_box(centre - glm::vec3(0.0f, size.y * 0.5f, 0.0f), {size.x, size.z}, {size.x, size.z}, size.y);
}

void MeshBuilder::tapered_box(const glm::vec3& base_in, glm::vec2 bottom, glm::vec2 top, float height) {
    glm::vec3 base = base_in;
    // The face order below points outwards only for a positive height, so a downward box is
    // restated as an upward one. Base y 0, height -2, bottom 1 x 1 and top 3 x 3 become base y -2,
    // height 2, with the 3 x 3 face below and the 1 x 1 face still at y 0.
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
            // The side's outward normal is (height, slope) in the radial plane: radii 2 and 1 with
            // height 1 give slope 1, a normal tilted 45 degrees up. Neighbouring sides get the
            // same normal at their common edge, which hides it.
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
        // The caps have vertices of their own, so their edges stay hard in smooth mode too.
        // Swapping the ring points makes one face down and the other up.
        flat_triangle(base, b0, b1);
        flat_triangle(top_centre, t1, t0);
    }
}

void MeshBuilder::sphere(const glm::vec3& centre, float radius, int slices, int stacks, bool smooth) {
    slices = std::max(slices, 3);
    // With a single row, a cell would touch both poles, while the cases below handle one pole
    // each.
    stacks = std::max(stacks, 2);
    // Unit direction at column i, row j, with row 0 at the top. The modulo makes the seam column
    // repeat column 0 exactly, and constant poles avoid the rounding of the sine.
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
                // The points of a pole row coincide, so a cell there is one triangle. 8 slices and
                // 4 stacks give 8 * (1 + 2 + 2 + 1) = 48 triangles on 9 * 5 = 45 vertices.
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
    // Reads the stored vertices, so the test already includes the builder's transform. When the
    // face points against the summed normals, both triangles are reversed over the same diagonal,
    // so callers may pass cells in either direction.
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
        // Runs from the previous point to the next, wrapping at the ends, so the curve need not
        // repeat its first point. The two must differ, or there is no direction to normalise.
        const glm::vec3 tangent = glm::normalize(curve[static_cast<std::size_t>((k + 1) % n)] -
                                                 curve[static_cast<std::size_t>((k + n - 1) % n)]);
        glm::vec3 radial = p - centre;
        // Removing the part along the tangent leaves the outward direction square to the curve. It
        // is taken afresh from the centre at each point, so no twist builds up and the last ring
        // lines up with the first. The point must not lie along the tangent from the centre.
        radial = glm::normalize(radial - tangent * glm::dot(radial, tangent));
        const glm::vec3 binormal = glm::cross(tangent, radial);
        for (int s = 0; s < sides; ++s) {
            const float a = kTau * static_cast<float>(s) / static_cast<float>(sides);
            const glm::vec3 dir = std::cos(a) * radial + std::sin(a) * binormal;
            vertex(p + dir * radius, dir);
        }
    }
    // Both indices wrap, which joins the last ring and the last side to the first ones without
    // extra vertices.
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
    // A negative y means the corners face down; swapping b and d reverses them and keeps a first.
    // floor_rect() with min below max arrives that way, as does floor_arc() when a1 is above a0.
    if (glm::cross(c - a, d - b).y < 0.0f) return {a, d, c, b};
    return {a, b, c, d};
}

}  // namespace

void MeshBuilder::floor_strip(glm::vec2 from, glm::vec2 to, float width, float y) {
    const glm::vec2 along = to - from;
    const float length = glm::length(along);
    if (length <= 0.0f) return;
    // Half the width at right angles to the strip, with the second component being world z: from
    // (0, 0) to (4, 0) with width 0.1 gives (0, 0.05), covering z from -0.05 to 0.05.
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
        // One piece's end angle and the next one's start angle come from the same expression, so
        // they meet without a gap. From 0 to pi in 4 segments, each spans pi / 4.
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

// ---- the fallback box ----

MeshData build_unit_box_mesh() {
    MeshData mesh;
    // Nonzero marks the mesh as box-shaped and stretchable; it must equal the size of the box
    // built below.
    mesh.box_size = glm::vec3(1.0f);
    MeshBuilder b(mesh);
    b.box(glm::vec3(0.0f), glm::vec3(1.0f));
    b.finish();
    return mesh;
}

}  // namespace cv::render
