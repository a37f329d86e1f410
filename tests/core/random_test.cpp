// The engine's random source: repeatable sequences, range ends, and the generator it says it is.
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/engine.h"

namespace {

// ---------------------------------------------------------------------------------------------
// A model of the documented generator, written from the published algorithms: splitmix64 to seed,
// xoshiro128** to draw. Also its seeding run backwards, to reach states that yield chosen words.

constexpr std::uint64_t kGolden = 0x9e3779b97f4a7c15ull;
// Both multipliers are odd, and so invertible modulo 2^64. unmix64 depends on that.
constexpr std::uint64_t kMul1 = 0xbf58476d1ce4e5b9ull;
constexpr std::uint64_t kMul2 = 0x94d049bb133111ebull;

// Each step can be undone, so different inputs give different outputs. The caller adds kGolden
// first; that is not done here.
std::uint64_t mix64(std::uint64_t z) {
    z = (z ^ (z >> 30)) * kMul1;
    z = (z ^ (z >> 27)) * kMul2;
    return z ^ (z >> 31);
}

// Undoes y = x ^ (x >> k). The top k bits of y are already those of x, and each round makes k more
// correct. For k = 31 that goes 31, 62, then all 64; further rounds change nothing, because the
// right x maps to itself.
std::uint64_t unshift_xor(std::uint64_t y, int k) {
    std::uint64_t x = y;
    for (int i = 0; i < 64 / k + 1; ++i) x = y ^ (x >> k);
    return x;
}

// Works for odd a only, since an even number has no inverse modulo a power of two. The start value
// a is right in its low 3 bits, because a * a is 1 modulo 8, so the rounds give 6, 12, 24, 48 and
// then 96 bits, enough for both word sizes used here.
template <typename U>
U odd_inverse(U a) {
    U inv = a;  // Newton's iteration doubles the correct low bits each round
    for (int i = 0; i < 6; ++i) inv *= static_cast<U>(2) - a * inv;
    return inv;
}

// Takes the steps of mix64 in reverse order, each replaced by its inverse.
std::uint64_t unmix64(std::uint64_t z) {
    z = unshift_xor(z, 31);
    z *= odd_inverse(kMul2);
    z = unshift_xor(z, 27);
    z *= odd_inverse(kMul1);
    return unshift_xor(z, 30);
}

// k must lie between 1 and 31, because a shift by 32 is undefined. The calls here use 7, 11 and
// 25.
std::uint32_t rotl32(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

struct ModelRandom {
    std::uint32_t s[4];
    // Two mixed words fill the state, low half first, so s[1] is the high half of the first.
    // seed_for_first_word relies on this layout.
    explicit ModelRandom(std::uint64_t seed) {
        std::uint64_t x = seed;
        x += kGolden;
        const std::uint64_t a = mix64(x);
        x += kGolden;
        const std::uint64_t b = mix64(x);
        s[0] = static_cast<std::uint32_t>(a);
        s[1] = static_cast<std::uint32_t>(a >> 32);
        s[2] = static_cast<std::uint32_t>(b);
        s[3] = static_cast<std::uint32_t>(b >> 32);
    }
    std::uint32_t next() {
        // The result is taken from s[1] before the state moves on, so the first word depends on
        // that one state word alone.
        const std::uint32_t result = rotl32(s[1] * 5, 7) * 9;
        // This is saved now because s[1] changes before it is used. The updates below also read
        // each other's new values, so their order matters.
        const std::uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl32(s[3], 11);
        return result;
    }
};

// A seed whose generator's first word is `word`.
std::uint64_t seed_for_first_word(std::uint32_t word) {
    // word = rotl(s1 * 5, 7) * 9, all mod 2^32.
    const std::uint32_t rotated = word * odd_inverse<std::uint32_t>(9);
    // Rotating by 25 undoes the rotation by 7, since together they make a full turn of 32.
    const std::uint32_t s1 = rotl32(rotated, 25) * odd_inverse<std::uint32_t>(5);
    // The low half becomes s[0]. It has no effect on the first word, only on later ones, so a
    // fixed filler will do.
    const std::uint64_t first = (static_cast<std::uint64_t>(s1) << 32) | 0x2468aceu;
    return unmix64(first) - kGolden;
}

TEST(RandomModelTest, ModelMatchesPublishedSplitmixOutput) {
    // splitmix64 from state 0: the reference implementation's first output.
    EXPECT_EQ(mix64(0 + kGolden), 0xe220a8397b1dcdafull);
    // A round trip through both functions checks the inverse, which the tests of range ends depend
    // on.
    EXPECT_EQ(unmix64(mix64(123456789)), 123456789u);
}

// The seeds include 0 and all ones, so the additions in seeding are also compared where they wrap.
// The loop stops at the first difference, as later draws would tell nothing new.
TEST(RandomTest, FollowsTheDocumentedGenerator) {
    for (const std::uint64_t seed : {0ull, 1ull, 42ull, 0xdeadbeefcafef00dull, ~0ull}) {
        cv::Random r(seed);
        ModelRandom model(seed);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(r.next_u32(), model.next()) << "seed " << seed << " draw " << i;
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    cv::Random a(2024);
    cv::Random b(2024);
    cv::Random c(2025);
    int differ = 0;
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        const int va = a.range(0, 1000);
        EXPECT_EQ(va, b.range(0, 1000));
        differ += va != c.range(0, 1000) ? 1 : 0;
        first.push_back(va);
    }
    // Two unrelated sequences agree about once in 1000 draws here, so about 999 should differ and
    // 900 leaves ample room.
    EXPECT_GT(differ, 900) << "a neighbouring seed gives another sequence";
    // Reseeding must drop all progress and start the sequence from its first value again.
    a.set_seed(2024);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.range(0, 1000), first[static_cast<std::size_t>(i)]);
}

// The first engine is gone before the second is made. One is drawn from through cv::random() and
// the other through its own member, so the test also shows that both ways lead to an engine's
// seeded source.
TEST(RandomTest, EnginesWithTheSameSeedDrawTheSame) {
    std::vector<float> first;
    {
        cv::Engine engine(cv::EngineConfig{.seed = 9});
        for (int i = 0; i < 50; ++i) first.push_back(cv::random().range(-1.0f, 1.0f));
    }
    cv::Engine engine(cv::EngineConfig{.seed = 9});
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(engine.random().range(-1.0f, 1.0f), first[static_cast<std::size_t>(i)]);
}

// ---------------------------------------------------------------------------------------------
// Ranges

struct IntCase {
    int min, max;
};
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << "[" << c.min << ", " << c.max << ")";
}

class IntRangeTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntRangeTest, ExcludesTheMaximumAndReachesEverythingElse) {
    const auto [min, max] = GetParam();
    cv::Random r(77);
    std::map<int, int> seen;
    const int span = max - min;
    // This gives 400 expected hits per value. The spread is below 20, so the bounds 300 and 500
    // lie at least five deviations away.
    const int draws = 400 * span;
    for (int i = 0; i < draws; ++i) {
        const int v = r.range(min, max);
        ASSERT_GE(v, min);
        ASSERT_LT(v, max);
        ++seen[v];
    }
    // Every draw was checked to be in range, so as many distinct values as the span means that
    // none was missed.
    EXPECT_EQ(static_cast<int>(seen.size()), span);
    for (const auto& [value, n] : seen) {
        EXPECT_GT(n, 300) << value << " is drawn far too rarely";
        EXPECT_LT(n, 500) << value << " is drawn far too often";
    }
}

INSTANTIATE_TEST_SUITE_P(Random, IntRangeTest,
                         ::testing::Values(IntCase{0, 1}, IntCase{0, 2}, IntCase{4, 8}, IntCase{-5, 20},
                                           IntCase{-3, 4}, IntCase{1000, 1007}));

// In the last pair max - min does not fit in an int, so the order has to be settled before any
// signed difference is taken.
TEST(RandomTest, IntRangeWithMaxNotAboveMinReturnsMin) {
    cv::Random r(3);
    for (const auto [min, max] : {IntCase{5, 5}, IntCase{5, 2}, IntCase{0, -1}, IntCase{INT_MAX, INT_MIN}}) {
        EXPECT_EQ(r.range(min, max), min) << min << ", " << max;
    }
}

