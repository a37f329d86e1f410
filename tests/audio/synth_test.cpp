// The synthesised clips and the clip type itself.
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/audio/audio_clip.h"

namespace {

using cv::AudioClip;
using cv::synth::ClipPtr;

// Measures synthesised clips with simple signal statistics, so that their character is checked
// without listening. rms() gives loudness over a window, crossings_per_second() stands in for
// pitch, same_bytes() compares whole clips, and seam_jump_ratio() looks for a click where a loop
// joins. A parameterised suite makes the clips by name and applies the common rules on length,
// level, ends and seeding. Separate tests then check what is particular to one sound, followed by
// the construction rules of the clip type.
double rms(std::span<const float> s, std::size_t from = 0,
           std::size_t to = std::numeric_limits<std::size_t>::max()) {
    // The default end is the largest size_t and is cut to the clip's length here. The window must
    // still hold at least one sample, since its size is the divisor.
    to = std::min(to, s.size());
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Sign changes per second in [from, to) seconds: twice the frequency of a plain tone.
double crossings_per_second(std::span<const float> s, double from, double to) {
    // Seconds become sample indices. Counting starts at a + 1 because each step compares a sample
    // with the one before it.
    const auto a = static_cast<std::size_t>(from * AudioClip::SAMPLE_RATE);
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * AudioClip::SAMPLE_RATE));
    int n = 0;
    for (std::size_t i = a + 1; i < b; ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
    // Divides by the window that was really read, so one cut short by the clip's end still gives a
    // rate. A 220 Hz tone crosses zero about 308 times in 0.7 s, which is 440 per second.
    return n / (static_cast<double>(b - a) / AudioClip::SAMPLE_RATE);
}

// Compares bits, not values within a tolerance. The size check comes first because memcmp reads
// a's length from both. Use it on Float32 clips only: floats() is empty for 16-bit ones, so any
// two of those would compare equal.
bool same_bytes(const AudioClip& a, const AudioClip& b) {
    return a.floats().size() == b.floats().size() &&
           std::memcmp(a.floats().data(), b.floats().data(), a.floats().size_bytes()) == 0;
}

// Lengths are in seconds. loops selects the seam checks in place of the silent-ends check, and
// seeded says whether another seed must change the samples.
struct ClipCase {
    const char* name;
    double min_length;
    double max_length;
    bool loops;
    bool seeded;
};

class SynthClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SynthClip, IsAUsableClip) {
    const ClipCase c = GetParam();
    const auto made = cv::synth::make(c.name);
    ASSERT_TRUE(made) << made.error();
    // The first dereference opens the result, the second the shared pointer inside it; made keeps
    // the clip alive for the reference.
    const AudioClip& clip = **made;
    EXPECT_EQ(clip.name(), c.name);
    EXPECT_EQ(clip.format(), cv::SampleFormat::Float32);
    EXPECT_GE(clip.length(), c.min_length);
    EXPECT_LE(clip.length(), c.max_length);
    EXPECT_GT(clip.peak(), 0.3f) << "audible";
    EXPECT_LE(clip.peak(), 1.0f);
    // Peak alone would pass a clip with a single loud sample, so the average level is checked as
    // well.
    EXPECT_GT(rms(clip.floats()), 0.05) << "not a lone spike in silence";
    for (const float s : clip.floats()) ASSERT_TRUE(std::isfinite(s));
}

// How far the jump from the last sample round to the first is from an ordinary step between
// neighbours near the seam: about 1 for a seamless loop, far more for a click.
double seam_jump_ratio(std::span<const float> s) {
    // Looks at 255 steps at each end, so the clip needs at least 256 samples.
    constexpr std::size_t kSpan = 256;
    double near = 0.0;
    for (std::size_t i = 1; i < kSpan; ++i) {
        near += std::abs(s[i] - s[i - 1]) + std::abs(s[s.size() - i] - s[s.size() - i - 1]);
    }
    // The average over both ends is the yardstick, so the ratio does not depend on how loud the
    // clip is. Ends that are entirely flat would make it zero and the ratio meaningless.
    near /= 2.0 * (kSpan - 1);
    return std::abs(s.back() - s.front()) / near;
}

TEST_P(SynthClip, OneShotsStartAndEndAtSilenceAndLoopsJoinSmoothly) {
    const ClipCase c = GetParam();
    const ClipPtr clip = *cv::synth::make(c.name);
    const auto s = clip->floats();
    if (!c.loops) {
        // Exactly zero, since any offset at the first or last sample is a step from silence and
        // can be heard as a click.
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_EQ(s.back(), 0.0f);
        return;
    }
    // Up to three ordinary steps are allowed because noise varies from sample to sample; a real
    // break at the seam is many times larger.
    EXPECT_LE(seam_jump_ratio(s), 3.0);
    // The loop also starts near zero, so that starting it does not click either.
    EXPECT_LT(std::abs(s.front()), 0.05f);
    EXPECT_LT(std::abs(s.back()), 0.05f);
}

