// Gradient: blend and fixed lookups of colour and alpha keys, key limits, and the JSON form.
#include "platform/core/gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/json/record.h"

namespace anim_test {
namespace {

using cv::Gradient;
using cv::GradientAlphaKey;
using cv::GradientColorKey;
using cv::GradientMode;

// Checks how a gradient turns its key lists into colours, first through set_keys and evaluate,
// then through the JSON reader and writer. Many lookups use the gradient from three_bands, whose
// colour keys and alpha keys sit at different times, so the two lists are seen to be searched
// separately. expect_color compares each result and labels the sample that failed. Every test
// builds its own gradient, so their order does not matter.
constexpr glm::vec3 kRed{1, 0, 0};
constexpr glm::vec3 kGreen{0, 1, 0};
constexpr glm::vec3 kBlue{0, 0, 1};

// Blending rounds, so channels are compared within 1e-6 instead of exactly. Channel 3 in a failure
// message is alpha.
void expect_color(const glm::vec4& got, const glm::vec4& want, const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << what << ", channel " << i;
}

// Red at 0.2, green at 0.5, blue at 0.8; opaque at 0.2 fading to clear at 0.8.
Gradient three_bands(GradientMode mode) {
    Gradient g;
    // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not compile in a
    // function that returns a Gradient.
    EXPECT_TRUE(g.set_keys({{kRed, 0.2f}, {kGreen, 0.5f}, {kBlue, 0.8f}}, {{1.0f, 0.2f}, {0.0f, 0.8f}}));
    g.set_mode(mode);
    return g;
}

struct LookupCase {
    float t;
    glm::vec4 expected;
};

TEST(GradientTest, NewGradientIsOpaqueWhite) {
    const Gradient g;
    for (const float t : {0.0f, 0.5f, 1.0f}) expect_color(g.evaluate(t), glm::vec4(1.0f), "default");
    EXPECT_EQ(g.color_key_count(), 2u);
    EXPECT_EQ(g.alpha_key_count(), 2u);
}

TEST(GradientTest, BlendInterpolatesAndHoldsTheEnds) {
    const Gradient g = three_bands(GradientMode::Blend);
    // At 0.35 the colour is halfway from red at 0.2 to green at 0.5, while alpha is 0.15 / 0.6 = a
    // quarter of the way from 1 to 0, which gives 0.75.
    const std::vector<LookupCase> cases = {
        {-1.0f, {1, 0, 0, 1}},  // clamped to 0, before the first keys
        {0.1f, {1, 0, 0, 1}},   // held before the first keys
        {0.2f, {1, 0, 0, 1}},    {0.35f, {0.5f, 0.5f, 0, 0.75f}},
        {0.5f, {0, 1, 0, 0.5f}}, {0.65f, {0, 0.5f, 0.5f, 0.25f}},
        {0.8f, {0, 0, 1, 0}},    {0.95f, {0, 0, 1, 0}},  // held after the last keys
        {3.0f, {0, 0, 1, 0}},
    };
    for (const auto& c : cases) expect_color(g.evaluate(c.t), c.expected, "blend at " + std::to_string(c.t));
}

TEST(GradientTest, FixedGivesTheColourOfTheNextKey) {
    const Gradient g = three_bands(GradientMode::Fixed);
    // Fixed mode takes the first key strictly later than t, for colour and alpha alike. At 0.2
    // that is green (0.5) with the alpha key at 0.8, so the result is already clear.
    const std::vector<LookupCase> cases = {
        {0.0f, {1, 0, 0, 1}},  {0.19f, {1, 0, 0, 1}},
        {0.2f, {0, 1, 0, 0}},  // a key's own time belongs to the next band
        {0.3f, {0, 1, 0, 0}},  {0.5f, {0, 0, 1, 0}},
        {0.79f, {0, 0, 1, 0}}, {0.9f, {0, 0, 1, 0}},  // past the last key: the last key
        {1.0f, {0, 0, 1, 0}},
    };
    for (const auto& c : cases) expect_color(g.evaluate(c.t), c.expected, "fixed at " + std::to_string(c.t));
}

TEST(GradientTest, StaminaBarReadsTheGradientBackwards) {
    // Fresh at 0 (green), spent at 1 (red); the bar shows fill t with the colour at 1 - t.
    Gradient g;
    ASSERT_TRUE(g.set_keys({{kGreen, 0.0f}, {kRed, 1.0f}}, {{1.0f, 0.0f}}));
    // A fill of 0.25 looks up 0.75 and gives three parts red to one part green. A fill of -0.01
    // looks up 1.01, which evaluate clamps to 1.
    const auto bar_color = [&](float fill) { return g.evaluate(1.0f - fill); };
    expect_color(bar_color(1.0f), {0, 1, 0, 1}, "full");
    expect_color(bar_color(0.25f), {0.75f, 0.25f, 0, 1}, "quarter left");
    expect_color(bar_color(-0.01f), {1, 0, 0, 1}, "overspent stays red");
}

TEST(GradientTest, KeysAreSortedAndTheirTimesClamped) {
    Gradient g;
    // The times 7 and -2 become 1 and 0, and the keys swap places, so red comes first. The single
    // alpha key applies at every time.
    ASSERT_TRUE(g.set_keys({{kBlue, 7.0f}, {kRed, -2.0f}}, {{0.5f, 0.3f}}));
    const auto keys = g.color_keys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].time, 0.0f);
    EXPECT_EQ(keys[0].color, kRed);
    EXPECT_EQ(keys[1].time, 1.0f);
    expect_color(g.evaluate(0.5f), {0.5f, 0, 0.5f, 0.5f}, "middle");
}

