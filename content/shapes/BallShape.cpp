// The ball: its leather and the raised seams over it.
#include <array>
#include <cmath>
#include <numbers>

#include "content/Measures.h"
#include "content/shapes/Shapes.h"

namespace shapes {

using cv::render::MeshBuilder;
using cv::render::MeshData;

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
}  // namespace

MeshData Ball() {
    constexpr float radius = measures::kBallRadius;
    MeshData mesh;
    MeshBuilder b(mesh);
    b.begin_part("leather");
    b.sphere(glm::vec3(0.0f), radius, 28, 16, true);
    b.end_part();

    b.begin_part("seams");
    b.set_paint({0.08f, 0.05f, 0.04f, 1.0f});
    constexpr int kSeamPoints = 72;
    // The seams' centre line runs just under the leather at 0.995 of the radius and the tube adds
    // 0.03, so a seam stands out to 1.025 of the radius while its inner side stays sunk in the
    // ball.
    const float seam = radius * 0.995f;
    const float tube = radius * 0.03f;
    // Two great circles and the two curved side seams (small circles 62 % out along x).
    const float side = 0.62f;
    // Pythagoras keeps the side seams on the same sphere as the great circles: at 0.62 out along
    // x, the circle's radius is sqrt(1 - 0.3844), about 0.785 of seam.
    const float side_radius = seam * std::sqrt(1.0f - side * side);
    std::array<glm::vec3, kSeamPoints> curve{};
    for (int kind = 0; kind < 4; ++kind) {
        for (int k = 0; k < kSeamPoints; ++k) {
            // The 72 points lie 5 degrees apart and stop at 355, so the first one is not repeated;
            // closed_tube joins the last back to it.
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

}  // namespace shapes
