// Easings: the committed d3-ease table (scripts/easing-table), the Flash family's hand-derived
// shape, the elastic family where d3 has no equivalent, names, and a tween's default easing.
#include "platform/tween/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tween_fixture.h"

namespace tween_test {
namespace {

constexpr float kTableTolerance = 1e-4f;

nlohmann::json load_table() {
    std::ifstream in(std::string(COURTVALE_SOURCE_DIR) + "/tests/tween/easing_table.json");
    EXPECT_TRUE(in.good()) << "tests/tween/easing_table.json is missing";
    if (!in.good()) return {};
    return nlohmann::json::parse(in);
}

TEST(EasingTable, EveryEntryMatchesD3) {
    const nlohmann::json table = load_table();
    ASSERT_TRUE(table.contains("entries"));
    const std::vector<double> ts = table.at("t").get<std::vector<double>>();
    ASSERT_EQ(ts.size(), 21u);
    int compared = 0;
    for (const auto& entry : table.at("entries")) {
        const std::string name = entry.at("ease").get<std::string>();
        const auto e = cv::ease_from_name(name);
        ASSERT_TRUE(e.has_value()) << "unknown easing in the table: " << name;
        const auto parameter = entry.at("parameter").get<float>();
        const auto period = entry.at("period").get<float>();
        const double up_to = entry.at("compare_up_to").get<double>();
        const auto values = entry.at("values").get<std::vector<double>>();
        ASSERT_EQ(values.size(), ts.size()) << name;
        for (std::size_t i = 0; i < ts.size(); ++i) {
            if (ts[i] > up_to + 1e-9) continue;
            EXPECT_NEAR(cv::ease(*e, static_cast<float>(ts[i]), parameter, period), values[i],
                        kTableTolerance)
                << name << " (" << entry.at("reference").get<std::string>() << ") at t = " << ts[i];
            ++compared;
        }
    }
    // Every standard easing is in the table at least once.
    for (int i = static_cast<int>(cv::Ease::Linear); i <= static_cast<int>(cv::Ease::InOutBounce); ++i) {
        const std::string name(cv::ease_name(static_cast<cv::Ease>(i)));
        bool found = false;
        for (const auto& entry : table.at("entries")) found = found || entry.at("ease") == name;
        EXPECT_TRUE(found) << name << " has no row in the table";
    }
    EXPECT_GT(compared, 800);
}

TEST(Easing, StandardEasingsStartAndEndExactly) {
    for (int i = static_cast<int>(cv::Ease::Unset); i <= static_cast<int>(cv::Ease::InOutBounce); ++i) {
        const auto e = static_cast<cv::Ease>(i);
        SCOPED_TRACE(std::string(cv::ease_name(e)));
        EXPECT_EQ(cv::ease(e, 0.0f), 0.0f);
        EXPECT_EQ(cv::ease(e, 1.0f), 1.0f);
        // Outside [0, 1] the fraction is clamped.
        EXPECT_EQ(cv::ease(e, -0.5f), 0.0f);
        EXPECT_EQ(cv::ease(e, 1.5f), 1.0f);
    }
}

TEST(Easing, UnsetIsTheDefaultOutQuad) {
    EXPECT_EQ(cv::kDefaultEase, cv::Ease::OutQuad);
    for (float t : {0.1f, 0.5f, 0.9f})
        EXPECT_FLOAT_EQ(cv::ease(cv::Ease::Unset, t), 1.0f - (1.0f - t) * (1.0f - t));
}

// Penner's elastic out at an amplitude above 1 has no d3 twin. Its first peak, derived by hand:
// 1 + a 2^(-10 t) sin(2 pi t / p - phi) with phi = asin(1 / a) peaks where
// tan(theta) = 2 pi / (10 p ln 2), theta = 2 pi t / p - phi.
TEST(Easing, ElasticOutAtTheDefaultAmplitudePeaksWhereDerived) {
    const double a = 1.70158;
    const double p = 0.3;
    const double pi = 3.14159265358979323846;
    const double phi = std::asin(1.0 / a);
    const double theta = std::atan(2.0 * pi / (10.0 * p * std::log(2.0)));
    const double t_peak = (theta + phi) * p / (2.0 * pi);
    const double normalised =
        (std::pow(2.0, -10.0 * t_peak) - std::pow(2.0, -10.0)) / (1.0 - std::pow(2.0, -10.0));
    const double peak = 1.0 + a * normalised * std::sin(theta);
    EXPECT_NEAR(t_peak, 0.0897, 1e-3);
    EXPECT_NEAR(cv::ease(cv::Ease::OutElastic, static_cast<float>(t_peak)), peak, 1e-4);
    // It is the highest point of the curve.
    for (int i = 0; i <= 200; ++i) {
        EXPECT_LE(cv::ease(cv::Ease::OutElastic, i / 200.0f), peak + 1e-4) << "t = " << i / 200.0;
    }
    // In-out's second half is that curve, squeezed into the second half and halved.
    for (float t : {0.55f, 0.6f, 0.75f, 0.9f}) {
        const float x = 2.0f * t - 1.0f;
        const float out_at_045 = cv::ease(cv::Ease::OutElastic, x, 1.70158f, 0.45f);
        EXPECT_NEAR(cv::ease(cv::Ease::InOutElastic, t), 0.5f + out_at_045 / 2.0f, 1e-5f) << "t = " << t;
    }
}

struct FlashCase {
    cv::Ease ease;
    float flashes;
    float t;
    float expected;
};

// Hand-derived: the fraction runs a triangle wave of `flashes` halves (up on odd halves, down on
// even ones), each half shaped by the easing's name.
TEST(Easing, FlashFamilyFollowsItsTriangleWave) {
    const FlashCase cases[] = {
        {cv::Ease::Flash, 3, 0.0f, 0.0f},
        {cv::Ease::Flash, 3, 1.0f / 6.0f, 0.5f},
        {cv::Ease::Flash, 3, 1.0f / 3.0f, 1.0f},
        {cv::Ease::Flash, 3, 0.5f, 0.5f},
        {cv::Ease::Flash, 3, 2.0f / 3.0f, 0.0f},
        {cv::Ease::Flash, 3, 1.0f, 1.0f},  // an odd count ends at the end value
        {cv::Ease::Flash, 2, 1.0f, 0.0f},  // an even count ends back at the start
        {cv::Ease::Flash, 2, 0.25f, 0.5f},
        {cv::Ease::InFlash, 2, 0.25f, 0.25f},  // quadratic in: 0.5^2 on the way up
        {cv::Ease::InFlash, 2, 0.75f, 0.25f},  // and on the way down
        {cv::Ease::OutFlash, 2, 0.25f, 0.75f},
        {cv::Ease::InOutFlash, 2, 0.125f, 0.125f},
        {cv::Ease::InOutFlash, 2, 0.375f, 0.875f},
        // Counts are whole: the default (1.70158) is one flash, so a default flash ease ends on
        // its target like any other ease; 3.9 is three.
        {cv::Ease::InFlash, cv::kDefaultOvershoot, 1.0f, 1.0f},
        {cv::Ease::InFlash, cv::kDefaultOvershoot, 0.5f, 0.25f},
        {cv::Ease::OutFlash, cv::kDefaultOvershoot, 1.0f, 1.0f},
        {cv::Ease::OutFlash, cv::kDefaultOvershoot, 0.5f, 0.75f},
        {cv::Ease::Flash, 3.9f, 1.0f / 3.0f, 1.0f},
        {cv::Ease::Flash, 3.9f, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(cv::ease(c.ease, c.t, c.flashes, 0.0f), c.expected, 1e-5f)
            << cv::ease_name(c.ease) << " with " << c.flashes << " flashes at t = " << c.t;
    }
}

TEST(Easing, FlashCountsPeaksAndKeepsSymmetry) {
    for (int flashes = 1; flashes <= 8; ++flashes) {
        SCOPED_TRACE("flashes " + std::to_string(flashes));
        // Times the curve reaches the end value.
        int peaks = 0;
        const int samples = 840;  // a multiple of every count
        for (int i = 0; i <= samples; ++i) {
            peaks += cv::ease(cv::Ease::Flash, static_cast<float>(i) / samples, static_cast<float>(flashes)) >
                     0.99999f;
        }
        EXPECT_EQ(peaks, (flashes + 1) / 2);
        for (float t : {0.1f, 0.23f, 0.4f}) {
            const float f = static_cast<float>(flashes);
            // Even counts are mirror images about the middle.
            if (flashes % 2 == 0) {
                EXPECT_NEAR(cv::ease(cv::Ease::Flash, t, f), cv::ease(cv::Ease::Flash, 1.0f - t, f), 1e-5f);
            }
            // In and out halves are each other's point reflection, and in-out halves are symmetric.
            const float half = 1.0f / f;
            const float u = 0.3f * half;  // inside the first half-flash
            EXPECT_NEAR(cv::ease(cv::Ease::InFlash, u, f), 1.0f - cv::ease(cv::Ease::OutFlash, half - u, f),
                        1e-5f);
            EXPECT_NEAR(cv::ease(cv::Ease::InOutFlash, u, f) + cv::ease(cv::Ease::InOutFlash, half - u, f),
                        1.0f, 1e-5f);
        }
    }
}

TEST(Easing, FlashPeriodWeakensOrStrengthensOverTime) {
    // Five flashes: peaks at t = 0.2, 0.6, 1.0.
    const float peaks[] = {0.2f, 0.6f, 1.0f};
    struct Case {
        float period;
        float expected[3];
    };
    const Case cases[] = {
        {0.0f, {1.0f, 1.0f, 1.0f}},  {1.0f, {0.8f, 0.4f, 0.0f}},   // fully weakened by the end
        {0.5f, {0.9f, 0.7f, 0.5f}},  {-1.0f, {0.2f, 0.6f, 1.0f}},  // weak at first, full power at the end
        {-0.5f, {0.6f, 0.8f, 1.0f}}, {3.0f, {0.8f, 0.4f, 0.0f}},   // clamped to 1
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(cv::ease(cv::Ease::Flash, peaks[i], 5.0f, c.period), c.expected[i], 1e-5f)
                << "period " << c.period << " at t = " << peaks[i];
        }
    }
}

TEST(Easing, NamesRoundTrip) {
    for (int i = 0; i < cv::kEaseCount; ++i) {
        const auto e = static_cast<cv::Ease>(i);
        const auto back = cv::ease_from_name(cv::ease_name(e));
        ASSERT_TRUE(back.has_value()) << i;
        EXPECT_EQ(*back, e);
    }
    EXPECT_EQ(cv::ease_name(cv::Ease::InOutBounce), "InOutBounce");
    EXPECT_EQ(static_cast<int>(cv::Ease::OutQuad), 6);  // data stores the field's numbering
    EXPECT_FALSE(cv::ease_from_name("outquad").has_value());
    EXPECT_FALSE(cv::ease_from_name("").has_value());
}

// The easing a tween gets: OutQuad for tweens, Linear for sequences; a curve replaces both.
TEST_F(TweenTest, TweensEaseOutQuadByDefaultAndSequencesLinearly) {
    Probe plain, in_sequence, curved;
    tweens().value_float(0.0f, 1.0f, 1.0f, plain.setter());
    auto seq = tweens().sequence();
    seq.append(tweens().value_float(0.0f, 1.0f, 1.0f, in_sequence.setter()).set_ease(cv::Ease::Linear));
    tweens().value_float(0.0f, 1.0f, 1.0f, curved.setter()).set_ease_curve([](float t) { return t * t * t; });
    run_frames(30);  // half a second
    EXPECT_NEAR(plain.value, 0.75f, 1e-4f);
    EXPECT_NEAR(in_sequence.value, 0.5f, 1e-4f);
    EXPECT_NEAR(curved.value, 0.125f, 1e-4f);
}

TEST_F(TweenTest, EaseParametersReachTheCurve) {
    Probe back, unset;
    tweens().value_float(0.0f, 1.0f, 1.0f, back.setter()).set_ease(cv::Ease::OutBack, 3.0f);
    tweens()
        .value_float(0.0f, 1.0f, 1.0f, unset.setter())
        .set_ease(cv::Ease::InCubic)
        .set_ease(cv::Ease::Unset);
    run_frames(30);
    EXPECT_NEAR(back.value, cv::ease(cv::Ease::OutBack, 0.5f, 3.0f), 1e-4f);
    EXPECT_GT(cv::ease(cv::Ease::OutBack, 0.5f, 3.0f), cv::ease(cv::Ease::OutBack, 0.5f));
    EXPECT_NEAR(unset.value, 0.75f, 1e-4f);
}

}  // namespace
}  // namespace tween_test