TEST_P(SynthClip, IsTheSameForTheSameSeed) {
    const ClipCase c = GetParam();
    const auto a = *cv::synth::make(c.name, 7);
    const auto b = *cv::synth::make(c.name, 7);
    // Different pointers show that the byte comparison is between two renderings and not one
    // object with itself.
    EXPECT_NE(a.get(), b.get()) << "two separate clips";
    EXPECT_TRUE(same_bytes(*a, *b));
    const auto other = *cv::synth::make(c.name, 8);
    // Works both ways: seeded clips must differ between seeds 7 and 8, and the buzzer and the
    // chime must not change at all.
    EXPECT_EQ(same_bytes(*a, *other), !c.seeded) << "the seed drives the noise";
}

INSTANTIATE_TEST_SUITE_P(Clips, SynthClip,
                         ::testing::Values(ClipCase{"swish", 0.4, 0.7, false, true},
                                           ClipCase{"bounce_soft", 0.15, 0.35, false, true},
                                           ClipCase{"bounce_mid", 0.15, 0.35, false, true},
                                           ClipCase{"bounce_heavy", 0.15, 0.35, false, true},
                                           ClipCase{"backboard", 0.2, 0.4, false, true},
                                           ClipCase{"buzzer", 0.85, 0.95, false, false},
                                           ClipCase{"buy", 0.4, 0.8, false, false},
                                           ClipCase{"park_ambience", 7.99, 8.01, true, true},
                                           ClipCase{"arena_ambience", 7.99, 8.01, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Synth, EveryListedNameIsMadeAndAnUnknownOneIsAnError) {
    for (const std::string_view name : cv::synth::names()) {
        const auto made = cv::synth::make(name);
        ASSERT_TRUE(made) << name;
        // The clip carries the name it was asked for by, so names() and make() cannot drift apart
        // unnoticed.
        EXPECT_EQ((*made)->name(), name);
    }
    const auto bad = cv::synth::make("foghorn");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("no synthesised clip named 'foghorn'"), std::string::npos);
    EXPECT_NE(bad.error().find("park_ambience"), std::string::npos) << "lists the known names";
}

TEST(Synth, AmbienceLengthsAreClamped) {
    struct Case {
        float asked;
        double expected;
    };
    // Covers a length inside the range, two below it and one above. NaN cannot be clamped by
    // comparison, so it takes the default length instead.
    const Case cases[] = {{3.0f, 3.0},
                          {0.1f, cv::synth::MIN_AMBIENCE_SECONDS},
                          {-4.0f, cv::synth::MIN_AMBIENCE_SECONDS},
                          {500.0f, cv::synth::MAX_AMBIENCE_SECONDS},
                          {std::numeric_limits<float>::quiet_NaN(), cv::synth::AMBIENCE_SECONDS}};
    for (const Case& c : cases) {
        // The seam may move by up to 5 ms to sit on a zero crossing.
        EXPECT_NEAR(cv::synth::park_ambience(c.asked)->length(), c.expected, 0.0051) << c.asked;
        EXPECT_NEAR(cv::synth::arena_ambience(c.asked)->length(), c.expected, 0.0051) << c.asked;
    }
}

TEST(Synth, AmbienceLoopsJoinSmoothlyForEverySeedAndLength) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        // Even seeds use 1 s and odd ones 2.5 s, so both lengths are tried with four seeds each.
        const float seconds = seed % 2 == 0 ? 1.0f : 2.5f;
        for (const ClipPtr& clip :
             {cv::synth::park_ambience(seconds, seed), cv::synth::arena_ambience(seconds, seed)}) {
            EXPECT_LE(seam_jump_ratio(clip->floats()), 3.0) << clip->name() << " seed " << seed;
        }
    }
}

TEST(Synth, BounceIsALowThumpThatDropsInPitchAndGrowsWithWeight) {
    const auto soft = cv::synth::bounce(0.0f);
    const auto heavy = cv::synth::bounce(1.0f);
    for (const ClipPtr& b : {soft, heavy}) {
        // Two short windows, one just after the hit and one in the tail, are compared because the
        // pitch slides and has no single value.
        const double early = crossings_per_second(b->floats(), 0.01, 0.04);
        const double late = crossings_per_second(b->floats(), 0.1, 0.16);
        EXPECT_GT(early, late * 1.3) << "the pitch drops";
        // A tone crosses zero twice per cycle, hence the factor of 2: below 80 Hz means fewer than
        // 160 crossings per second.
        EXPECT_LT(late, 2.0 * 80.0) << "below 80 Hz at the end";
    }
    EXPECT_GT(heavy->length(), soft->length());
    EXPECT_GT(heavy->peak(), soft->peak());
    // Weights outside [0, 1] are clamped; not a number is a middle bounce.
    EXPECT_TRUE(same_bytes(*cv::synth::bounce(5.0f), *heavy));
    // NaN must give the same bytes as weight 0.5, so a bad weight still yields a usable clip.
    EXPECT_TRUE(
        same_bytes(*cv::synth::bounce(std::numeric_limits<float>::quiet_NaN()), *cv::synth::bounce(0.5f)));
}

