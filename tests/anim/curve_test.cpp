// AnimationCurve: Hermite segments against values worked out by hand, keys hit exactly, every wrap
// mode on both sides, the helper constructors, step tangents, bad keys and the JSON form.
#include "platform/core/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/json/record.h"

namespace anim_test {
namespace {

using cv::AnimationCurve;
using cv::CurveWrap;
using cv::Keyframe;

// Used as a tangent, either sign of infinity marks a step; as a key's value it makes the key
// invalid.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Three keys with uneven spacing and tangents that differ on each side of the middle key.
AnimationCurve three_keys() {
    // The sorting test and the first JSON test list these same keys in another order and rely on
    // the values worked out for them here, so a change to one key means changing those tests too.
    return AnimationCurve({Keyframe{0.0f, 1.0f, 0.0f, 0.0f}, Keyframe{1.0f, 3.0f, 2.0f, -1.0f},
                           Keyframe{3.0f, 0.0f, 0.5f, 0.5f}});
}

struct HermiteCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;  // worked out by hand from the Hermite basis
};

// For steep at time 1, halfway along, the end values contribute 0.5. The tangents scaled by length
// 2 are 4 and -2, weighted 0.125 and -0.125, which adds 0.5 and 0.25 and gives 1.25. Without the
// scaling the result would be 0.875.
TEST(CurveTest, HermiteSegmentsMatchHandComputedValues) {
    const AnimationCurve ease({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}});
    // Out tangent 2 over a segment 2 long: the tangents are scaled by the segment's length.
    const AnimationCurve steep({Keyframe{0, 0, 0, 2}, Keyframe{2, 1, -1, 0}});
    // For three_keys at time 2, the values 3 and 0 average 1.5. Tangents -1 and 0.5 scaled by 2
    // take off 0.25 and 0.125, leaving 1.125. Using the middle key's in tangent by mistake would
    // give 1.875.
    const std::vector<HermiteCase> cases = {
        {"flat tangents, quarter", ease, 0.25f, 0.15625f},
        {"flat tangents, half", ease, 0.5f, 0.5f},
        {"flat tangents, three quarters", ease, 0.75f, 0.84375f},
        {"scaled tangents, quarter", steep, 0.5f, 0.8125f},
        {"scaled tangents, middle overshoots", steep, 1.0f, 1.25f},
        {"scaled tangents, three quarters", steep, 1.5f, 1.3125f},
        {"first segment, quarter", three_keys(), 0.25f, 1.21875f},
        {"first segment, half", three_keys(), 0.5f, 1.75f},
        {"second segment uses the middle key's out tangent", three_keys(), 1.5f, 2.203125f},
        {"second segment, half", three_keys(), 2.0f, 1.125f},
        {"second segment, three quarters", three_keys(), 2.5f, 0.234375f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.curve.evaluate(c.time), c.expected, 1e-6f) << c.name;
    }
}

TEST(CurveTest, KeysAreHitExactly) {
    // Values that are not round in binary and tangents up to 100 would show rounding if a key's
    // time went through the Hermite formula loosely. The comparison has no tolerance, so evaluate
    // must return the stored value.
    const AnimationCurve curve({Keyframe{-2.0f, 0.3f, 7.0f, -4.0f}, Keyframe{0.1f, -1.7f, 100.0f, 0.0f},
                                Keyframe{0.35f, 12.25f, -3.0f, 9.0f}, Keyframe{5.0f, 0.001f, 1.0f, 1.0f}});
    for (const Keyframe& k : curve.keys()) {
        EXPECT_EQ(curve.evaluate(k.time), k.value) << "key at " << k.time;
    }
}

TEST(CurveTest, KeysAreSortedByTime) {
    const AnimationCurve curve({Keyframe{3, 0, 0.5f, 0.5f}, Keyframe{0, 1, 0, 0}, Keyframe{1, 3, 2, -1}});
    ASSERT_EQ(curve.key_count(), 3u);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[1].time, 1.0f);
    EXPECT_EQ(curve.keys()[2].time, 3.0f);
    // Checking a point inside the second segment shows that the tangents moved along with their
    // keys, which the times alone would not reveal.
    EXPECT_NEAR(curve.evaluate(1.5f), three_keys().evaluate(1.5f), 1e-6f);
}

