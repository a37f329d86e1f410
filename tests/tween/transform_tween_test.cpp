// Transform tweens: moves (world, local, one axis), rotations in each mode, scale, punch and
// shake, and a hoop shake built as the game builds it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "tween_fixture.h"

namespace tween_test {
namespace {

// Degrees between two rotations.
float angle_between(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // push the dot product just above 1, where acos gives NaN, hence the min. The dot product is
    // the cosine of half the angle: 90 degrees apart gives about 0.707, acos 45 degrees, doubled
    // to 90.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

void expect_vec3_near(const glm::vec3& actual, const glm::vec3& expected, float tolerance,
                      const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(TweenTest, MovesReachWorldAndLocalPositionsUnderAParent) {
    cv::SceneObject& parent = object("parent");
    // The parent's offset and scale make world and local results differ. The world move goes from
    // (10, 0, 0) to (0, 4, 0) and passes (5, 2, 0), while the local end (0, 4, 0) is seen from the
    // world at (10 + 2 * 0, 2 * 4, 0).
    parent.transform().set_position({10.0f, 0.0f, 0.0f});
    parent.transform().set_local_scale(glm::vec3(2.0f));
    cv::SceneObject& world = scene().create_object("world", &parent);
    cv::SceneObject& local = scene().create_object("local", &parent);
    tweens().move(world.transform(), {0.0f, 4.0f, 0.0f}, 1.0f).set_ease(cv::Ease::Linear);
    tweens().move_local(local.transform(), {0.0f, 4.0f, 0.0f}, 1.0f).set_ease(cv::Ease::Linear);
    run_frames(30);
    expect_vec3_near(world.transform().position(), {5.0f, 2.0f, 0.0f}, 1e-4f, "world half way");
    expect_vec3_near(local.transform().local_position(), {0.0f, 2.0f, 0.0f}, 1e-4f, "local half way");
    run_frames(30);
    expect_vec3_near(world.transform().position(), {0.0f, 4.0f, 0.0f}, 1e-4f, "world end");
    expect_vec3_near(local.transform().position(), {10.0f, 8.0f, 0.0f}, 1e-4f,
                     "local end, seen from the world");
}

TEST_F(TweenTest, AxisMovesLeaveTheOtherAxesToOthers) {
    cv::SceneObject& o = object();
    o.transform().set_position({1.0f, 2.0f, 3.0f});
    // The coin spread: x and y at once, each its own tween.
    tweens().move_axis(o.transform(), cv::Axis::X, -1.0f, 0.5f).set_ease(cv::Ease::OutCubic);
    tweens().move_local_axis(o.transform(), cv::Axis::Y, 5.0f, 0.5f).set_ease(cv::Ease::OutCubic);
    // With set_relative the 1 is an offset from the start, so z goes from 3 to 4. Each of the
    // three tweens may write only its own axis, or it would undo what the others wrote in the same
    // frame.
    tweens().move_local_axis(o.transform(), cv::Axis::Z, 1.0f, 0.25f).set_relative();
    run_frames(30);
    expect_vec3_near(o.transform().position(), {-1.0f, 5.0f, 4.0f}, 1e-5f, "end");
}

struct RotateCase {
    const char* name;
    glm::vec3 start;
    glm::vec3 end;
    // Fast takes the shorter way for each angle: 20 to 300 becomes -80, so half way is -20.
    // FastBeyond360 uses the plain difference: 350 to 10 is -340, so half way is 180.
    cv::RotateMode mode;
    glm::vec3 half_way;  // Euler degrees
};

TEST_F(TweenTest, RotationsTakeThePathOfTheirMode) {
    const RotateCase cases[] = {
        {"fast takes the short way round", {0, 0, 0}, {0, 270, 0}, cv::RotateMode::Fast, {0, -45, 0}},
        {"beyond 360 goes the long way", {0, 0, 0}, {0, 270, 0}, cv::RotateMode::FastBeyond360, {0, 135, 0}},
        {"fast through 360", {0, 350, 0}, {0, 10, 0}, cv::RotateMode::Fast, {0, 0, 0}},
        {"beyond 360 back through 180", {0, 350, 0}, {0, 10, 0}, cv::RotateMode::FastBeyond360, {0, 180, 0}},
        {"fast to a negative angle (the hoop shake)",
         {0, 0, 0},
         {-5, 0, 0},
         cv::RotateMode::Fast,
         {-2.5f, 0, 0}},
        {"fast on two axes", {10, 20, 0}, {-10, 300, 0}, cv::RotateMode::Fast, {0, -20, 0}},
        {"beyond 360: whole turns", {0, 0, 0}, {0, 720, 0}, cv::RotateMode::FastBeyond360, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cv::SceneObject& o = object();
        o.transform().set_local_euler_angles(c.start);
        tweens().rotate_local(o.transform(), c.end, 1.0f, c.mode).set_ease(cv::Ease::Linear);
        run_frames(30);
        // The rotations are compared, not their Euler numbers, because different angles can mean
        // the same orientation: 360 and 0, or -45 and 315.
        EXPECT_LT(angle_between(o.transform().local_rotation(), cv::quat_from_euler(c.half_way)), 0.01f);
        run_frames(30);
        EXPECT_LT(angle_between(o.transform().local_rotation(), cv::quat_from_euler(c.end)), 0.01f);
        scene().destroy(o);
    }
}

TEST_F(TweenTest, WorldAndLocalRotationsAndAxisAdditions) {
    cv::SceneObject& parent = object("parent");
    // With the parent turned by 90 degrees, a tween that wrote 45 as a local angle would leave the
    // child at 135 in the world.
    parent.transform().set_euler_angles({0.0f, 90.0f, 0.0f});
    cv::SceneObject& world = scene().create_object("world", &parent);
    cv::SceneObject& spun_world = object("spun about the world's up");
    cv::SceneObject& spun_local = object("spun about its own up");
    // Tilting both objects by 90 degrees separates their own up axis from the world's. Upright,
    // the two axis modes would give the same result.
    spun_world.transform().set_euler_angles({90.0f, 0.0f, 0.0f});
    spun_local.transform().set_euler_angles({90.0f, 0.0f, 0.0f});
    const glm::quat tilted = spun_world.transform().rotation();

    tweens().rotate(world.transform(), {0.0f, 45.0f, 0.0f}, 1.0f).set_ease(cv::Ease::Linear);
    tweens()
        .rotate(spun_world.transform(), {0.0f, 720.0f, 0.0f}, 1.0f, cv::RotateMode::WorldAxisAdd)
        .set_ease(cv::Ease::Linear);
    tweens()
        .rotate(spun_local.transform(), {0.0f, 720.0f, 0.0f}, 1.0f, cv::RotateMode::LocalAxisAdd)
        .set_ease(cv::Ease::Linear);
    run_frames(15);  // a quarter: half a turn added
    const glm::quat half_turn = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    // A quarter of 720 is 180 degrees. A turn about a world axis multiplies from the left of the
    // starting rotation, and a turn about the object's own axis multiplies from the right, as in
    // the next check.
    EXPECT_LT(angle_between(spun_world.transform().rotation(), half_turn * tilted), 0.05f);
    EXPECT_LT(angle_between(spun_local.transform().rotation(), tilted * half_turn), 0.05f);
    run_frames(45);
    // The world rotation of the child reached 45 degrees although its parent is turned.
    EXPECT_LT(angle_between(world.transform().rotation(), cv::quat_from_euler({0.0f, 45.0f, 0.0f})), 0.01f);
    // 720 degrees are two whole turns, so both objects end at the tilt they started with.
    EXPECT_LT(angle_between(spun_world.transform().rotation(), tilted), 0.05f);
    EXPECT_LT(angle_between(spun_local.transform().rotation(), tilted), 0.05f);
}

TEST_F(TweenTest, QuaternionRotationsTakeTheShortestArc) {
    cv::SceneObject& o = object();
    const glm::quat end = glm::angleAxis(glm::radians(-100.0f), glm::normalize(glm::vec3(1, 1, 0)));
    tweens().rotate_local_quaternion(o.transform(), end, 1.0f).set_ease(cv::Ease::Linear);
    run_frames(30);
    // The whole arc is 100 degrees. Being 50 from the identity and 50 from the end at half time
    // puts the rotation on the shortest path; going round the other way would be 260 degrees.
    EXPECT_NEAR(angle_between(o.transform().local_rotation(), glm::quat(1, 0, 0, 0)), 50.0f, 0.01f);
    EXPECT_NEAR(angle_between(o.transform().local_rotation(), end), 50.0f, 0.01f);
    run_frames(30);
    EXPECT_LT(angle_between(o.transform().local_rotation(), end), 0.01f);
}

TEST_F(TweenTest, ScaleTweensWriteTheLocalScale) {
    cv::SceneObject& o = object();
    o.transform().set_local_scale({1.0f, 2.0f, 3.0f});
    tweens().scale(o.transform(), {3.0f, 2.0f, 1.0f}, 1.0f).set_ease(cv::Ease::Linear);
    run_frames(30);
    // Each axis has its own way to go: 1 to 3, 2 to 2 and 3 to 1 all pass 2 at half time.
    expect_vec3_near(o.transform().local_scale(), {2.0f, 2.0f, 2.0f}, 1e-4f, "half way");
    // Grow from nothing: from() jumps to 0 at once.
    cv::SceneObject& text = object("text");
    // The 0 given here is where the tween begins, and it ends at the scale the object had before,
    // which is 1. The check that follows runs before any frame, so the jump must happen inside
    // from().
    tweens().scale_uniform(text.transform(), 0.0f, 0.5f).from();
    EXPECT_EQ(text.transform().local_scale(), glm::vec3(0.0f));
    run_frames(30);
    EXPECT_EQ(o.transform().local_scale(), glm::vec3(3.0f, 2.0f, 1.0f));
    EXPECT_EQ(text.transform().local_scale(), glm::vec3(1.0f));
}

// Peak distance from the start along `direction` while a tween runs, both ways.
struct Excursion {
    float forward = 0.0f;
    // Kept as a positive distance, and it stays 0 when the object does not swing past its start.
    float backward = 0.0f;
};

TEST_F(TweenTest, PunchesSpringOutAndBackToTheStart) {
    struct Case {
        float elasticity;
        bool overshoots_back;
    };
    for (const Case c : {Case{1.0f, true}, Case{0.5f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE("elasticity " + std::to_string(c.elasticity));
        cv::SceneObject& o = object();
        // A start away from the origin shows that the punch is an offset and that it returns to
        // this point, not to zero.
        const glm::vec3 start{1.0f, 1.0f, 1.0f};
        o.transform().set_local_position(start);
        Excursion seen;
        // The callback refers to locals of this iteration. The tween lasts 1 s and the 60 frames
        // below finish it before they go out of scope.
        tweens().punch_position(o.transform(), {0.0f, 0.5f, 0.0f}, 1.0f, 10, c.elasticity).on_update([&] {
            const glm::vec3 d = o.transform().local_position() - start;
            EXPECT_NEAR(d.x, 0.0f, 1e-6f);
            seen.forward = std::max(seen.forward, d.y);
            seen.backward = std::max(seen.backward, -d.y);
        });
        run_frames(60);
        EXPECT_EQ(o.transform().local_position(), start);
        EXPECT_NEAR(seen.forward, 0.5f, 0.01f);
        // The swing back is limited to the punch times the elasticity: 0.5 at 1, 0.25 at 0.5, and
        // none at 0 apart from the tolerance.
        EXPECT_LE(seen.backward, 0.5f * c.elasticity + 1e-4f);
        // Checks both directions at once: an elastic punch must swing back clearly, by more than
        // 0.1, and one with elasticity 0 must not.
        EXPECT_EQ(seen.backward > 0.1f, c.overshoots_back);
    }
}

TEST_F(TweenTest, ShakesStayWithinTheirStrengthFadeAndEndAtTheStart) {
    // A flat shake (no z) and an even one, side by side.
    cv::SceneObject& flat = object("flat");
    cv::SceneObject& even = object("even");
    const glm::vec3 start{0.0f, 5.0f, -3.0f};
    flat.transform().set_local_position(start);
    even.transform().set_local_position(start);
    const glm::vec3 flat_strength{1.0f, 0.5f, 0.0f};
    tweens().shake_position(flat.transform(), 0.5f, flat_strength, 10, 90.0f, true).on_update([&] {
        const glm::vec3 d = flat.transform().local_position() - start;
        // The strength limits each axis separately. The zero in z has to give exactly no movement,
        // so that check has no tolerance.
        EXPECT_LE(std::abs(d.x), flat_strength.x + 1e-5f);
        EXPECT_LE(std::abs(d.y), flat_strength.y + 1e-5f);
        EXPECT_EQ(d.z, 0.0f);
    });
    // Five jolts of 0.1 s at full, 3/4, 1/2 and 1/4 strength, then back.
    std::vector<float> sizes;
    tweens().shake_position(even.transform(), 0.5f, glm::vec3(1.0f), 10, 90.0f, true).on_update([&] {
        sizes.push_back(glm::length(even.transform().local_position() - start));
    });
    run_frames(30);
    EXPECT_EQ(flat.transform().local_position(), start);
    EXPECT_EQ(even.transform().local_position(), start);
    // One size per frame. This must be an ASSERT, because the loop below indexes the vector and
    // would read past its end if updates were lacking.
    ASSERT_EQ(sizes.size(), 30u);
    const float expected_peaks[] = {1.0f, 0.75f, 0.5f, 0.25f};
    for (int jolt = 0; jolt < 4; ++jolt) {
        // A jolt takes 6 frames and reaches its peak on the last of them, so the indices are 5,
        // 11, 17 and 23. The remaining 6 frames are the way back to the start.
        EXPECT_NEAR(sizes[static_cast<std::size_t>(6 * (jolt + 1) - 1)], expected_peaks[jolt], 1e-3f)
            << "jolt " << jolt;
    }
}

// The same seed gives the same shake: its directions come from the engine's random source.
TEST(TweenShake, RepeatsWithTheSameSeed) {
    // Each call builds its own engine, so two runs share no random state and the seed is the only
    // thing that differs between them.
    auto run = [](std::uint64_t seed) {
        cv::Engine engine(cv::EngineConfig{seed});
        auto& tweens = engine.add_module<cv::TweenManager>();
        cv::SceneObject& o = engine.scene().create_object("o");
        tweens.shake_position(o.transform(), 0.5f, glm::vec3(1.0f), 10, 90.0f, false);
        std::vector<glm::vec3> path;
        for (int i = 0; i < 30; ++i) {
            engine.frame(kFrame);
            path.push_back(o.transform().local_position());
        }
        return path;
    };
    // Whole paths are compared with exact float equality, so any difference in the draws or in the
    // arithmetic of a frame counts.
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

// The hoop shake as the game builds it: rotations with falling strength, in physics-step
// updates, fast mode, InOutBounce, then back to rest.
TEST_F(TweenTest, AHoopShakeSequenceRunsInPhysicsStepsAndComesToRest) {
    cv::SceneObject& hoop = object("hoop");
    // A fixed seed makes the count, angles and durations the same on every run. They depend on the
    // order of the draws, so adding or moving a draw changes the whole sequence.
    cv::Random random(3);
    auto shake = tweens().sequence();
    shake.set_update(cv::UpdateType::Fixed);
    const int count = random.range(4, 8);
    double total = 0.0;
    for (int i = 0; i < count; ++i) {
        // Falls evenly from 1 to 1 / count; with four swings it is 1, 0.75, 0.5 and 0.25. It
        // scales both angle and duration, so later swings are smaller and shorter but do not reach
        // a length of 0.
        const float f = 1.0f - static_cast<float>(i) / static_cast<float>(count);
        const int angle = random.range(-5, 20);
        const float duration = random.range(0.1f, 0.25f);
        total += f * duration;
        shake.append(tweens()
                         .rotate_local(hoop.transform(), {angle * f, 0.0f, 0.0f}, f * duration)
                         .set_ease(cv::Ease::InOutBounce));
    }
    const float back = random.range(0.1f, 0.25f);
    // The return to rest is part of the timeline too, and it is not scaled by the falling factor.
    total += back;
    shake.append(
        tweens().rotate_local(hoop.transform(), glm::vec3(0.0f), back).set_ease(cv::Ease::InOutBounce));
    EXPECT_NEAR(shake.duration(), total, 1e-5);
    // Each physics step moves it by one step; time scale 0 would stop it.
    const auto steps_before = engine().clock().fixed_step;
    while (shake.is_active() && frames_run() < 600) run_frames(1);
    // Counts physics steps and not frames, since the sequence advances only with the fixed clock.
    // The loop's limit of 600 frames turns a sequence that does not finish into a failed check
    // instead of an endless run.
    const auto steps = engine().clock().fixed_step - steps_before;
    // The sequence ends on the first 0.02 s step at or past its length: 1.01 s is 50.5 steps, so
    // 51. The small subtraction keeps a rounding error just above a whole number from demanding
    // one step more.
    EXPECT_EQ(static_cast<double>(steps), std::ceil(total / 0.02 - 1e-3));
    EXPECT_LT(angle_between(hoop.transform().local_rotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
}

}  // namespace
}  // namespace tween_test
