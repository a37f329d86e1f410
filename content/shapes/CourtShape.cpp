// The court's floor piece: the slab, and painted on its top the run-off, the keys and the lines
// (sidelines and baselines, the half-way line and centre circle, the keys with their free-throw
// circles, the three-point lines and the restricted arcs).
#include <cmath>
#include <numbers>

#include "content/Measures.h"
#include "content/shapes/Shapes.h"

namespace shapes {

using cv::render::kPaintLift;
using cv::render::MeshBuilder;
using cv::render::MeshData;
using namespace measures;

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTau = 2.0f * kPi;
}  // namespace

MeshData CourtFloor() {
    MeshData mesh;
    mesh.box_size = kFloorSize;
    MeshBuilder b(mesh);
    b.begin_part("slab");
    b.box(glm::vec3(0.0f), kFloorSize);
    b.end_part();

    const float top = kFloorSize.y * 0.5f;
    const float hx = kCourtWidth * 0.5f;
    const float hz = kCourtLength * 0.5f;
    const float sx = kFloorSize.x * 0.5f;
    const float sz = kFloorSize.z * 0.5f;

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
    const float kx = kKeyWidth * 0.5f;
    b.floor_rect({-kx, hz - kFreeThrowDistance}, {kx, hz}, y_key);
    b.floor_rect({-kx, -hz}, {kx, -hz + kFreeThrowDistance}, y_key);
    b.floor_arc({0.0f, 0.0f}, kCircleRadius * 0.5f, 0.0f, kTau, kCircleRadius, y_key, 32);
    b.end_part();

    b.begin_part("lines");
    b.set_paint({1.0f, 1.0f, 1.0f, 1.0f});
    const float y = top + kPaintLift;
    const float w = kLineWidth;
    b.floor_strip({-hx - w * 0.5f, -hz}, {hx + w * 0.5f, -hz}, w, y);
    b.floor_strip({-hx - w * 0.5f, hz}, {hx + w * 0.5f, hz}, w, y);
    b.floor_strip({-hx, -hz}, {-hx, hz}, w, y);
    b.floor_strip({hx, -hz}, {hx, hz}, w, y);
    b.floor_strip({-hx, 0.0f}, {hx, 0.0f}, w, y);
    b.floor_arc({0.0f, 0.0f}, kCircleRadius, 0.0f, kTau, w, y, 48);

    const float arc_x = hx - kThreePointSide;
    const float alpha = std::acos(std::min(1.0f, arc_x / kThreePointRadius));
    const float arc_dz = kThreePointRadius * std::sin(alpha);
    for (const float end : {1.0f, -1.0f}) {
        const float baseline = end * hz;
        const float free_throw = end * (hz - kFreeThrowDistance);
        const glm::vec2 basket{0.0f, end * (hz - kBasketFromBaseline)};
        // Key sides and free-throw line.
        b.floor_strip({-kx, baseline}, {-kx, free_throw}, w, y);
        b.floor_strip({kx, baseline}, {kx, free_throw}, w, y);
        b.floor_strip({-kx - w * 0.5f, free_throw}, {kx + w * 0.5f, free_throw}, w, y);
        b.floor_arc({0.0f, free_throw}, kCircleRadius, 0.0f, kTau, w, y, 40);
        // Three-point line: straight from the baseline, then the arc round the basket.
        const float straight_end = basket.y - end * arc_dz;
        b.floor_strip({-arc_x, baseline}, {-arc_x, straight_end}, w, y);
        b.floor_strip({arc_x, baseline}, {arc_x, straight_end}, w, y);
        // The arc bulges towards the middle of the court (-z at the +z end).
        const float a0 = end > 0.0f ? -(kPi - alpha) : alpha;
        const float a1 = end > 0.0f ? -alpha : kPi - alpha;
        b.floor_arc(basket, kThreePointRadius, a0, a1, w, y, 64);
        const float r0 = end > 0.0f ? -kPi : 0.0f;
        b.floor_arc(basket, kRestrictedRadius, r0, r0 + kPi, w, y, 20);
    }
    b.end_part();
    b.finish();
    return mesh;
}

}  // namespace shapes