struct WrapCase {
    const char* name;
    CurveWrap wrap;
    float time;
    float expected;
};

TEST(CurveTest, WrapModesBeforeAndAfterTheKeys) {
    // A line from (1, 10) to (3, 20): slope 5, keyed span 2 long.
    const std::vector<WrapCase> cases = {
        {"clamp before holds the first value", CurveWrap::Clamp, 0.0f, 10.0f},
        {"clamp after holds the last value", CurveWrap::Clamp, 9.0f, 20.0f},
        {"loop after starts over", CurveWrap::Loop, 3.5f, 12.5f},
        {"loop after, several cycles on", CurveWrap::Loop, 8.5f, 17.5f},
        {"loop after, on a cycle boundary", CurveWrap::Loop, 7.0f, 10.0f},
        {"loop before comes from the end", CurveWrap::Loop, 0.5f, 17.5f},
        {"loop before, several cycles back", CurveWrap::Loop, -3.5f, 17.5f},
        {"ping-pong after runs back", CurveWrap::PingPong, 3.5f, 17.5f},
        {"ping-pong after, back at the start", CurveWrap::PingPong, 5.0f, 10.0f},
        {"ping-pong after, forward again", CurveWrap::PingPong, 5.5f, 12.5f},
        {"ping-pong before mirrors", CurveWrap::PingPong, 0.5f, 12.5f},
        {"extend after follows the last tangent", CurveWrap::Extend, 5.0f, 30.0f},
        {"extend before follows the first tangent", CurveWrap::Extend, 0.0f, 5.0f},
        {"extend far before", CurveWrap::Extend, -9.0f, -40.0f},
    };
    for (const auto& c : cases) {
        AnimationCurve curve = AnimationCurve::linear(1.0f, 10.0f, 3.0f, 20.0f);
        curve.set_wrap(c.wrap);
        EXPECT_NEAR(curve.evaluate(c.time), c.expected, 1e-4f) << c.name;
    }
}

// The two sides are set in both combinations, so mixing up pre and post would fail in one of them.
TEST(CurveTest, PreAndPostWrapAreIndependent) {
    AnimationCurve curve = AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    curve.set_pre_wrap(CurveWrap::Clamp);
    curve.set_post_wrap(CurveWrap::Extend);
    EXPECT_EQ(curve.evaluate(-1.0f), 0.0f);
    EXPECT_NEAR(curve.evaluate(1.5f), 1.5f, 1e-6f) << "a flight curve keeps going past t = 1";

    curve.set_pre_wrap(CurveWrap::Extend);
    curve.set_post_wrap(CurveWrap::Clamp);
    EXPECT_NEAR(curve.evaluate(-1.0f), -1.0f, 1e-6f);
    EXPECT_EQ(curve.evaluate(1.5f), 1.0f);
}

TEST(CurveTest, ExtendUsesTheEndKeysOwnTangents) {
    // The in tangent of the first key and the out tangent of the last differ from the segment's.
    AnimationCurve curve({Keyframe{0, 0, -2, 1}, Keyframe{1, 1, 1, 4}});
    curve.set_wrap(CurveWrap::Extend);
    EXPECT_NEAR(curve.evaluate(-0.5f), 1.0f, 1e-6f);
    EXPECT_NEAR(curve.evaluate(1.5f), 3.0f, 1e-6f);
}

