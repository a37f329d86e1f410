// Transforms: the Euler convention, world and local values under rotated and scaled parents,
// reparenting, look_at.
#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "core_fixture.h"

namespace glm {
// Readable parameters in test names and failures.
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

namespace core_test {
namespace {

// Bound for each component in the vector checks and default slack in the rotation check; angles in
// degrees get a wider one where they are compared.
constexpr float kEps = 1e-4f;

::testing::AssertionResult near(const glm::vec3& got, const glm::vec3& want, float eps = kEps) {
    // Each component is checked by itself, with the bound included. A NaN component makes the
    // comparison false, so it counts as a failure.
    if (glm::all(glm::lessThanEqual(glm::abs(got - want), glm::vec3(eps))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

// Same rotation: q and -q are one rotation.
::testing::AssertionResult same_rotation(const glm::quat& a, const glm::quat& b, float eps = kEps) {
    // The dot product of two unit quaternions is the cosine of half the angle between the
    // rotations, and the absolute value removes the sign. With the default eps, rotations up to
    // about 1.6 degrees apart pass.
    const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    if (d > 1.0f - eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ, |dot| = " << d;
}

bool finite(const glm::quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// Rotation matrices written out by hand (right-handed, column vectors).
glm::mat3 rot_x(float deg) {
    const float c = std::cos(glm::radians(deg)), s = std::sin(glm::radians(deg));
    // glm::mat3 takes its values column by column. They are written here row by row, as on paper,
    // and the transpose puts them right.
    return glm::transpose(glm::mat3(1, 0, 0, 0, c, -s, 0, s, c));
}
glm::mat3 rot_y(float deg) {
    const float c = std::cos(glm::radians(deg)), s = std::sin(glm::radians(deg));
    // At 90 degrees this takes +z to +x, the turn that the yaw case below expects.
    return glm::transpose(glm::mat3(c, 0, s, 0, 1, 0, -s, 0, c));
}
glm::mat3 rot_z(float deg) {
    const float c = std::cos(glm::radians(deg)), s = std::sin(glm::radians(deg));
    return glm::transpose(glm::mat3(c, -s, 0, s, c, 0, 0, 0, 1));
}

float wrap(float deg) {
    // fmod keeps the sign of its first argument, so -45 stays -45 and needs the added turn to
    // become 315.
    float w = std::fmod(deg, 360.0f);
    return w < 0 ? w + 360.0f : w;
}

// Difference of two angles, in (-180, 180].
float angle_gap(float a, float b) {
    // Keeps angles on either side of the wrap close together: 359.999 against 0.001 gives -0.002
    // and not almost a full turn.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// ---------------------------------------------------------------------------------------------
// Euler angles

class EulerTest : public ::testing::TestWithParam<glm::vec3> {};

TEST_P(EulerTest, MatrixIsYThenXThenZ) {
    const glm::vec3 e = GetParam();
    // With column vectors the rightmost matrix applies first: roll, then pitch, then yaw. Built
    // from the matrices above, the expected value does not depend on the functions under test.
    const glm::mat3 expected = rot_y(e.y) * rot_x(e.x) * rot_z(e.z);
    const glm::quat q = cv::quat_from_euler(e);
    // The three axes alone determine a rotation; the fourth vector adds one that is neither on an
    // axis nor of unit length.
    for (const glm::vec3 v :
         {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(0.3f, -2, 5)}) {
        EXPECT_TRUE(near(q * v, expected * v));
    }
}

TEST_P(EulerTest, RoundTripsToTheRotation) {
    const glm::vec3 e = GetParam();
    const glm::quat q = cv::quat_from_euler(e);
    const glm::vec3 back = cv::euler_from_quat(q);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f);
        // The upper bound is strict, so a tiny negative angle must not be rounded up to 360
        // itself.
        EXPECT_LT(back[i], 360.0f);
    }
    // Different angles may describe one rotation, so this is what must hold for each input, the
    // poles included.
    EXPECT_TRUE(same_rotation(cv::quat_from_euler(back), q));
    // Away from the poles the angles themselves come back (wrapped into [0, 360)).
    const float pitch = wrap(e.x);
    // Within 89 degrees of level there is one set of angles to expect. The -89 case wraps to
    // exactly 271 and so falls in the other branch, together with the poles and pitches beyond
    // them.
    if (pitch < 89.0f || pitch > 271.0f) {
        // Uses the gap and not a plain difference, because an angle of 0 may come back as slightly
        // less than 360.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(angle_gap(back[i], wrap(e[i])), 0.0f, 2e-3f) << "axis " << i;
    } else {
        // The other solution: pitch folded back into [-90, 90].
        EXPECT_TRUE(back.x <= 90.0f + 1e-3f || back.x >= 270.0f - 1e-3f) << back.x;
    }
}

// Besides ordinary angles the list has whole extra turns (720), both poles (90 and -90) and
// pitches past the pole: 120 comes back as 60 and 200 as 340, with yaw and roll changed to match.
INSTANTIATE_TEST_SUITE_P(
    Transform, EulerTest,
    ::testing::Values(glm::vec3(0, 0, 0), glm::vec3(30, 0, 0), glm::vec3(0, 45, 0), glm::vec3(0, 0, 60),
                      glm::vec3(10, 20, 30), glm::vec3(-30, 200, -45), glm::vec3(80, 359, 1),
                      glm::vec3(45, 90, 180), glm::vec3(0, 180, 0), glm::vec3(-89, 10, 10),
                      glm::vec3(0, -90, 0), glm::vec3(720, 30, -720), glm::vec3(120, 0, 0),
                      glm::vec3(200, 40, 10), glm::vec3(90, 30, 0), glm::vec3(-90, 0, 45)));

struct AxisCase {
    const char* name;
    glm::vec3 euler;
    // A direction before the turn; the next field is where the turn takes it.
    glm::vec3 local;
    glm::vec3 world;
};
void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << c.name;
}

class EulerAxisTest : public ::testing::TestWithParam<AxisCase> {};

// What each angle does to the engine's axes (forward +z, right +x, up +y), and that z applies
// first and y last.
TEST_P(EulerAxisTest, TurnsTheAxes) {
    const AxisCase& c = GetParam();
    EXPECT_TRUE(near(cv::quat_from_euler(c.euler) * c.local, c.world));
}

// The combined cases tell the orders apart. In roll_before_yaw, roll takes +y to -x and yaw then
// takes that to +z; with yaw first, +y would stay and roll would leave it at -x.
INSTANTIATE_TEST_SUITE_P(
    Transform, EulerAxisTest,
    ::testing::Values(AxisCase{"yaw_turns_forward_to_right", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                      AxisCase{"pitch_turns_forward_down", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                      AxisCase{"roll_turns_right_up", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                      AxisCase{"pitch_before_yaw", {90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
                      AxisCase{"roll_before_yaw", {0, 90, 90}, {0, 1, 0}, {0, 0, 1}},
                      AxisCase{"roll_before_pitch", {90, 0, 90}, {1, 0, 0}, {0, 0, 1}}),
    [](const ::testing::TestParamInfo<AxisCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// World and local

class TransformTest : public CoreTest {
protected:
    // The scene keeps the object and the transform belongs to it; without a parent the object
    // becomes a root.
    cv::Transform& make(const std::string& name, cv::SceneObject* parent = nullptr) {
        return scene().create_object(name, parent).transform();
    }
};

TEST_F(TransformTest, ChildOfARotatedScaledParent) {
    cv::Transform& p = make("p");
    p.set_local_position({1, 2, 3});
    p.set_local_euler_angles({0, 90, 0});
    p.set_local_scale({2, 2, 2});
    cv::Transform& c = make("c", &p.object());
    c.set_local_position({1, 0, 0});
    c.set_local_euler_angles({0, 0, 90});

    EXPECT_EQ(c.parent(), &p);
    // Scale first, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), the yaw turns it
    // to (0, 0, -2), and adding (1, 2, 3) gives (1, 2, 1).
    EXPECT_TRUE(near(c.position(), {1, 2, 1}));
    EXPECT_TRUE(
        same_rotation(c.rotation(), cv::quat_from_euler({0, 90, 0}) * cv::quat_from_euler({0, 0, 90})));
    EXPECT_TRUE(near(c.right(), {0, 1, 0}));
    EXPECT_TRUE(near(c.forward(), {1, 0, 0}));
    EXPECT_TRUE(near(c.up(), {0, 0, 1}));
    EXPECT_TRUE(near(c.lossy_scale(), {2, 2, 2}));
    EXPECT_TRUE(near(c.local_euler_angles(), {0, 0, 90}));

    c.set_position({5, 5, 5});
    EXPECT_TRUE(near(c.position(), {5, 5, 5}));
    // The same steps undone: (5, 5, 5) minus (1, 2, 3) is (4, 3, 2), turning back gives (-2, 3,
    // 4), and halving gives (-1, 1.5, 2).
    EXPECT_TRUE(near(c.local_position(), {-1, 1.5f, 2}));

    const glm::vec3 world = p.transform_point({0.5f, -1, 2});
    // A point carried to world space and back passes through translation, rotation and scale both
    // ways and must return to where it began.
    EXPECT_TRUE(near(p.inverse_transform_point(world), {0.5f, -1, 2}));
    EXPECT_TRUE(near(p.transform_direction({0, 0, 1}), {1, 0, 0})) << "directions ignore scale";
}

TEST_F(TransformTest, ChainMatchesTheProductOfMatrices) {
    cv::Transform& g = make("g");
    g.set_local_position({0, 1, 0});
    g.set_local_euler_angles({90, 0, 0});
    cv::Transform& p = make("p", &g.object());
    p.set_local_position({0, 0, 2});
    p.set_local_euler_angles({0, 30, 0});
    p.set_local_scale({1, 3, 1});
    cv::Transform& c = make("c", &p.object());
    c.set_local_position({1, 1, 1});
    // c has no rotation of its own, so the parent's uneven scale and this one multiply axis by
    // axis, which is why lossy_scale can be exactly (0.5, 1.5, 0.5).
    c.set_local_scale({0.5f, 0.5f, 0.5f});

    auto local = [](const glm::vec3& t, const glm::mat3& r, const glm::vec3& s) {
        // Rotation times scale, so that scale applies first; the translation then goes into the
        // fourth column and is affected by neither.
        glm::mat4 m(r * glm::mat3(glm::scale(glm::mat4(1), s)));
        m[3] = glm::vec4(t, 1);
        return m;
    };
    // The outermost ancestor stands on the left, so a point in c's space meets c's matrix first
    // and g's last.
    const glm::mat4 expected = local({0, 1, 0}, rot_x(90), glm::vec3(1)) *
                               local({0, 0, 2}, rot_y(30), {1, 3, 1}) *
                               local({1, 1, 1}, glm::mat3(1), glm::vec3(0.5f));
    EXPECT_TRUE(near(c.position(), glm::vec3(expected[3])));
    EXPECT_TRUE(near(c.transform_point({2, 0, 0}), glm::vec3(expected * glm::vec4(2, 0, 0, 1))));
    EXPECT_TRUE(near(c.lossy_scale(), {0.5f, 1.5f, 0.5f}));
    EXPECT_TRUE(near(glm::vec3(c.world_to_local() * glm::vec4(c.position(), 1)), {0, 0, 0}));

    // Sets the world rotation, so the rotations of both ancestors have to be taken out of the
    // stored local value.
    c.set_euler_angles({10, 20, 30});
    EXPECT_TRUE(same_rotation(c.rotation(), cv::quat_from_euler({10, 20, 30})));
    EXPECT_TRUE(near(c.euler_angles(), {10, 20, 30}, 2e-3f));
    c.translate({1, 0, 0});
    // The step is along the world's x axis although c and its ancestors are rotated. It also shows
    // that the turn just before left the position alone.
    EXPECT_TRUE(near(c.position(), glm::vec3(expected[3]) + glm::vec3(1, 0, 0)));
}

struct ReparentCase {
    const char* name;
    glm::vec3 parent_position;
    glm::vec3 parent_euler;
    glm::vec3 parent_scale;
};
void PrintTo(const ReparentCase& c, std::ostream* os) {
    *os << c.name;
}

class ReparentTest : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ReparentTest, KeepsWorldPlacementOrLocalValues) {
    const ReparentCase& rc = GetParam();
    cv::Transform& parent = make("parent");
    parent.set_local_position(rc.parent_position);
    parent.set_local_euler_angles(rc.parent_euler);
    parent.set_local_scale(rc.parent_scale);
    cv::Transform& c = make("c");
    c.set_local_position({3, -1, 2});
    c.set_local_euler_angles({20, 40, 60});
    c.set_local_scale({1.5f, 1.5f, 1.5f});
    // c is still a root here, so these world values equal the local ones just set; the last part
    // of the test relies on that.
    const glm::vec3 pos = c.position();
    const glm::quat rot = c.rotation();
    const glm::vec3 scale = c.lossy_scale();

    // By default the world placement is kept, so the local values must be recomputed against the
    // new parent.
    c.object().set_parent(&parent.object());
    EXPECT_EQ(c.object().parent(), &parent.object());
    EXPECT_TRUE(near(c.position(), pos));
    EXPECT_TRUE(same_rotation(c.rotation(), rot));
    EXPECT_TRUE(near(c.lossy_scale(), scale));

    c.object().set_parent(nullptr);
    // The parent and c, which is a root again.
    EXPECT_EQ(scene().root_count(), 2u);
    EXPECT_TRUE(near(c.position(), pos));
    EXPECT_TRUE(same_rotation(c.rotation(), rot));
    EXPECT_TRUE(near(c.local_scale(), scale));

    // Without keeping world placement, the local values stay and the world ones follow the parent.
    c.object().set_parent(&parent.object(), false);
    EXPECT_TRUE(near(c.local_position(), pos));
    // The untouched local position is now read in the parent's space.
    EXPECT_TRUE(near(c.position(), parent.transform_point(pos)));
    EXPECT_TRUE(same_rotation(c.local_rotation(), rot));
}

INSTANTIATE_TEST_SUITE_P(
    Transform, ReparentTest,
    ::testing::Values(ReparentCase{"moved", {4, 0, -2}, {0, 0, 0}, {1, 1, 1}},
                      ReparentCase{"rotated", {0, 1, 0}, {30, 60, 90}, {1, 1, 1}},
                      ReparentCase{"scaled", {1, 2, 3}, {0, 0, 0}, {2, 0.5f, 4}},
                      ReparentCase{"rotated_and_scaled", {-1, 5, 2}, {0, 135, 0}, {3, 3, 3}}),
    [](const ::testing::TestParamInfo<ReparentCase>& p) { return std::string(p.param.name); });

TEST_F(TransformTest, SetParentRefusesCycles) {
    cv::Transform& a = make("a");
    cv::Transform& b = make("b", &a.object());
    cv::Transform& c = make("c", &b.object());
    // c lies below a, so this would close a loop. The call is refused and a stays a root, just as
    // when it is made its own parent.
    a.object().set_parent(&c.object());
    EXPECT_EQ(a.object().parent(), nullptr);
    a.object().set_parent(&a.object());
    EXPECT_EQ(a.object().parent(), nullptr);
    EXPECT_TRUE(c.object().is_descendant_of(a.object()));
    // The path starts below a and does not name it; a path with no match gives null.
    EXPECT_EQ(a.object().find("b/c"), &c.object());
    EXPECT_EQ(a.object().find("b/x"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// look_at

struct LookCase {
    const char* name;
    glm::vec3 from;
    glm::vec3 target;
    // Turns the parent of the looking transform, so look_at has to convert the world rotation it
    // wants into a local one.
    glm::vec3 parent_euler;
};
void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

class LookAtTest : public TransformTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookAtTest, ForwardPointsAtTheTarget) {
    const LookCase& lc = GetParam();
    cv::Transform& parent = make("parent");
    parent.set_local_euler_angles(lc.parent_euler);
    parent.set_local_position({0.5f, 0, 0});
    cv::Transform& t = make("t", &parent.object());
    // A world position, so it is set only after the parent has its pose; moving the parent later
    // would carry t along.
    t.set_position(lc.from);
    t.look_at(lc.target);
    // Looking straight up or down makes the direction parallel to the up axis, where a cross
    // product of the two is zero and normalising it gives NaN. An assertion, since the checks
    // below mean nothing then.
    ASSERT_TRUE(finite(t.rotation()));
    EXPECT_TRUE(near(t.forward(), glm::normalize(lc.target - lc.from)));
    EXPECT_TRUE(near(t.position(), lc.from)) << "looking does not move";
    EXPECT_NEAR(glm::length(t.right()), 1.0f, kEps);
    EXPECT_NEAR(glm::dot(t.right(), t.forward()), 0.0f, kEps);
    const glm::vec3 dir = glm::normalize(lc.target - lc.from);
    // Near the vertical, "no roll" no longer fixes where right points, so levelness is checked
    // only for the other directions.
    if (std::abs(dir.y) < 0.99f) {
        EXPECT_NEAR(t.right().y, 0.0f, kEps) << "no roll: right stays level";
        EXPECT_GT(t.up().y, 0.0f) << "up stays up";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transform, LookAtTest,
    ::testing::Values(LookCase{"ahead", {0, 0, 0}, {0, 0, 5}, {0, 0, 0}},
                      LookCase{"behind", {0, 0, 0}, {0, 0, -5}, {0, 0, 0}},
                      LookCase{"diagonal", {1, 1, 1}, {2, 3, 4}, {0, 0, 0}},
                      LookCase{"under_a_rotated_parent", {0, 2, -8}, {0, 3.05f, 12}, {10, 70, 20}},
                      LookCase{"straight_up", {0, 0, 0}, {0, 10, 0}, {0, 0, 0}},
                      LookCase{"straight_down", {0, 5, 0}, {0, 0, 0}, {0, 45, 0}}),
    [](const ::testing::TestParamInfo<LookCase>& p) { return std::string(p.param.name); });

TEST_F(TransformTest, LookAtItsOwnPositionChangesNothing) {
    cv::Transform& t = make("t");
    t.set_local_position({1, 2, 3});
    t.set_local_euler_angles({0, 45, 0});
    const glm::quat before = t.rotation();
    // The direction to the target has zero length and cannot be normalised, so the old rotation
    // has to stay.
    t.look_at({1, 2, 3});
    EXPECT_TRUE(same_rotation(t.rotation(), before));
}

}  // namespace
}  // namespace core_test
