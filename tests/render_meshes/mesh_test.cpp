// The game's shapes and the renderer's box: closed shapes wound outwards, the ball's size and
// seams, the court's markings on its floor at a real court's measures, the board's paint, the
// rim's ring, the park off the court, and the mesh library they are registered in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "content/Measures.h"
#include "content/shapes/Shapes.h"
#include "platform/render/mesh_library.h"
#include "platform/render/meshes.h"
#include "tests/render_meshes/mesh_checks.h"

namespace {

using namespace cv::render;
using namespace measures;
using render_test::inspect;
using render_test::inspect_part;
using render_test::part_vertices;

// Builds the shapes in code and measures their vertices against the constants in measures, so a
// changed measure moves the mesh and its expectation together. Whole meshes or named parts go
// through inspect for closedness, winding and volume, while part_vertices gives the corners of one
// part for checks of place, normal and paint. On the court, x runs across, z along its length and
// y up, with the origin in the middle. The registration test alone touches the shared mesh
// library; the others call the shape builders directly.
TEST(RenderMeshes, SolidShapesAreClosedAndFaceOutwards) {
    struct Case {
        const char* name;
        MeshData mesh;
        const char* part;  // null: the whole mesh
    };
    // Court and board name only their solid part, because their paint lies in a single plane and
    // encloses no volume.
    const Case cases[] = {
        {"ball", shapes::Ball(), nullptr},
        {"rim", shapes::Rim(), nullptr},
        {"unit box", build_unit_box_mesh(), nullptr},
        {"pole", shapes::Pole(), nullptr},
        {"figure", shapes::Player(), nullptr},
        {"court slab", shapes::CourtFloor(), "slab"},
        {"board glass", shapes::Backboard(), "glass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A misspelt part cannot slip through: inspect_part then reports no triangles and -1 open
        // edges, and both expectations fail.
        const render_test::Surface s = c.part ? inspect_part(c.mesh, c.part) : inspect(c.mesh);
        EXPECT_GT(s.triangles, 0);
        EXPECT_EQ(s.open_edges, 0);
        EXPECT_EQ(s.repeated_edges, 0);
        EXPECT_EQ(s.degenerate, 0);
        EXPECT_EQ(s.against_normals, 0);
        // The volume is signed, so a closed shape turned inside out gives a negative number. The
        // figure's corners are in bone space, but shifting a closed piece does not change its
        // volume.
        EXPECT_GT(s.volume, 0.0);
    }
}

TEST(RenderMeshes, BallIsRoundWithRaisedSeams) {
    const MeshData ball = shapes::Ball();
    const render_test::Surface s = inspect_part(ball, "leather");
    EXPECT_EQ(s.open_edges, 0);
    // The closed leather holds about a 0.24 m ball (a faceted sphere holds a little less).
    const double sphere = 4.0 / 3.0 * std::numbers::pi * 0.12 * 0.12 * 0.12;
    // The ideal sphere of radius 0.12 m holds about 0.00724 m³, so the 3% allows roughly 0.0002 m³
    // either way.
    EXPECT_NEAR(s.volume, sphere, sphere * 0.03);
    for (const std::uint32_t v : part_vertices(ball, "leather")) {
        const MeshVertex& m = ball.vertices[v];
        EXPECT_NEAR(glm::length(m.position), 0.12f, 1e-5f);
        // A cosine of 0.999 lets the normal lean about 2.5 degrees away from the radius.
        EXPECT_GT(glm::dot(m.normal, glm::normalize(m.position)), 0.999f);
        EXPECT_EQ(m.paint.a, 0.0f) << "the leather takes the material's colour";
    }
    const auto seams = part_vertices(ball, "seams");
    // An empty list would skip the loop below without checking a single seam.
    ASSERT_FALSE(seams.empty());
    float highest = 0.0f;
    for (const std::uint32_t v : seams) {
        const float r = glm::length(ball.vertices[v].position);
        // Seam corners may sink into the leather, but by less than 6 mm.
        EXPECT_GT(r, 0.12f - 0.006f);
        highest = std::max(highest, r);
        EXPECT_EQ(ball.vertices[v].paint.a, 1.0f);
    }
    // Seams stand proud of the leather, by a few millimetres only.
    EXPECT_GT(highest, 0.12f + 0.001f);
    // Together with the line above, the highest seam corner must lie between 121 and 124 mm from
    // the centre.
    EXPECT_LT(highest, 0.12f + 0.004f);
}

TEST(RenderMeshes, CourtLinesLieOnTheFloorInsideIt) {
    const MeshData floor = shapes::CourtFloor();
    // The floor mesh is centred on its origin, so its upper face is half its thickness up.
    const float top = kFloorSize.y * 0.5f;
    struct Layer {
        const char* part;
        float lift;
    };
    // Each painted layer lies flat just above the one under it, lines on top.
    const Layer layers[] = {
        {"surround", kPaintLift / 3.0f}, {"keys", kPaintLift * 2.0f / 3.0f}, {"lines", kPaintLift}};
    // Separate heights matter because surfaces in the same plane would flicker through each other
    // when drawn.
    for (const Layer& layer : layers) {
        SCOPED_TRACE(layer.part);
        const auto vertices = part_vertices(floor, layer.part);
        ASSERT_FALSE(vertices.empty());
        for (const std::uint32_t v : vertices) {
            const MeshVertex& m = floor.vertices[v];
            EXPECT_NEAR(m.position.y, top + layer.lift, 1e-6f);
            EXPECT_LE(std::abs(m.position.x), kFloorSize.x * 0.5f + 1e-5f);
            EXPECT_LE(std::abs(m.position.z), kFloorSize.z * 0.5f + 1e-5f);
            EXPECT_GT(m.normal.y, 0.999f);
        }
    }
    // Lines stay within the court's outline (its own width aside) and are pure white.
    for (const std::uint32_t v : part_vertices(floor, "lines")) {
        const MeshVertex& m = floor.vertices[v];
        EXPECT_LE(std::abs(m.position.x), kCourtWidth * 0.5f + kLineWidth);
        EXPECT_LE(std::abs(m.position.z), kCourtLength * 0.5f + kLineWidth);
        EXPECT_EQ(m.paint, glm::vec4(1.0f));
    }
    // Only the winding is checked: flat paint has open borders, but it must still face up like its
    // normals.
    const render_test::Surface lines = inspect_part(floor, "lines");
    EXPECT_EQ(lines.against_normals, 0);
}

TEST(RenderMeshes, CourtMarkingsAreAtTheirMeasures) {
    const MeshData floor = shapes::CourtFloor();
    const auto lines = part_vertices(floor, "lines");
    // Distances are given from the baseline but positions count from the middle, hence half the
    // length minus the distance. The hoop end has positive z, and the near end mirrors it.
    const float basket = kCourtLength * 0.5f - kBasketFromBaseline;
    const float free_throw = kCourtLength * 0.5f - kFreeThrowDistance;
    struct Ring {
        const char* name;
        glm::vec2 centre;  // x, z
        float radius;
        int at_least;  // line corners on this ring
    };
    const Ring rings[] = {
        {"centre circle", {0.0f, 0.0f}, kCircleRadius, 90},
        {"three-point arc, hoop end", {0.0f, basket}, kThreePointRadius, 120},
        {"three-point arc, near end", {0.0f, -basket}, kThreePointRadius, 120},
        {"free-throw circle, hoop end", {0.0f, free_throw}, kCircleRadius, 70},
        {"restricted arc", {0.0f, basket}, kRestrictedRadius, 40},
    };
    for (const Ring& ring : rings) {
        SCOPED_TRACE(ring.name);
        int on = 0;
        for (const std::uint32_t v : lines) {
            const glm::vec3 p = floor.vertices[v].position;
            const float d = glm::distance(glm::vec2(p.x, p.z), ring.centre);
            // The radius runs along the middle of the painted line, so corners on both its inner
            // and outer edge count, with 0.1 mm for rounding.
            if (std::abs(d - ring.radius) <= kLineWidth * 0.5f + 1e-4f) ++on;
        }
        EXPECT_GE(on, ring.at_least);
    }
    // The three-point arc bulges towards the middle of the court, not past the baseline.
    float nearest_middle = kCourtLength;
    // Looks for the arc's point closest to the centre line: the smallest z among corners on the
    // ring and within 6 m of the long axis.
    for (const std::uint32_t v : lines) {
        const glm::vec3 p = floor.vertices[v].position;
        const float d = glm::distance(glm::vec2(p.x, p.z), glm::vec2(0.0f, basket));
        if (std::abs(d - kThreePointRadius) <= kLineWidth * 0.5f + 1e-4f && std::abs(p.x) < 6.0f) {
            nearest_middle = std::min(nearest_middle, p.z);
        }
    }
    // Half a line width is subtracted because the smallest z is on the arc's outer edge. An arc
    // curving towards the baseline would leave a larger z.
    EXPECT_NEAR(nearest_middle, basket - kThreePointRadius - kLineWidth * 0.5f, 0.01f);
}

TEST(RenderMeshes, BackboardPaintIsOnTheCourtFace) {
    const MeshData board = shapes::Backboard();
    EXPECT_EQ(board.box_size, kBoardSize);
    const auto paint = part_vertices(board, "lines");
    ASSERT_FALSE(paint.empty());
    float lowest_square = 1.0f;
    for (const std::uint32_t v : paint) {
        const MeshVertex& m = board.vertices[v];
        // The court face is the one towards negative z, and the paint floats kPaintLift in front
        // of it.
        EXPECT_NEAR(m.position.z, -kBoardSize.z * 0.5f - kPaintLift, 1e-6f);
        EXPECT_LT(m.normal.z, -0.999f);
        EXPECT_LE(std::abs(m.position.x), kBoardSize.x * 0.5f + 1e-6f);
        EXPECT_LE(std::abs(m.position.y), kBoardSize.y * 0.5f + 1e-6f);
        // Picks out the target square: near the middle, and above the lowest 6 cm so that paint
        // along the board's foot is not taken for it.
        if (std::abs(m.position.x) < 0.3f && m.position.y > -kBoardSize.y * 0.5f + 0.06f) {
            lowest_square = std::min(lowest_square, m.position.y);
        }
    }
    // The target square stands on the rim's height: 0.15 m above the board's foot.
    EXPECT_NEAR(lowest_square, -kBoardSize.y * 0.5f + 0.15f, 1e-5f);
}

TEST(RenderMeshes, RimRingRunsAtItsRadiusAndReachesTheBoard) {
    const MeshData rim = shapes::Rim();
    const float tube = kRimThickness * 0.5f;
    const auto ring = part_vertices(rim, "ring");
    ASSERT_FALSE(ring.empty());
    double sum = 0.0;
    for (const std::uint32_t v : ring) {
        const glm::vec3 p = rim.vertices[v].position;
        // The ring lies flat around the y axis, so its radius is the distance in x and z alone.
        const float r = std::hypot(p.x, p.z);
        EXPECT_GE(r, kRimRadius - tube - 1e-5f);
        EXPECT_LE(r, kRimRadius + tube + 1e-5f);
        sum += r;
    }
    // Corners spread evenly round the tube lie as far inside the radius as outside, so their mean
    // is the radius itself. The assert above keeps the divisor from being zero.
    EXPECT_NEAR(sum / static_cast<double>(ring.size()), kRimRadius, 1e-4);
    // The bracket runs towards negative z, so the farthest point is the minimum.
    float farthest = 0.0f;
    for (const std::uint32_t v : part_vertices(rim, "bracket"))
        farthest = std::min(farthest, rim.vertices[v].position.z);
    // The bracket reaches the board's face.
    EXPECT_NEAR(farthest, -(kRimInnerRadius + kBoardBehindRim), 1e-5f);
}

TEST(RenderMeshes, EveryRegisteredShapeBuildsAndUnknownNamesAreNotFound) {
    MeshLibrary& library = meshes();
    // The library is shared by the whole program; emptying it first makes the counts below depend
    // on RegisterAll alone.
    library.clear();
    shapes::RegisterAll();
    const std::size_t registered = library.size();
    shapes::RegisterAll();
    EXPECT_EQ(library.size(), registered) << "registering again replaces, it does not add";
    for (const char* name : {shapes::kCourtFloor, shapes::kBall, shapes::kRim, shapes::kBackboard,
                             shapes::kPole, shapes::kPlayer, shapes::kPark}) {
        EXPECT_NE(library.find(name), nullptr) << name;
    }
    for (const std::string_view name : library.names()) {
        SCOPED_TRACE(std::string(name));
        const MeshLibrary::Builder* build = library.find(name);
        ASSERT_NE(build, nullptr);
        // The library holds builders, not meshes, so the geometry is only made by this call.
        const MeshData mesh = (*build)();
        EXPECT_GT(mesh.triangle_count(), 0u);
        ASSERT_FALSE(mesh.submeshes.empty());
        std::uint32_t covered = 0;
        for (const SubMesh& s : mesh.submeshes) {
            // Each range must start where the previous one ended. With counts of 300 and 120, the
            // second starts at 300 and the total is 420, leaving no index undrawn or drawn twice.
            EXPECT_EQ(s.first_index, covered) << "sub-meshes follow each other";
            covered += s.index_count;
        }
        EXPECT_EQ(covered, mesh.indices.size());
        // An index past the end would read outside the vertex array.
        for (const std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
    }
    // Names match exactly; the fallback box is the renderer's own, not the content's.
    for (const char* unknown : {"", "Ball", "court", "net", "player ", "box"}) {
        EXPECT_EQ(library.find(unknown), nullptr) << unknown;
    }
    const MeshData figure = shapes::Player();
    // Asserted, not expected, because submeshes[1] is read below.
    ASSERT_EQ(figure.submeshes.size(), 2u) << "jersey and skin";
    // The skin is the second slot: the head's vertices are drawn with it.
    const MeshPart* skin = figure.part("skin");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->first_index, figure.submeshes[1].first_index);
    EXPECT_EQ(skin->index_count, figure.submeshes[1].index_count);
    EXPECT_TRUE(figure.skinned);
    EXPECT_EQ(build_unit_box_mesh().box_size, glm::vec3(1.0f));
}

TEST(RenderMeshes, ParkStaysOffTheCourt) {
    const MeshData park = shapes::Park();
    // Nothing but the ground under it stands on the floor's footprint, so the court stays clear.
    for (const char* part : {"fence", "stands", "lights", "trees", "houses"}) {
        SCOPED_TRACE(part);
        const auto vertices = part_vertices(park, part);
        ASSERT_FALSE(vertices.empty());
        for (const std::uint32_t v : vertices) {
            const glm::vec3 p = park.vertices[v].position;
            // The comparison is strict, so a corner exactly on the floor's edge counts as off it.
            const bool on_floor = std::abs(p.x) < kFloorSize.x * 0.5f && std::abs(p.z) < kFloorSize.z * 0.5f;
            EXPECT_FALSE(on_floor) << p.x << ", " << p.z;
        }
    }
    for (const std::uint32_t v : part_vertices(park, "ground")) {
        // Minus half the thickness is the slab's underside; ground below it cannot show through
        // the court.
        EXPECT_LT(park.vertices[v].position.y, -kFloorSize.y * 0.5f)
            << "the ground is under the floor's slab";
    }
}

}  // namespace
