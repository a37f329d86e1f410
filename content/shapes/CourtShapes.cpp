// The court's shapes: the floor piece with its paint, and the hoop's rim, backboard and pole.
//
// The floor: the slab, and painted on its top the run-off, the keys and the lines (sidelines and
// baselines, the half-way line and centre circle, the keys with their free-throw circles, the
// three-point lines and the restricted arcs). The rim has its bracket and net hooks, the board its
// border and target square, the pole its arm and padding.
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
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
constexpr float kTubeRadius = kRimThickness * 0.5f;
// From the ring's centre to the board's face.
constexpr float kBoardDistance = kRimInnerRadius + kBoardBehindRim;

// A centred box as the named part, at the size of the collider it is stretched to.
void BoxPiece(MeshData& mesh, MeshBuilder& b, const char* part, const glm::vec3& size) {
    mesh.box_size = size;
    b.begin_part(part);
    b.box(glm::vec3(0.0f), size);
    b.end_part();
}

glm::vec3 RingPoint(float radius, float angle, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

}  // namespace

// ---- the floor ----

MeshData CourtFloor() {
    MeshData mesh;
    MeshBuilder b(mesh);
    BoxPiece(mesh, b, "slab", kFloorSize);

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

// ---- the hoop ----

MeshData Rim() {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.begin_part("ring");
    b.torus(glm::vec3(0.0f), kRimRadius, kTubeRadius, 40, 8);
    b.end_part();
    b.begin_part("bracket");
    const float reach = kBoardDistance - kRimRadius;
    b.box({0.0f, -0.005f, -(kRimRadius + reach * 0.5f)}, {0.1f, 0.02f, reach});
    b.box({0.0f, -0.04f, -kBoardDistance + 0.006f}, {0.2f, 0.12f, 0.012f});
    // Net hooks under the ring.
    for (int i = 0; i < 12; ++i) {
        const float a = kTau * static_cast<float>(i) / 12.0f;
        b.box(RingPoint(kRimRadius, a, -kTubeRadius - 0.008f), glm::vec3(0.008f, 0.016f, 0.008f));
    }
    b.end_part();
    b.finish();
    return mesh;
}

MeshData Backboard() {
    constexpr glm::vec3 size = kBoardSize;
    MeshData mesh;
    MeshBuilder b(mesh);
    BoxPiece(mesh, b, "glass", size);

    // Lines on the face towards the court (-z): the border and the 0.59 x 0.45 m target square
    // above the rim, whose foot lies on the rim's height.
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
    const float foot = -hy + kBoardBelowRim;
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

MeshData Pole() {
    MeshData mesh;
    MeshBuilder b(mesh);
    b.begin_part("post");
    // The arm reaches the board's back; its plate, 2 cm thick, sits on the board's middle.
    const float arm = kPoleBehindBoard - kBoardSize.z;
    b.cylinder({0.0f, -kPoleHeight, 0.0f}, 0.09f, 0.09f, 3.35f, 10, false);
    b.box({0.0f, 1.3f, -arm * 0.5f}, {0.1f, 0.1f, arm});
    b.box({0.0f, 1.425f, -arm + 0.01f}, {0.5f, 0.4f, 0.02f});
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
    b.box({0.0f, -kPoleHeight + 0.9f, 0.0f}, {0.34f, 1.8f, 0.34f});
    b.end_part();
    b.finish();
    return mesh;
}

}  // namespace shapes