TEST(Synth, SwishIsBrightNoiseThatFades) {
    const ClipPtr clip = cv::synth::swish();
    const auto s = clip->floats();
    // The bound of 2000 crossings matches a 1 kHz tone; noise above 1.5 kHz should cross around
    // 3000 times a second or more, which leaves a wide margin.
    EXPECT_GT(crossings_per_second(s, 0.0, 0.2), 2000.0) << "noise above 1.5 kHz, not a tone";
    const auto at = [](double t) { return static_cast<std::size_t>(t * AudioClip::SAMPLE_RATE); };
    // The first tenth of a second must be over four times as loud as the stretch from 0.4 s to 0.5
    // s.
    EXPECT_GT(rms(s, at(0.0), at(0.1)), 4.0 * rms(s, at(0.4), at(0.5))) << "soft decay";
}

TEST(Synth, BuzzerHoldsAToneForItsWholeLength) {
    const ClipPtr clip = cv::synth::buzzer();
    const auto s = clip->floats();
    const auto at = [](double t) { return static_cast<std::size_t>(t * AudioClip::SAMPLE_RATE); };
    // 440 crossings per second is 220 Hz, and the tolerance of 10 allows 5 Hz either way. The
    // window keeps clear of the clip's start and end, where it must reach silence.
    EXPECT_NEAR(crossings_per_second(s, 0.1, 0.8), 2.0 * 220.0, 10.0);
    EXPECT_GT(rms(s, at(0.7), at(0.8)), 0.8 * rms(s, at(0.1), at(0.2))) << "no decay: it is a held tone";
}

TEST(Synth, BuyChimeHasTwoNotesTheSecondHigher) {
    const ClipPtr clip = cv::synth::buy_chime();
    const auto s = clip->floats();
    // The two windows lie well apart, so each one measures a single note and not the change
    // between them.
    const double first = crossings_per_second(s, 0.01, 0.08);
    const double second = crossings_per_second(s, 0.2, 0.35);
    EXPECT_GT(first, 2.0 * 1000.0);
    // The first note must lie above 1 kHz, and the second at least 1.3 times higher than the
    // first.
    EXPECT_GT(second, first * 1.3);
}

TEST(AudioClipMaking, RefusesEmptyAndOutOfRangeSamples) {
    struct Case {
        std::vector<float> samples;
        const char* message;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each message names the index and value of the offending sample. -1.0001 lies just outside
    // the range, while NaN has to be refused although it is neither above nor below a limit.
    const Case cases[] = {{{}, "audio clip 'x' has no samples"},
                          {{0.0f, 1.5f}, "audio clip 'x': sample 1 is 1.5"},
                          {{-1.0001f}, "audio clip 'x': sample 0 is -1.0001"},
                          {{0.1f, 0.2f, nan}, "audio clip 'x': sample 2 is nan"}};
    for (const Case& c : cases) {
        const auto clip = AudioClip::from_floats("x", c.samples);
        ASSERT_FALSE(clip) << c.message;
        EXPECT_NE(clip.error().find(c.message), std::string::npos) << clip.error();
    }
    EXPECT_FALSE(AudioClip::from_int16("x", {}));
    // The limits themselves are allowed: exactly -1 and 1 make a clip.
    EXPECT_TRUE(AudioClip::from_floats("edge", {-1.0f, 1.0f}));
}

TEST(AudioClipMaking, SixteenBitClipsReadAsFloats) {
    // 44100 samples at the clip rate are exactly one second, and silence is valid content, unlike
    // having no samples.
    const auto clip = AudioClip::from_int16("pcm", std::vector<std::int16_t>(44100, 0));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->format(), cv::SampleFormat::Int16);
    EXPECT_DOUBLE_EQ(clip->length(), 1.0);
    // Samples are divided by 32768, so -32768 is exactly -1 and 16384 exactly 0.5, while 32767
    // falls just short of 1.
    const auto edges = *AudioClip::from_int16("edges", {-32768, 16384, 32767});
    EXPECT_EQ(edges.sample(0), -1.0f);
    EXPECT_EQ(edges.sample(1), 0.5f);
    EXPECT_NEAR(edges.sample(2), 1.0f, 1e-4f);
    // The peak is a magnitude and comes from -32768 here; the largest positive sample would give
    // slightly less than 1.
    EXPECT_EQ(edges.peak(), 1.0f);
    // floats() exposes only Float32 storage, so a 16-bit clip has to be read through sample().
    EXPECT_TRUE(edges.floats().empty());
}

}  // namespace
