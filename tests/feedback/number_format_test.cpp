// The number formats of the money, card and counter texts, and the random helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "game/presentation/Extensions.h"
#include "game/presentation/RandomExtensions.h"
#include "game/presentation/ReadableNumbers.h"
#include "platform/core/engine.h"

namespace {

// Checks how numbers become display text and how the random helpers draw. The formatting tests are
// tables of a value and its exact text, covering short forms with K, M and B, plain round-trip
// text, scaled patterns and dotted integers. The random tests run on an engine with a fixed seed,
// so their draws repeat from run to run. They check ranges, distinctness and how impossible
// requests are refused.
struct NumberCase {
    double n;
    const char* text;
};

TEST(ReadableNumbers, ShortFormsTruncateToTheShownDigits) {
    // From 100000 on, at most three digits are kept and the rest is cut, not rounded: 12345678
    // gives 12.3M and 99999999 gives 99.9M, not 100M. B is the largest unit used, so 1e12 reads
    // 1000B.
    const NumberCase cases[] = {
        {0, "0"},
        {-5, "-5"},
        {12.5, "12.5"},
        {99999, "99999"},    // the last plain number
        {99999.5, "99.9K"},  // between 99999 and 100000: one decimal of thousands
        {100000, "100K"},
        {123456, "123K"},
        {123999, "123K"},  // not 124K
        {999999, "999K"},
        {1000000, "1M"},  // 0.995 rounds up to 1.00, and the zeros go
        {1234567, "1.23M"},
        {1499999, "1.49M"},
        {1500000, "1.5M"},
        {9999999, "9.99M"},
        {10000000, "10M"},
        {12345678, "12.3M"},
        {99999999, "99.9M"},
        {123456789, "123M"},
        {999999999, "999M"},
        {1234567890, "1.23B"},
        {1e12, "1000B"},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(ReadableNumbers::FormatNumber(c.n), c.text) << "n = " << c.n;
}

TEST(ReadableNumbers, ValuesThatAreNotNumbersReadAsText) {
    EXPECT_EQ(ReadableNumbers::FormatNumber(std::nan("")), "NaN");
    EXPECT_EQ(ReadableNumbers::FormatNumber(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(ReadableNumbers::FormatNumber(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(ReadableNumbers, PlainTextIsTheShortestRoundTrip) {
    // The rows on either side of each limit show where the exponent form starts: 123456789012345
    // with its 15 digits stays plain while 1e15 does not, and 0.0001 stays plain while 0.00001
    // does not. The exponent has a sign and at least two digits.
    const NumberCase cases[] = {
        {0, "0"},           {99999, "99999"},    {12.5, "12.5"},
        {0.1, "0.1"},       {-0.5, "-0.5"},      {1.0 / 3.0, "0.3333333333333333"},
        {0.0001, "0.0001"}, {0.00001, "1E-05"},  {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},    {1.5e20, "1.5E+20"},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(ReadableNumbers::PlainText(c.n), c.text) << "n = " << c.n;
    // A float has to be formatted at its own precision: 0.1f widened to double is about
    // 0.10000000149, which would not read "0.1".
    EXPECT_EQ(ReadableNumbers::PlainText(0.1f), "0.1");
    EXPECT_EQ(ReadableNumbers::PlainText(3.5f), "3.5");
    EXPECT_EQ(ReadableNumbers::PlainText(1234.0f), "1234");
}

TEST(ReadableNumbers, ScaledPatternsDropTrailingZerosAndAZeroWholePart) {
    struct Case {
        double value;
        int thousands;
        int decimals;
        const char* text;
    };
    // The value is divided by 1000 once per step of thousands, then rounded to the given decimals.
    // 1205 with one step is 1.205 and gives 1.21; 2500000 with two steps is 2.5 and gives 3;
    // 999950 with one step is 999.95, and rounding to one decimal carries up to 1000.
    const Case cases[] = {
        {0.0, 0, 1, ""},                                   // "#" shows nothing for zero
        {500.0, 1, 1, ".5"},                               // no leading zero
        {1200.0, 1, 2, "1.2"},  {1205.0, 1, 2, "1.21"},    // half away from zero
        {1204.9, 1, 2, "1.2"},  {999950.0, 1, 1, "1000"},  // the carry runs through every nine
        {0.995, 0, 2, "1"},  // stored as 0.99499..., but its 15 digits read 0.995
        {2500000.0, 2, 0, "3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadableNumbers::FormatScaled(c.value, c.thousands, c.decimals), c.text)
            << c.value << " / 1000^" << c.thousands << " with " << c.decimals << " decimals";
    }
}

TEST(Extensions, IntegersGetDotsBetweenGroupsOfThree) {
    struct Case {
        int n;
        const char* text;
    };
    // INT_MIN is the hard row: its magnitude, 2147483648, does not fit in an int, so negating it
    // first would overflow. The 999 and 1000 rows pin where the first dot appears.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1.000"},
        {-1234, "-1.234"},
        {100000, "100.000"},
        {1234567, "1.234.567"},
        {INT_MAX, "2.147.483.647"},
        {INT_MIN, "-2.147.483.648"},
    };
    for (const Case& c : cases) EXPECT_EQ(Extensions::ConvertIntToFormattedString(c.n), c.text) << c.n;
}

TEST(Extensions, TheNumberFormatSwapsTheSeparators) {
    const NumberFormatInfo info = Extensions::GetNumberFormatInfo();
    EXPECT_EQ(info.NumberDecimalSeparator, ",");
    EXPECT_EQ(info.NumberGroupSeparator, ".");
    EXPECT_EQ(info.NumberGroupSize, 3);
}

class RandomExtensionsTest : public ::testing::Test {
protected:
    // The random helpers draw from this engine's generator, so it must exist before a test calls
    // them. Each test gets a new engine and starts from the same seed.
    cv::Engine engine_{cv::EngineConfig{.seed = 7}};
};

TEST_F(RandomExtensionsTest, AroundToWithoutLimitIsExactlyTheNumber) {
    for (const float n : {5.0f, -3.25f, 0.0f, 1e6f})
        EXPECT_EQ(RandomExtensions::GetRandomNumberAroundTo(n, 0.0f), n);
}

TEST_F(RandomExtensionsTest, AroundToStaysWithinTheLimitAndUsesBothSides) {
    // Both start outside the possible range of 4.65 to 5.35, on the far side, so the first draw
    // replaces them both.
    float low = 10.0f, high = 0.0f;
    for (int i = 0; i < 500; ++i) {
        const float v = RandomExtensions::GetRandomNumberAroundTo(5.0f, 0.35f);
        ASSERT_GE(v, 5.0f - 0.35f);
        ASSERT_LE(v, 5.0f + 0.35f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // A helper that only added or only subtracted would stay on one side of 5 and fail one of
    // these two checks.
    EXPECT_LT(low, 4.8f);
    EXPECT_GT(high, 5.2f);
}

TEST_F(RandomExtensionsTest, RandomNumbersAreDistinctCandidatesFromZero) {
    for (int round = 0; round < 50; ++round) {
        const std::vector<int> drawn = RandomExtensions::GetRandomNumbers(10, 20, 4);
        ASSERT_EQ(drawn.size(), 4u);
        const std::set<int> distinct(drawn.begin(), drawn.end());
        EXPECT_EQ(distinct.size(), 4u);
        for (int v : drawn) {
            EXPECT_GE(v, 0);  // candidates run 0 .. end - start - 1, whatever the start
            EXPECT_LT(v, 10);
        }
    }
    // Every candidate drawn: a permutation.
    std::vector<int> all = RandomExtensions::GetRandomNumbers(0, 6, 6);
    // Draw order is random, so the values are sorted first; equality then rules out both a gap and
    // a repeat.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(RandomExtensionsTest, RandomPicksRepeatWithTheSeed) {
    const std::vector<int> first = RandomExtensions::GetRandomNumbers(0, 100, 10);
    // Seed 7 is the one the fixture started with, so this rewinds the generator to where the first
    // draw began.
    engine_.random().set_seed(7);
    EXPECT_EQ(RandomExtensions::GetRandomNumbers(0, 100, 10), first);
}

TEST_F(RandomExtensionsTest, RandomsDrawWithoutReplacementAndLeaveTheListAlone) {
    const std::vector<std::string> list{"a", "b", "c", "d"};
    const std::vector<std::string> drawn = RandomExtensions::GetRandoms(list, 3);
    ASSERT_EQ(drawn.size(), 3u);
    // The four source strings differ, so a set of 3 means no element was drawn twice.
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), 3u);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(RandomExtensionsTest, EveryElementCanBePicked) {
    const std::vector<int> list{10, 20, 30};
    std::set<int> seen;
    // GetRandom returns a pointer, null for an empty list as checked below; this list has
    // elements, so it can be dereferenced.
    for (int i = 0; i < 200; ++i) seen.insert(*RandomExtensions::GetRandom(list));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
    EXPECT_EQ(RandomExtensions::GetRandom(std::vector<int>{}), nullptr);
}

TEST_F(RandomExtensionsTest, AskingForTooManyIsRefusedWithoutACrash) {
    cv::log::Capture capture;
    // The two refusals differ: GetRandoms still returns two elements when five are asked of two,
    // while GetRandomNumbers returns nothing.
    EXPECT_EQ(RandomExtensions::GetRandoms(std::vector<int>{1, 2}, 5).size(), 2u);
    // Three of INT_MAX candidates would be possible, yet a range this large is refused as well.
    EXPECT_TRUE(RandomExtensions::GetRandomNumbers(0, INT_MAX, 3).empty());
    // Equal start and end leave 5 - 5 = 0 candidates, so even one number is too many.
    EXPECT_TRUE(RandomExtensions::GetRandomNumbers(5, 5, 1).empty());
    // One error line for each of the three refused calls.
    EXPECT_EQ(capture.count(cv::log::Level::Error), 3u);
}

}  // namespace