TEST(CurveTest, HelperConstructors) {
    // The slope is (10 - 2) / 4 = 2, stored on both sides of both keys. The outer tangents matter
    // too, since Extend continues along them.
    const AnimationCurve line = AnimationCurve::linear(0.0f, 2.0f, 4.0f, 10.0f);
    ASSERT_EQ(line.key_count(), 2u);
    for (const Keyframe& k : line.keys()) {
        EXPECT_EQ(k.in_tangent, 2.0f);
        EXPECT_EQ(k.out_tangent, 2.0f);
    }
    for (const float t : {0.5f, 1.0f, 2.0f, 3.3f}) EXPECT_NEAR(line.evaluate(t), 2.0f + 2.0f * t, 1e-5f) << t;

    const AnimationCurve flat = AnimationCurve::constant(0.0f, 1.0f, 5.0f);
    for (const float t : {-3.0f, 0.0f, 0.4f, 1.0f, 8.0f}) EXPECT_EQ(flat.evaluate(t), 5.0f) << t;

    // The same easing as in the Hermite test, scaled by 10: 0.15625 becomes 1.5625 a quarter of
    // the way in.
    const AnimationCurve ease = AnimationCurve::ease_in_out(0.0f, 0.0f, 1.0f, 10.0f);
    EXPECT_NEAR(ease.evaluate(0.25f), 1.5625f, 1e-5f);
    EXPECT_NEAR(ease.evaluate(0.5f), 5.0f, 1e-5f);
    EXPECT_EQ(ease.keys()[0].out_tangent, 0.0f);
    EXPECT_EQ(ease.keys()[1].in_tangent, 0.0f);

    // A span of no length is one key.
    EXPECT_EQ(AnimationCurve::linear(2.0f, 7.0f, 2.0f, 9.0f).key_count(), 1u);
    // Equal times would make the slope a division by zero. The first value, 7, is kept, the second
    // is dropped, and the single key holds at other times.
    EXPECT_EQ(AnimationCurve::linear(2.0f, 7.0f, 2.0f, 9.0f).evaluate(100.0f), 7.0f);
    EXPECT_EQ(AnimationCurve::ease_in_out(1.0f, 3.0f, 1.0f, 4.0f).key_count(), 1u);
}

TEST(CurveTest, DegenerateCurves) {
    EXPECT_EQ(AnimationCurve().evaluate(0.5f), 0.0f) << "no keys";

    // A single key spans no time, so the loop modes have a cycle of length zero and must return
    // the key's value without dividing by it.
    AnimationCurve one({Keyframe{2.0f, 4.0f, 0.0f, 0.0f}});
    for (const CurveWrap w : {CurveWrap::Clamp, CurveWrap::Loop, CurveWrap::PingPong}) {
        one.set_wrap(w);
        EXPECT_EQ(one.evaluate(-5.0f), 4.0f);
        EXPECT_EQ(one.evaluate(9.0f), 4.0f);
    }

    AnimationCurve line = AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    // NaN compares false with everything, so an ordinary search for the segment would not place
    // it; it has to be handled on purpose.
    EXPECT_EQ(line.evaluate(std::nanf("")), 0.0f) << "NaN reads as the first key";
    line.set_wrap(CurveWrap::Loop);
    // The remainder of infinity by the cycle length is NaN in floating point, which would spread
    // into the result. Extend, below, really does go to infinity along its slope of 1.
    EXPECT_TRUE(std::isfinite(line.evaluate(kInf))) << "looping to infinity must not make NaN";
    line.set_wrap(CurveWrap::Extend);
    EXPECT_EQ(line.evaluate(kInf), kInf);
}

TEST(CurveTest, InfiniteTangentMakesAStep) {
    // An infinite tangent put through the Hermite formula would give infinity or NaN, so one on
    // either end of a segment turns it into a hold. The three keys cover both ends: out of the
    // first, into the last.
    const AnimationCurve stepped({Keyframe{0, 1, 0, kInf}, Keyframe{1, 5, 0, 0}, Keyframe{2, 3, kInf, 0}});
    EXPECT_EQ(stepped.evaluate(0.5f), 1.0f) << "an infinite out tangent holds the left value";
    EXPECT_EQ(stepped.evaluate(0.999f), 1.0f);
    // The step happens at the key's own time: 0.999 still gives the left value and 1.0 gives the
    // new one.
    EXPECT_EQ(stepped.evaluate(1.0f), 5.0f);
    EXPECT_EQ(stepped.evaluate(1.5f), 5.0f) << "an infinite in tangent on the right key also holds";
    EXPECT_EQ(stepped.evaluate(2.0f), 3.0f);
}

TEST(CurveTest, EqualTimesMakeAJumpWhereTheLaterKeyWins) {
    // The two middle keys form a segment of zero length that must not be divided by. The curve
    // climbs towards 1, reaching about 0.9997 at 0.99, then reads 5 from time 1 on.
    const AnimationCurve jump(
        {Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}, Keyframe{1, 5, 0, 0}, Keyframe{2, 5, 0, 0}});
    EXPECT_EQ(jump.evaluate(1.0f), 5.0f);
    EXPECT_LT(jump.evaluate(0.99f), 1.0f);
    EXPECT_EQ(jump.evaluate(1.5f), 5.0f);
}