// The span is 2^32 - 1, too large for an int but not for an unsigned 32-bit word.
TEST(RandomTest, IntRangeAcrossTheWholeIntLine) {
    cv::Random r(5);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = r.range(INT_MIN, INT_MAX);
        ASSERT_NE(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangeStaysWithinBothEndsInEitherOrder) {
    cv::Random r(11);
    // Both start far outside the range on the wrong side, so the first draw replaces them.
    float lo = 1e9f;
    float hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        const float w = r.range(3.0f, -2.0f);
        ASSERT_GE(w, -2.0f);
        ASSERT_LE(w, 3.0f);
        const float u = r.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The outer 0.01 of a width of 5 is hit about once in 500 draws, so around 40 times in 20000.
    EXPECT_LT(lo, -1.99f);
    EXPECT_GT(hi, 2.99f);
    EXPECT_EQ(r.range(1.5f, 1.5f), 1.5f);
    // The width of 6e38 is beyond the largest float, so a difference taken in float would be
    // infinite. The check also fails for NaN, which compares false with everything.
    const float huge = r.range(-3e38f, 3e38f);
    EXPECT_TRUE(huge >= -3e38f && huge <= 3e38f);
}

// The float ranges include both ends: a generator whose next word is 0 gives the first end, one
// whose next word is all ones gives the second.
struct EndCase {
    const char* name;
    std::uint32_t word;
    float min, max, expected;
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class FloatEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(FloatEndTest, ReachesTheEndExactly) {
    const EndCase& c = GetParam();
    const std::uint64_t seed = seed_for_first_word(c.word);
    // Checks the inversion itself first, so that a failure further down points to the range code
    // and not to the chosen seed.
    ASSERT_EQ(ModelRandom(seed).next(), c.word) << "the model cannot reach this word";
    {
        // A separate generator is used because drawing consumes the word. Each check below starts
        // again from the same seed.
        cv::Random probe(seed);
        ASSERT_EQ(probe.next_u32(), c.word);
    }
    cv::Random r(seed);
    EXPECT_EQ(r.range(c.min, c.max), c.expected);
    cv::Random v(seed);
    EXPECT_EQ(v.value(), c.word == 0 ? 0.0f : 1.0f);
}

// With reversed arguments a zero word still gives the first argument, even though it is the
// larger. The negative case ends on a value that is not exact in binary, where adding a rounded
// width to the minimum could miss the end slightly.
INSTANTIATE_TEST_SUITE_P(Random, FloatEndTest,
                         ::testing::Values(EndCase{"zero_gives_min", 0u, 2.5f, 7.5f, 2.5f},
                                           EndCase{"ones_give_max", 0xffffffffu, 2.5f, 7.5f, 7.5f},
                                           EndCase{"zero_reversed", 0u, 7.5f, 2.5f, 7.5f},
                                           EndCase{"ones_reversed", 0xffffffffu, 7.5f, 2.5f, 2.5f},
                                           EndCase{"ones_negative", 0xffffffffu, -10.0f, -0.1f, -0.1f},
                                           EndCase{"ones_unit", 0xffffffffu, 0.0f, 1.0f, 1.0f}),
                         [](const ::testing::TestParamInfo<EndCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(RandomTest, IntRangeRejectsTheUnevenTopOfTheWord) {
    // All ones lies in the uneven top slice for a span of 10 (2^32 is not a multiple of 10), so the
    // draw is thrown away and the next word decides.
    const std::uint64_t seed = seed_for_first_word(0xffffffffu);
    ModelRandom model(seed);
    (void)model.next();
    // The first word was skipped above, so this is the one that decides. Taking the remainder of
    // the rejected word 4294967295 would have given 5.
    const std::uint32_t second = model.next();
    cv::Random r(seed);
    EXPECT_EQ(r.range(0, 10), static_cast<int>(second % 10));
    // Zero is always kept: the minimum.
    cv::Random z(seed_for_first_word(0));
    // The result is -4 plus 0 modulo the span of 13.
    EXPECT_EQ(z.range(-4, 9), -4);
}

}  // namespace
