// Geometry rebuilt each frame (particle billboards, trail ribbons, net strands), the sun's shadow
// projection and the quality levels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/gradient.h"
#include "platform/core/scene.h"
#include "platform/render/particles.h"
#include "platform/render/quality.h"
#include "platform/render/shadow.h"
#include "platform/render/trails.h"

namespace {

using namespace cv::render;

// The append functions add to both lists without clearing them, and the indices count from the
// start of `vertices`. A case that needs counts of its own therefore takes a fresh Geometry.
struct Geometry {
    std::vector<EffectVertex> vertices;
    std::vector<std::uint32_t> indices;
};

TEST(RenderParticles, LooksComeFromTheSystemsNames) {
    struct Case {
        const char* name;
        ParticleLook look;
        bool adds_light;
    };
    const Case cases[] = {
        {"FireParticle", ParticleLook::Fire, true},
        {"UpgradeParticle", ParticleLook::Sparkle, true},
        {"RankUpSparkles", ParticleLook::Sparkle, true},
        {"Confetti", ParticleLook::Sparkle, true},
        {"SweatParticle", ParticleLook::Drop, false},
        {"HoopDust", ParticleLook::Puff, false},
        {"", ParticleLook::Puff, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(particle_look_for(c.name), c.look) << c.name;
        EXPECT_EQ(particle_look_adds_light(c.look), c.adds_light) << c.name;
    }
}

TEST(RenderParticles, EachLiveParticleIsASquareFacingTheCamera) {
    using P = cv::ParticleSystem::Particle;
    // The dead particle stands between the two live ones, so leaving it out must also close the
    // gap in the output: the second square drawn belongs to particles[2].
    const std::vector<P> particles = {
        {.position = {1.0f, 2.0f, 3.0f},
         .color = {1.0f, 0.5f, 0.0f, 1.0f},
         .size = 0.2f,
         .age = 0.1f,
         .lifetime = 1.0f},
        // Dead already: fully faded, left out.
        {.position = {0.0f, 0.0f, 0.0f},
         .color = {1.0f, 1.0f, 1.0f, 1.0f},
         .size = 0.2f,
         .age = 1.0f,
         .lifetime = 1.0f},
        // Three quarters through its life: fading.
        {.position = {0.0f, 1.0f, 0.0f},
         .color = {1.0f, 1.0f, 1.0f, 1.0f},
         .size = 0.4f,
         .age = 0.8f,
         .lifetime = 1.0f},
    };
    Geometry g;
    const glm::vec3 right{1.0f, 0.0f, 0.0f};
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    // The result counts squares, not triangles: two live particles give 2 x 4 = 8 vertices and 2 x
    // 6 = 12 indices.
    EXPECT_EQ(append_particle_quads(particles, ParticleLook::Sparkle, right, up, g.vertices, g.indices), 2u);
    ASSERT_EQ(g.vertices.size(), 8u);
    ASSERT_EQ(g.indices.size(), 12u);
    glm::vec3 centre{0.0f};
    for (int i = 0; i < 4; ++i) centre += g.vertices[static_cast<std::size_t>(i)].position * 0.25f;
    EXPECT_NEAR(glm::distance(centre, particles[0].position), 0.0f, 1e-6f);
    // Corner 1 lies one full size from corner 0 along `right`, and corner 3 one along `up`. As
    // these axes are x and y here, the size can be read straight from the coordinates.
    EXPECT_NEAR(g.vertices[1].position.x - g.vertices[0].position.x, 0.2f, 1e-6f) << "size across";
    EXPECT_NEAR(g.vertices[3].position.y - g.vertices[0].position.y, 0.2f, 1e-6f) << "size up";
    EXPECT_FLOAT_EQ(g.vertices[0].color.a, 1.0f);
    // Vertex 4 is the first corner of the second square, the particle at 0.8 of its life. Its own
    // alpha is 1, so the 0.5 comes from the fade alone.
    EXPECT_NEAR(g.vertices[4].color.a, 0.5f, 1e-5f);
    for (const std::uint32_t i : g.indices) EXPECT_LT(i, g.vertices.size());
    // Appending keeps what was there: indices point at the new vertices.
    EXPECT_EQ(append_particle_quads(particles, ParticleLook::Fire, right, up, g.vertices, g.indices), 2u);
    // Index 12 is the first one the second call wrote, and 8 vertices were there before it.
    // Without that offset the new triangles would draw the first call's squares again.
    EXPECT_EQ(g.indices[12], 8u);
    // Fire shrinks as it burns out, puffs grow.
    Geometry fire;
    Geometry puff;
    append_particle_quads(std::span(particles).subspan(2), ParticleLook::Fire, right, up, fire.vertices,
                          fire.indices);
    append_particle_quads(std::span(particles).subspan(2), ParticleLook::Puff, right, up, puff.vertices,
                          puff.indices);
    EXPECT_LT(fire.vertices[1].position.x - fire.vertices[0].position.x, 0.4f);
    EXPECT_GT(puff.vertices[1].position.x - puff.vertices[0].position.x, 0.4f);
}

class RenderTrail : public ::testing::Test {
protected:
    cv::Engine engine_;
    // A reference to a component in the engine's scene. engine_ must stay declared above it, since
    // members are initialised in the order of their declaration.
    cv::TrailRenderer& trail_ = engine_.scene().create_object("Trail").add_component<cv::TrailRenderer>();
};

TEST_F(RenderTrail, RibbonRunsThroughThePointsToTheHead) {
    trail_.set_time(1.0f);
    // The points are 1 m apart, far more than this distance, so each sample adds one. The oldest
    // is 0.4 s old at the end, within the trail's time of 1 s, so all five remain.
    trail_.set_min_vertex_distance(0.01f);
    trail_.set_width(0.4f, 0.0f);
    cv::Gradient colors;
    // Colours come first and alphas second, each with its place along the trail: red and opaque at
    // 0, the head, to blue and clear at 1.
    ASSERT_TRUE(colors.set_keys({{{1.0f, 0.0f, 0.0f}, 0.0f}, {{0.0f, 0.0f, 1.0f}, 1.0f}},
                                {{1.0f, 0.0f}, {0.0f, 1.0f}}));
    trail_.set_color(colors);
    for (int i = 0; i < 5; ++i) {
        trail_.transform().set_position({0.0f, 0.0f, static_cast<float>(i)});
        trail_.sample(0.1 * i);
    }
    ASSERT_EQ(trail_.points().size(), 5u);
    // The camera stands off along x from a trail that runs along z, so a ribbon turned towards it
    // has its width along y. The head is 1 m past the last point.
    const glm::vec3 camera{10.0f, 0.0f, 2.0f};
    const glm::vec3 head{0.0f, 0.0f, 5.0f};
    Geometry g;
    // Five points and the head: five pieces, two triangles each.
    EXPECT_EQ(append_trail_ribbon(trail_, 0.4, head, glm::vec4(1.0f), camera, g.vertices, g.indices), 10u);
    ASSERT_EQ(g.vertices.size(), 12u);
    EXPECT_EQ(g.indices.size(), 30u);
    // The head end: full width across the view, the gradient's start colour.
    const EffectVertex& a = g.vertices[10];
    // Vertices come in pairs with the oldest point first, so six places give 12 of them and the
    // head's pair is the last, 10 and 11.
    const EffectVertex& b = g.vertices[11];
    EXPECT_NEAR(glm::distance(a.position, b.position), 0.4f, 1e-5f);
    EXPECT_NEAR(std::abs(a.position.y - b.position.y), 0.4f, 1e-5f) << "across the line of sight";
    EXPECT_NEAR(a.color.r, 1.0f, 1e-5f);
    EXPECT_NEAR(a.color.a, 1.0f, 1e-5f);
    // The oldest point, 0.4 s old of 1 s: 40 % along the width and the colours.
    EXPECT_NEAR(glm::distance(g.vertices[0].position, g.vertices[1].position), 0.24f, 1e-5f);
    // With 0.4 of its time gone, 0.6 is left of both: 0.4 x 0.6 = 0.24 m of width, and an alpha of
    // 1 x 0.6.
    EXPECT_NEAR(g.vertices[0].color.a, 0.6f, 1e-4f);
    // Tinted by the material.
    Geometry tinted;
    append_trail_ribbon(trail_, 0.4, head, {0.5f, 1.0f, 1.0f, 0.5f}, camera, tinted.vertices, tinted.indices);
    EXPECT_NEAR(tinted.vertices[10].color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(tinted.vertices[10].color.a, 0.5f, 1e-5f);
}

TEST_F(RenderTrail, NothingToDrawWithoutTwoPlaces) {
    Geometry g;
    const glm::vec3 camera{10.0f, 0.0f, 0.0f};
    EXPECT_EQ(
        append_trail_ribbon(trail_, 0.0, {0.0f, 0.0f, 0.0f}, glm::vec4(1.0f), camera, g.vertices, g.indices),
        0u);
    trail_.sample(0.0);
    ASSERT_EQ(trail_.points().size(), 1u);
    // One point, and the head where it is.
    EXPECT_EQ(append_trail_ribbon(trail_, 0.0, trail_.points()[0].position, glm::vec4(1.0f), camera,
                                  g.vertices, g.indices),
              0u);
    EXPECT_TRUE(g.vertices.empty());
    // The head moved on: a piece.
    EXPECT_EQ(
        append_trail_ribbon(trail_, 0.0, {0.0f, 1.0f, 0.0f}, glm::vec4(1.0f), camera, g.vertices, g.indices),
        2u);
}

// A straight tube of 0.2 m radius: `rings` rings `drop` apart going down from `top`.
std::vector<glm::vec3> TubeNodes(int segments, int rings, const glm::vec3& top, float drop) {
    // Node s of ring r lands at index r * segments + s, the top ring first. A ring's first node is
    // not repeated at its end, so whoever joins the nodes has to wrap round from the last to the
    // first.
    std::vector<glm::vec3> nodes;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const float a = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
            nodes.push_back(top +
                            glm::vec3(0.2f * std::cos(a), -drop * static_cast<float>(r), 0.2f * std::sin(a)));
        }
    }
    return nodes;
}

TEST(RenderNet, StrandsMakeADiamondMeshClosedAtTheBottom) {
    const int segments = 12;
    const int rings = 8;
    const std::vector<glm::vec3> nodes = TubeNodes(segments, rings, glm::vec3(0.0f), 0.05f);
    Geometry g;
    const glm::vec3 camera{0.0f, 0.0f, -10.0f};
    // Two strands leave each node for the ring below, 7 gaps x 12 nodes x 2 = 168, and 12 more
    // close the bottom ring: 180 in all.
    EXPECT_EQ(append_net_strands(nodes, segments, rings, 0.01f, 0.0f, glm::vec4(1.0f), camera, g.vertices,
                                 g.indices),
              static_cast<std::size_t>((rings - 1) * segments * 2 + segments));
    EXPECT_EQ(g.indices.size(), g.vertices.size() / 4 * 6);
    // A node list that does not match the shape draws nothing rather than reading past it.
    Geometry none;
    EXPECT_EQ(append_net_strands(std::span(nodes).first(nodes.size() - 1), segments, rings, 0.01f, 0.0f,
                                 glm::vec4(1.0f), camera, none.vertices, none.indices),
              0u);
    EXPECT_TRUE(none.vertices.empty());
}

// The tube reads in depth: the ends of strands on the camera's side are in the net's colour, those
// on the far side darker, whichever side the camera stands.
TEST(RenderNet, StrandsFacingTheCameraAreBrightAndTheFarOnesDarker) {
    const int segments = 12;
    const int rings = 3;
    const std::vector<glm::vec3> nodes = TubeNodes(segments, rings, {0.0f, 3.0f, 12.0f}, 0.1f);
    const glm::vec4 white(1.0f);
    for (const glm::vec3 camera : {glm::vec3(0.0f, 2.0f, 4.0f), glm::vec3(6.0f, 3.0f, 12.0f)}) {
        Geometry g;
        append_net_strands(nodes, segments, rings, 0.01f, 0.0f, white, camera, g.vertices, g.indices);
        ASSERT_FALSE(g.vertices.empty());
        const glm::vec3 axis{0.0f, 0.0f, 12.0f};
        glm::vec3 towards = camera - axis;
        // Heights are dropped so that only the direction round the tube counts: the first camera
        // gives (0, 0, -1), the second (1, 0, 0).
        towards.y = 0.0f;
        towards = glm::normalize(towards);
        // Both start at a value that fails the checks below, so the test cannot pass without
        // finding vertices on the near side and on the far side.
        float nearest = 0.0f;
        float farthest = 1.0f;
        for (const EffectVertex& v : g.vertices) {
            glm::vec3 out = v.position - axis;
            out.y = 0.0f;
            const float side = glm::dot(glm::normalize(out), towards);
            // 0.95 is the cosine of about 18 degrees while the nodes stand 30 degrees apart, so of
            // the node columns only the one straight towards the camera, or straight away from it,
            // falls in a band.
            if (side > 0.95f) nearest = std::max(nearest, v.color.r);
            if (side < -0.95f) farthest = std::min(farthest, v.color.r);
            EXPECT_EQ(v.color.a, 1.0f);
        }
        EXPECT_GT(nearest, 0.97f);
        EXPECT_LT(farthest, 0.6f);
    }
}

TEST(RenderNet, FarStrandsKeepAVisibleWidth) {
    Geometry near_g;
    Geometry far_g;
    const glm::vec3 camera{0.0f, 0.0f, 0.0f};
    const float per_metre = 0.002f;  // what a pixel spans at 1 m
    append_strand({-0.1f, 0.0f, 1.0f}, {0.1f, 0.0f, 1.0f}, 0.01f, per_metre, glm::vec4(1.0f), camera,
                  near_g.vertices, near_g.indices);
    append_strand({-0.1f, 0.0f, 20.0f}, {0.1f, 0.0f, 20.0f}, 0.01f, per_metre, glm::vec4(1.0f), camera,
                  far_g.vertices, far_g.indices);
    EXPECT_NEAR(glm::distance(near_g.vertices[0].position, near_g.vertices[1].position), 0.01f, 1e-6f);
    // At 20 m a pixel spans 20 x 0.002 = 0.04 m, more than the strand's 0.01, so the width is
    // raised to that. At 1 m it spans only 0.002 and the strand keeps its real width.
    EXPECT_NEAR(glm::distance(far_g.vertices[0].position, far_g.vertices[1].position), 0.04f, 1e-5f);
    // A zero-length strand adds nothing.
    Geometry zero;
    append_strand({1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 0.01f, per_metre, glm::vec4(1.0f), camera,
                  zero.vertices, zero.indices);
    // Two equal ends give no direction to lay a width across, and normalising a zero vector would
    // put NaN into the vertices.
    EXPECT_TRUE(zero.vertices.empty());
}

TEST(RenderShadow, LightProjectionCoversTheCourt) {
    const glm::vec3 to_ground = glm::normalize(glm::vec3(0.4f, -0.8f, 0.4f));
    const glm::vec3 centre{0.0f, 1.5f, -0.4f};
    // The centre's z of -0.4 is midway between the ends at -16.4 and 15.6. The farthest corners
    // are 9.5 across, 1.5 down and 16 along from it, about 18.7 m, which the radius covers with
    // room to spare.
    const float radius = 21.0f;
    const glm::mat4 m = light_view_projection(to_ground, centre, radius, 2048);
    const auto clip = [&](glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); };
    // One texel is 2 / 2048 in clip units, as clip space runs from -1 to 1. The centre may be off
    // by that much because the projection moves in whole texels, which the next test checks.
    EXPECT_NEAR(clip(centre).x, 0.0f, 2.0f / 2048.0f);
    EXPECT_NEAR(clip(centre).y, 0.0f, 2.0f / 2048.0f);
    // The court's corners (28 x 15 m and its run-off) and the top of the hoop land inside.
    for (const glm::vec3 corner : {glm::vec3(-9.5f, 0.0f, -16.4f), glm::vec3(9.5f, 0.0f, 15.6f),
                                   glm::vec3(9.5f, 0.0f, -16.4f), glm::vec3(0.0f, 4.0f, 12.4f)}) {
        const glm::vec3 c = clip(corner);
        EXPECT_LT(std::abs(c.x), 1.0f);
        EXPECT_LT(std::abs(c.y), 1.0f);
        EXPECT_GT(c.z, -1.0f);
        EXPECT_LT(c.z, 1.0f);
    }
    // Along the sun's rays only the depth changes, growing away from the sun.
    const glm::vec3 a = clip({2.0f, 1.0f, 3.0f});
    const glm::vec3 b = clip(glm::vec3(2.0f, 1.0f, 3.0f) + to_ground * 3.0f);
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_GT(b.z, a.z);
}

// When the centre follows something that moves, a shift by part of a texel would make shadow edges
// crawl. A fixed world point must therefore land a whole number of texels from where it was,
// whatever the shift.
TEST(RenderShadow, ProjectionMovesInWholeTexels) {
    const glm::vec3 to_ground = glm::normalize(glm::vec3(0.4f, -0.8f, 0.4f));
    const int size = 1024;
    const float radius = 20.0f;
    const float texel = 2.0f / static_cast<float>(size);  // in clip units
    const glm::vec3 point{3.0f, 0.0f, 4.0f};
    const glm::mat4 at = light_view_projection(to_ground, {0.0f, 0.0f, 0.0f}, radius, size);
    for (const float shift : {0.005f, 0.013f, 0.2f, 1.0f}) {
        const glm::mat4 moved = light_view_projection(to_ground, {shift, 0.0f, 0.0f}, radius, size);
        const glm::vec2 p0 = glm::vec2(at * glm::vec4(point, 1.0f));
        const glm::vec2 p1 = glm::vec2(moved * glm::vec4(point, 1.0f));
        const glm::vec2 steps = (p1 - p0) / texel;
        // A shift too small to reach the next texel gives 0 steps, which passes as well. The
        // tolerance of a hundredth of a texel takes up float rounding.
        EXPECT_NEAR(steps.x, std::round(steps.x), 1e-2f) << shift;
        EXPECT_NEAR(steps.y, std::round(steps.y), 1e-2f) << shift;
    }
}

TEST(RenderQuality, LevelsStepDown) {
    const QualitySettings high = settings_for(Quality::High);
    const QualitySettings medium = settings_for(Quality::Medium);
    const QualitySettings low = settings_for(Quality::Low);
    EXPECT_TRUE(high.shadows);
    EXPECT_TRUE(medium.shadows);
    EXPECT_FALSE(low.shadows);
    // A level without shadows also asks for no map, so the size and the flag have to change
    // together.
    EXPECT_EQ(low.shadow_map_size, 0);
    EXPECT_GT(high.shadow_map_size, medium.shadow_map_size);
    EXPECT_EQ(high.resolution_scale, 1.0f);
    EXPECT_GT(medium.resolution_scale, low.resolution_scale);
    EXPECT_GT(low.resolution_scale, 0.0f);
    EXPECT_GT(high.msaa_samples, medium.msaa_samples);
    EXPECT_EQ(low.msaa_samples, 0);
    for (const Quality q : {Quality::High, Quality::Medium, Quality::Low}) {
        // Each level's name must lead back to the same level. An unknown name gives an empty
        // optional instead of some default, so the caller has to choose what to do then.
        EXPECT_EQ(quality_from_name(quality_name(q)), q);
    }
    EXPECT_FALSE(quality_from_name("ultra").has_value());
    EXPECT_FALSE(quality_from_name("High").has_value()) << "names are lower case";
}

}  // namespace
