// The park around the court: the ground with a paved square under the floor, the fence round the
// court, stands along its sides, flood lights at its corners, then trees and houses scattered
// further out, the same every run.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "content/Measures.h"
#include "content/shapes/Shapes.h"

namespace shapes {

using cv::render::MeshBuilder;
using cv::render::MeshData;
using measures::kFloorSize;

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A small fixed sequence, so the park looks the same every run.
struct Scatter {
    // The state must not start at 0: the three xor-shift steps would keep it there and each draw
    // would return 0.
    std::uint32_t state = 0x2545F491u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 24 bits over 2^24 give a value from 0 up to, but not including, 1. A float holds
        // 24 bits exactly, so the largest does not round up to 1.
        return static_cast<float>(state & 0xFFFFFFu) / static_cast<float>(0x1000000u);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

// Builds the tree upwards from its foot, with the parts overlapping so that no gap shows. At
// height 8 the trunk reaches 2.8, the lower cone spans 2.24 to 5.84 and the upper one 4.4 to 8.
// The shade scales the two greens and leaves the trunk alone.
void Tree(MeshBuilder& b, glm::vec3 at, float height, float shade) {
    b.set_paint({0.42f, 0.28f, 0.16f, 1.0f});
    b.cylinder(at, 0.18f, 0.12f, height * 0.35f, 6, false);
    b.set_paint({0.2f * shade, 0.5f * shade, 0.22f * shade, 1.0f});
    b.cylinder(at + glm::vec3(0.0f, height * 0.28f, 0.0f), height * 0.3f, 0.02f, height * 0.45f, 7, false);
    b.set_paint({0.24f * shade, 0.58f * shade, 0.25f * shade, 1.0f});
    b.cylinder(at + glm::vec3(0.0f, height * 0.55f, 0.0f), height * 0.22f, 0.01f, height * 0.45f, 7, false);
}

}  // namespace

MeshData Park() {
    MeshData mesh;
    MeshBuilder b(mesh);
    const float sx = kFloorSize.x * 0.5f;
    const float sz = kFloorSize.z * 0.5f;
    const float top = kFloorSize.y * 0.5f;
    const float ground = -top - 0.02f;  // the floor's slab sits on it

    b.begin_part("ground");
    b.set_paint({0.47f, 0.7f, 0.36f, 1.0f});
    b.floor_rect({-250.0f, -250.0f}, {250.0f, 250.0f}, ground);
    b.set_paint({0.62f, 0.62f, 0.6f, 1.0f});
    // The paving lies 1 cm above the grass and 1 cm below the slab's underside, so none of these
    // faces coincide and flicker.
    b.floor_rect({-sx - 4.0f, -sz - 4.0f}, {sx + 4.0f, sz + 4.0f}, ground + 0.01f);
    b.end_part();

    b.begin_part("fence");
    const float fx = sx + 0.8f;
    const float fz = sz + 0.8f;
    const float fence = 3.0f;
    b.set_paint({0.25f, 0.3f, 0.32f, 1.0f});
    const auto posts_along = [&](glm::vec2 from, glm::vec2 to) {
        const float length = glm::length(to - from);
        // Rounding down keeps the gaps at 4 m or more: a 30 m run gets 7 gaps of about 4.3 m and 8
        // posts, one at each end. The minimum of 1 avoids a division by zero on runs under 4 m.
        const int count = std::max(1, static_cast<int>(length / 4.0f));
        for (int i = 0; i <= count; ++i) {
            const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(count));
            b.cylinder({p.x, ground, p.y}, 0.05f, 0.05f, fence - ground, 6, false);
        }
        for (const float h : {fence, 1.5f, 0.1f}) {
            const glm::vec2 mid = (from + to) * 0.5f;
            // The rail is an unrotated box laid along the longer extent, so a run must be parallel
            // to x or z; the vec2's y holds the z coordinate.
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
            // The half step centres the row on its own depth, so rows touch without overlapping:
            // the first spans 1.2 to 2.0 m outside the fence, the fourth 3.6 to 4.4 m. Their tops
            // climb by 0.45 m, from 0.45 to 1.8 m above the ground.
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
            // Back to the mast's grey, since the next mast is built without choosing a paint.
            b.set_paint({0.3f, 0.32f, 0.35f, 1.0f});
        }
    }
    b.end_part();

    b.begin_part("trees");
    // Trees and houses draw from this one sequence, four draws a tree and then six a house, so
    // changing the tree count or adding a draw moves everything that comes later.
    Scatter scatter;
    for (int i = 0; i < 46; ++i) {
        const float angle = scatter.range(0.0f, kTau);
        const float distance = scatter.range(24.0f, 70.0f);
        // Squeezing x makes the ring an ellipse: the nearest trees stand 19.2 m out along x but 24
        // m along z.
        const glm::vec3 at{std::cos(angle) * distance * 0.8f, ground, std::sin(angle) * distance};
        Tree(b, at, scatter.range(5.0f, 9.0f), scatter.range(0.8f, 1.15f));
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
        // The roof starts at the walls' top with a 5 % overhang and narrows to a ridge along x: a
        // house 10 wide and 12 high gets a ridge 6 long and 3 m above the walls.
        b.tapered_box(at + glm::vec3(0.0f, size.y, 0.0f), {size.x * 1.05f, size.z * 1.05f},
                      {size.x * 0.6f, 0.2f}, size.y * 0.25f);
    }
    b.end_part();
    b.finish();
    return mesh;
}

}  // namespace shapes
