// TrailRenderer: points sampled from the moving object, spacing, expiry, clear, the emitting flag,
// and what happens across deactivation (the ball's trail is switched on and off between shots).
#include "platform/core/trail_renderer.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"

namespace anim_test {
namespace {

using cv::TrailRenderer;

// Moves an object frame by frame and checks which of its positions the trail keeps. The trail
// helper creates a ball whose points last half a second, and move shifts it before each frame so
// that the frame samples the new place. Points enter at the back when the trail is emitting and
// the object has moved far enough, and they leave by age or through clear.
class TrailTest : public EngineTest {
protected:
    TrailRenderer& trail() {
        TrailRenderer& t = object("Ball").add_component<TrailRenderer>();
        t.set_time(0.5f);
        return t;
    }
    // Moves the object by `step` every frame for n frames.
    void move(TrailRenderer& t, int n, const glm::vec3& step) {
        for (int i = 0; i < n; ++i) {
            // Moving comes before the frame, so after n steps the newest point is n steps from the
            // start, not n - 1.
            t.transform().translate(step);
            run_frames(1);
        }
    }
};

TEST_F(TrailTest, IsARendererOfTheTrailKind) {
    TrailRenderer& t = trail();
    // Looking the component up by its base type must find the trail, so code that handles
    // renderers in general also reaches trails.
    cv::Renderer* as_renderer = t.object().get_component<cv::Renderer>();
    ASSERT_EQ(as_renderer, &t);
    EXPECT_EQ(as_renderer->kind(), cv::RendererKind::Trail);
    EXPECT_TRUE(t.emitting());
}

TEST_F(TrailTest, SamplesTheObjectsWorldPositionEachFrame) {
    cv::SceneObject& holder = object("Holder");
    holder.transform().set_position({10.0f, 0.0f, 0.0f});
    TrailRenderer& t = object("Ball", &holder).add_component<TrailRenderer>();
    move(t, 5, {0.0f, 0.0f, 1.0f});
    ASSERT_EQ(t.position_count(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(t.position(i).x, 10.0f, 1e-5f) << "world, not local";
        EXPECT_NEAR(t.position(i).z, static_cast<float>(i + 1), 1e-5f);
    }
    EXPECT_EQ(t.position(99), glm::vec3(0.0f)) << "out of range reads as the origin";
}

TEST_F(TrailTest, SmallMovesAddNoPoint) {
    TrailRenderer& t = trail();
    t.set_min_vertex_distance(0.5f);
    // The first point needs no movement; the spacing counts only from an existing point.
    run_frames(1);
    ASSERT_EQ(t.position_count(), 1u);
    move(t, 3, {0.125f, 0.0f, 0.0f});
    EXPECT_EQ(t.position_count(), 1u);
    // Three steps make 0.375 and the fourth makes exactly 0.5, as 0.125 has no rounding in binary.
    // Reaching the distance is enough; it need not be exceeded.
    move(t, 1, {0.125f, 0.0f, 0.0f});
    EXPECT_EQ(t.position_count(), 2u) << "0.5 m from the last point";
}

TEST_F(TrailTest, PointsExpireAfterTheTrailsTime) {
    TrailRenderer& t = trail();
    // One second of movement against a 0.5 s limit leaves the newest 30 points. A point aged
    // exactly 0.5 s is already gone, hence the strict comparison below.
    move(t, 60, {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(t.position_count(), 30u) << "half a second of points";
    const double now = engine().clock().time;
    for (const auto& p : t.points()) EXPECT_LT(now - p.time, 0.5);
    EXPECT_NEAR(t.points().back().position.y, 60.0f, 1e-4f) << "newest last";
}

TEST_F(TrailTest, ClearDropsEveryPoint) {
    TrailRenderer& t = trail();
    move(t, 10, {1.0f, 0.0f, 0.0f});
    ASSERT_EQ(t.position_count(), 10u);
    t.clear();
    EXPECT_EQ(t.position_count(), 0u);
    // The object has not moved since the clear, yet a point appears, so clear also resets the
    // spacing check.
    run_frames(1);
    ASSERT_EQ(t.position_count(), 1u);
    EXPECT_NEAR(t.position(0).x, 10.0f, 1e-5f) << "starts again where the object is";
}

TEST_F(TrailTest, NotEmittingAddsNothingAndLetsPointsExpire) {
    TrailRenderer& t = trail();
    move(t, 10, {1.0f, 0.0f, 0.0f});
    t.set_emitting(false);
    move(t, 10, {1.0f, 0.0f, 0.0f});
    EXPECT_LE(t.position_count(), 10u);
    // Emission stopped at x = 10, so a larger x would mean that a point was added afterwards.
    for (const auto& p : t.points()) EXPECT_LE(p.position.x, 10.0f + 1e-5f);
    // Makes 40 frames without emission, about 0.67 s, which outlasts the 0.5 s life of the last
    // point.
    move(t, 30, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(t.position_count(), 0u);
}

TEST_F(TrailTest, DeactivatedTrailKeepsItsPointsUntilCleared) {
    TrailRenderer& t = trail();
    move(t, 10, {1.0f, 0.0f, 0.0f});
    t.object().set_active(false);
    run_frames(5);
    EXPECT_EQ(t.position_count(), 10u) << "an inactive trail does not sample or age";

    // Reused like the ball's default trail: activate, clear the old points, fly somewhere else.
    t.object().set_active(true);
    // Clearing before the next frame keeps the old flight from being joined to the new position.
    t.clear();
    t.transform().set_position({0.0f, 5.0f, 0.0f});
    run_frames(1);
    ASSERT_EQ(t.position_count(), 1u);
    EXPECT_EQ(t.position(0), glm::vec3(0.0f, 5.0f, 0.0f));
}

TEST_F(TrailTest, ZeroTimeKeepsNoPoints) {
    TrailRenderer& t = trail();
    // A negative time is stored as 0. No point is younger than that, so each one is dropped in the
    // frame that samples it.
    t.set_time(-1.0f);
    EXPECT_EQ(t.time(), 0.0f);
    move(t, 5, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(t.position_count(), 0u);
}

}  // namespace
}  // namespace anim_test
