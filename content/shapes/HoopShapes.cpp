// The hoop's shapes: the rim with its bracket and net hooks, the backboard with its paint, and the
// pole with its arm and padding.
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

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
constexpr float kTubeRadius = kRimThickness * 0.5f;
// From the ring's centre to the board's face.
constexpr float kBoardDistance = kRimInnerRadius + kBoardBehindRim;

glm::vec3 RingPoint(float radius, float angle, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

}  // namespace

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
    mesh.box_size = size;
    MeshBuilder b(mesh);
    b.begin_part("glass");
    b.box(glm::vec3(0.0f), size);
    b.end_part();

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