TEST(CurveTest, AddAndRemoveKeys) {
    AnimationCurve curve;
    // add_key returns the index at which the key landed, or -1 when it was refused. Keys stay
    // sorted, so an insertion at the front shifts the later ones up by one.
    EXPECT_EQ(curve.add_key({1.0f, 10.0f}), 0);
    EXPECT_EQ(curve.add_key({0.0f, 0.0f}), 0) << "inserted before the existing key";
    EXPECT_EQ(curve.add_key({2.0f, 20.0f}), 2);
    EXPECT_EQ(curve.add_key({1.0f, 99.0f}), -1) << "a key already sits at that time";
    EXPECT_EQ(curve.add_key({std::nanf(""), 1.0f}), -1);
    ASSERT_EQ(curve.key_count(), 3u);
    // Still 10: adding at an occupied time leaves the existing key alone and does not replace it
    // with 99.
    EXPECT_EQ(curve.evaluate(1.0f), 10.0f);

    // Index 1 is the key at time 1, leaving those with values 0 and 20. An index past the end
    // changes nothing.
    curve.remove_key(1);
    curve.remove_key(7);  // ignored
    ASSERT_EQ(curve.key_count(), 2u);
    EXPECT_EQ(curve.keys()[1].value, 20.0f);
}

TEST(CurveTest, NonFiniteKeysAreDroppedWithAnError) {
    cv::log::Capture capture;
    // One key has a NaN time and another an infinite value, so two of the four remain. Time 1,
    // where a dropped key sat, is now interpolated between the keys at 0 and 2.
    const AnimationCurve curve({Keyframe{0, 1, 0, 0}, Keyframe{std::nanf(""), 2, 0, 0},
                                Keyframe{1, kInf, 0, 0}, Keyframe{2, 3, 0, 0}});
    EXPECT_EQ(curve.key_count(), 2u);
    EXPECT_TRUE(capture.contains("dropped 2 key(s)", cv::log::Level::Error));
    EXPECT_TRUE(std::isfinite(curve.evaluate(1.0f)));
}

// ---------------------------------------------------------------------------------------------
// JSON

TEST(CurveJsonTest, ReadsFullAndShortKeys) {
    // A full key is [time, value, in tangent, out tangent]. The keys are out of order on purpose,
    // and pre_wrap is left out to show that it falls back to Clamp.
    const auto curve = cv::json::parse_record<AnimationCurve>(
        R"({"keys": [[1, 3, 2, -1], [0, 1, 0, 0], [3, 0, 0.5, 0.5]], "post_wrap": "extend"})");
    ASSERT_TRUE(curve) << curve.error();
    EXPECT_EQ(curve->key_count(), 3u) << "sorted on reading";
    EXPECT_NEAR(curve->evaluate(1.5f), 2.203125f, 1e-6f);
    EXPECT_EQ(curve->pre_wrap(), CurveWrap::Clamp);
    EXPECT_EQ(curve->post_wrap(), CurveWrap::Extend);
    EXPECT_NEAR(curve->evaluate(5.0f), 1.0f, 1e-6f) << "0 + 0.5 per second for 2 s";
}