TEST(GradientTest, KeyLimitsAndBadNumbersLeaveTheGradientAsItWas) {
    Gradient g = three_bands(GradientMode::Blend);
    // Sampled between keys, where the result depends on two colour keys and two alpha keys, so a
    // rejected call that still replaced them would show.
    const glm::vec4 before = g.evaluate(0.35f);

    std::vector<GradientColorKey> nine(9, GradientColorKey{kRed, 0.5f});
    // An empty list is valid, as the calls further down show, so the nine colour keys alone cause
    // this failure.
    const cv::Status too_many = g.set_keys(nine, {});
    ASSERT_FALSE(too_many);
    EXPECT_NE(too_many.error().find("at most 8 colour keys"), std::string::npos);
    EXPECT_FALSE(g.set_keys({}, std::vector<GradientAlphaKey>(9)));
    EXPECT_FALSE(g.set_keys({{glm::vec3(std::nanf("")), 0.5f}}, {}));
    EXPECT_FALSE(g.set_keys({}, {{1.0f, std::nanf("")}}));
    expect_color(g.evaluate(0.35f), before, "unchanged");

    // Eight is the limit itself, and keys sharing one time are accepted. The sample at 0.1 lies
    // before them all and reads the first key.
    ASSERT_TRUE(g.set_keys(std::vector<GradientColorKey>(8, GradientColorKey{kGreen, 0.5f}), {}));
    expect_color(g.evaluate(0.1f), {0, 1, 0, 1}, "eight keys are fine; no alpha keys read opaque");
    // Each successful call replaces both lists, so the eight green keys are gone and the empty
    // colour list reads as white.
    ASSERT_TRUE(g.set_keys({}, {{0.25f, 0.0f}}));
    expect_color(g.evaluate(0.9f), {1, 1, 1, 0.25f}, "no colour keys read white");
}

TEST(GradientTest, NotANumberReadsAsTheStart) {
    const Gradient g = three_bands(GradientMode::Blend);
    // Comparisons with NaN are false, so a plain clamp would let it through; the lookup has to
    // give it a defined place, which is time 0.
    expect_color(g.evaluate(std::nanf("")), g.evaluate(0.0f), "NaN");
}

// ---------------------------------------------------------------------------------------------
// JSON

TEST(GradientJsonTest, ReadsKeysAndMode) {
    // JSON keys put the time first, while the C++ initialisers put it last. Here [1, 0.5] is alpha
    // 0.5 at time 1, and being the only alpha key it holds everywhere.
    const auto g = cv::json::parse_record<Gradient>(
        R"({"mode": "fixed", "colors": [[0.5, 0, 1, 0], [1, 1, 0, 0]], "alphas": [[1, 0.5]]})");
    ASSERT_TRUE(g) << g.error();
    EXPECT_EQ(g->mode(), GradientMode::Fixed);
    expect_color(g->evaluate(0.25f), {0, 1, 0, 0.5f}, "first band");
    expect_color(g->evaluate(0.75f), {1, 0, 0, 0.5f}, "second band");
}

TEST(GradientJsonTest, MissingMembersKeepTheStartingGradient) {
    // The second argument is the gradient that parsing starts from. The text has no colors member,
    // so the three colour keys stay.
    const auto g =
        cv::json::parse_record<Gradient>(R"({"alphas": [[0, 0], [1, 1]]})", three_bands(GradientMode::Blend));
    ASSERT_TRUE(g) << g.error();
    EXPECT_EQ(g->color_key_count(), 3u);
    expect_color(g->evaluate(0.5f), {0, 1, 0, 0.5f}, "colours kept, alphas replaced");
}

TEST(GradientJsonTest, BadInputNamesTheMember) {
    struct Bad {
        const char* json;
        const char* message;
    };
    const std::vector<Bad> cases = {
        {R"({"mode": "smooth"})", "member 'mode': expected \"blend\" or \"fixed\""},
        {R"({"colors": [[0, 1, 1]]})", "member 'colors': key 0: expected [time, r, g, b]"},
        {R"({"alphas": [[0, 1, 1]]})", "member 'alphas': key 0: expected [time, alpha]"},
        {R"({"alphas": [[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1]]})",
         "member 'alphas': at most 8"},
        {R"({"colors": "red"})", "member 'colors': expected an array"},
    };
    for (const auto& c : cases) {
        const auto g = cv::json::parse_record<Gradient>(c.json);
        ASSERT_FALSE(g) << c.json;
        // A substring match, so the error may carry more text around the member name and the
        // reason.
        EXPECT_NE(g.error().find(c.message), std::string::npos) << c.json << " gave: " << g.error();
    }
}

TEST(GradientJsonTest, WritesWhatItReads) {
    const Gradient original = three_bands(GradientMode::Fixed);
    const auto back = cv::json::parse_record<Gradient>(cv::json::write_record(original));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->mode(), GradientMode::Fixed);
    // The samples include the key times, where fixed mode changes band. If 0.2 came back from the
    // text slightly larger, the lookup at 0.2 would give red instead of green.
    for (const float t : {0.0f, 0.2f, 0.33f, 0.5f, 0.8f, 1.0f}) {
        expect_color(back->evaluate(t), original.evaluate(t), "round trip at " + std::to_string(t));
    }
}

}  // namespace
}  // namespace anim_test