TEST(CurveJsonTest, ShortKeysMakeStraightSegments) {
    const auto curve = cv::json::parse_record<AnimationCurve>(
        R"({"keys": [[0, 0], [1, 2], [3, 0]], "pre_wrap": "extend", "post_wrap": "extend"})");
    ASSERT_TRUE(curve) << curve.error();
    EXPECT_NEAR(curve->evaluate(0.5f), 1.0f, 1e-6f);
    EXPECT_NEAR(curve->evaluate(2.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(curve->evaluate(-1.0f), -2.0f, 1e-6f) << "the first segment's slope carries on";
    EXPECT_NEAR(curve->evaluate(4.0f), -1.0f, 1e-6f) << "the last segment's slope carries on";
    // Two-number keys get their tangents from the lines to their neighbours: (2 - 0) / 1 = 2
    // coming in and (0 - 2) / 2 = -1 going out. The outer sides of the end keys reuse the nearest
    // segment's slope, which Extend then follows.
    const Keyframe& middle = curve->keys()[1];
    EXPECT_EQ(middle.in_tangent, 2.0f);
    EXPECT_EQ(middle.out_tangent, -1.0f);
}

TEST(CurveJsonTest, MissingMembersKeepTheStartingCurve) {
    // The second argument is the curve that the JSON is laid over. With no keys given, its two
    // stay, and looping takes 1.25 to 0.25, where a slope of 4 gives 1.
    const auto curve = cv::json::parse_record<AnimationCurve>(R"({"post_wrap": "loop"})",
                                                              AnimationCurve::linear(0, 0, 1, 4));
    ASSERT_TRUE(curve) << curve.error();
    EXPECT_EQ(curve->key_count(), 2u);
    EXPECT_EQ(curve->post_wrap(), CurveWrap::Loop);
    EXPECT_NEAR(curve->evaluate(1.25f), 1.0f, 1e-5f);
}

TEST(CurveJsonTest, BadInputNamesTheMember) {
    // message is matched as part of the error and includes the path to the faulty member, down to
    // an index such as keys[0][1].
    struct Bad {
        const char* json;
        const char* message;
    };
    // Three numbers are neither the short form nor the full one, so they are refused. null stands
    // for a step tangent but is not accepted as a time or value, and 1e300 is a valid double that
    // does not fit in a float.
    const std::vector<Bad> cases = {
        {R"({"keys": [[0, 1, 2]]})", "member 'keys': key 0: expected [time, value] or"},
        {R"({"keys": [[0, 1], [null, 2]]})", "member 'keys': key 1: time and value must be numbers"},
        {R"({"keys": [[0, "one"]]})", "member 'keys[0][1]': expected a number"},
        {R"({"keys": {"0": 1}})", "member 'keys': expected an array"},
        {R"({"pre_wrap": "forever"})", "member 'pre_wrap': expected one of"},
        {R"({"post_wrap": 2})", "member 'post_wrap': expected a string"},
        {R"({"keys": [[0, 1e300]]})", "member 'keys[0][1]': number out of range"},
    };
    for (const auto& c : cases) {
        const auto curve = cv::json::parse_record<AnimationCurve>(c.json);
        ASSERT_FALSE(curve) << c.json;
        EXPECT_NE(curve.error().find(c.message), std::string::npos) << c.json << " gave: " << curve.error();
    }
}

TEST(CurveJsonTest, WritesWhatItReads) {
    // The first segment has an infinite tangent at both ends, with opposite signs. JSON has no
    // infinity, so both are written as null and the sign is lost.
    AnimationCurve original({Keyframe{0.0f, 0.1f, 0.0f, kInf}, Keyframe{0.5f, 2.0f, -kInf, 1.5f},
                             Keyframe{1.0f, -0.3f, 0.25f, 0.25f}});
    original.set_pre_wrap(CurveWrap::PingPong);
    original.set_post_wrap(CurveWrap::Extend);
    const std::string text = cv::json::write_record(original);
    EXPECT_NE(text.find("null"), std::string::npos) << "a step tangent is written as null: " << text;
    EXPECT_NE(text.find("0.1,"), std::string::npos) << "floats in their short form: " << text;

    const auto back = cv::json::parse_record<AnimationCurve>(text);
    ASSERT_TRUE(back) << back.error();
    ASSERT_EQ(back->key_count(), original.key_count());
    // In tangents are left out of this loop because key 1 goes out as minus infinity and comes
    // back as plus infinity. That pair is checked on its own below.
    for (std::size_t i = 0; i < original.key_count(); ++i) {
        EXPECT_EQ(back->keys()[i].time, original.keys()[i].time);
        EXPECT_EQ(back->keys()[i].value, original.keys()[i].value);
        EXPECT_EQ(back->keys()[i].out_tangent, original.keys()[i].out_tangent);
    }
    EXPECT_EQ(back->keys()[1].in_tangent, kInf) << "both infinities read back as a step";
    EXPECT_EQ(back->pre_wrap(), CurveWrap::PingPong);
    EXPECT_EQ(back->post_wrap(), CurveWrap::Extend);
    // The times cover the ping-pong side, the stepped segment, the smooth segment twice and the
    // extended side. Exact equality holds because the short float form reads back to the same
    // float, and either sign of infinity makes the same step.
    for (const float t : {-0.7f, 0.2f, 0.6f, 0.9f, 1.7f})
        EXPECT_EQ(back->evaluate(t), original.evaluate(t)) << t;
}

}  // namespace
}  // namespace anim_test
