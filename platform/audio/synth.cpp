#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace cv::synth {
namespace {

constexpr double kRate = AudioClip::SAMPLE_RATE;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// PCG32: small, fast and the same on every machine. Each sound mixes its own salt into the seed,
// so two sounds made with one seed do not share their noise.
class Noise {
public:
    Noise(std::uint32_t seed, std::uint32_t salt) {
        state_ = 0;
        inc_ = (static_cast<std::uint64_t>(salt) << 1u) | 1u;
        next();
        state_ += 0x853c49e6748fea9bULL ^ seed;
        next();
    }
    std::uint32_t next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 8) / 16777216.0; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // White noise in [-1, 1).
    double white() { return 2.0 * unit() - 1.0; }

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 1;
};

// RBJ cookbook biquad, transposed direct form II, in doubles so that low corners stay stable.
struct Biquad {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;

    enum class Kind { LowPass, HighPass, BandPass };

    static Biquad make(Kind kind, double hz, double q) {
        Biquad f;
        f.set(kind, hz, q);
        return f;
    }
    // Changes the response and keeps the state, so a sweep does not click.
    void set(Kind kind, double hz, double q) {
        const double w = kTwoPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
        const double cw = std::cos(w);
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        switch (kind) {
            case Kind::LowPass:
                b0 = (1.0 - cw) / 2.0;
                b1 = 1.0 - cw;
                b2 = b0;
                break;
            case Kind::HighPass:
                b0 = (1.0 + cw) / 2.0;
                b1 = -(1.0 + cw);
                b2 = b0;
                break;
            case Kind::BandPass:  // 0 dB at the centre
                b0 = alpha;
                b1 = 0.0;
                b2 = -alpha;
                break;
        }
        a1 = -2.0 * cw;
        a2 = 1.0 - alpha;
        b0 /= a0;
        b1 /= a0;
        b2 /= a0;
        a1 /= a0;
        a2 /= a0;
    }
    double run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

using Kind = Biquad::Kind;

// A value that glides towards a target with time constant tau (seconds).
struct Glide {
    double value = 0.0;
    double k = 1.0;
    explicit Glide(double tau, double start = 0.0) : value(start), k(1.0 - std::exp(-1.0 / (tau * kRate))) {}
    double run(double target) {
        value += (target - value) * k;
        return value;
    }
};

std::size_t samples_for(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}
double time_of(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

// Linear ramps so that the first and the last sample are exactly zero.
void fade_ends(std::vector<double>& x, double in_seconds, double out_seconds) {
    const std::size_t n = x.size();
    const std::size_t fin = std::min(n, samples_for(in_seconds));
    const std::size_t fout = std::min(n, samples_for(out_seconds));
    for (std::size_t i = 0; i < fin; ++i) x[i] *= static_cast<double>(i) / static_cast<double>(fin);
    for (std::size_t i = 0; i < fout; ++i) {
        x[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(fout);
    }
}

// Loop length, cross-fade length, the slack a generator adds after them and the warm-up it
// runs before them (filters and envelopes start from rest), in samples.
struct LoopSize {
    std::size_t loop = 0;
    std::size_t fade = 0;
    std::size_t slack = 0;
    std::size_t preroll = 0;
    std::size_t generated() const { return preroll + loop + slack + fade; }
};

// Turns a generated stream (LoopSize::generated() samples) into a loop of about size.loop
// samples. The warm-up is dropped; of the rest, x, the loop ends at m, moved by up to the slack so that x[m]
// is an upward zero crossing; the f samples after m are cross-faded (equal power, the streams being
// uncorrelated) into the first f. Then y[last] = x[m-1] and y[0] = x[m]: the seam is as smooth as any other
// pair of neighbours, and starting the loop from its first sample does not click.
std::vector<double> close_loop(const std::vector<double>& stream, const LoopSize& size) {
    const std::vector<double> x(stream.begin() + static_cast<std::ptrdiff_t>(size.preroll), stream.end());
    const std::size_t f = size.fade;
    std::size_t m = size.loop;
    double best = 1e9;
    const std::size_t lo = size.loop > size.slack ? size.loop - size.slack : 1;
    for (std::size_t j = std::max<std::size_t>(lo, 1); j <= size.loop + size.slack && j + f <= x.size();
         ++j) {
        if (x[j - 1] < 0.0 && x[j] >= 0.0 && std::abs(x[j - 1]) + std::abs(x[j]) < best) {
            best = std::abs(x[j - 1]) + std::abs(x[j]);
            m = j;
        }
    }
    std::vector<double> y(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(m));
    for (std::size_t i = 0; i < f && i < m; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(f) * (std::numbers::pi / 2.0);
        y[i] = x[i] * std::sin(t) + x[m + i] * std::cos(t);
    }
    return y;
}

ClipPtr finish(std::string name, const std::vector<double>& x, double peak) {
    double top = 0.0;
    for (const double s : x) top = std::max(top, std::abs(s));
    const double gain = top > 0.0 ? peak / top : 0.0;
    std::vector<float> out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        out[i] = std::clamp(static_cast<float>(x[i] * gain), -1.0f, 1.0f);
    }
    auto clip = AudioClip::from_floats(name, std::move(out));
    if (!clip) {
        // Cannot happen with the generators below; keep the game going with one silent sample.
        log::error("synth: {}; using silence", clip.error());
        return std::make_shared<const AudioClip>(*AudioClip::from_floats(std::move(name), {0.0f}));
    }
    return std::make_shared<const AudioClip>(std::move(clip).value());
}

// The loop of an ambience bed of about `seconds`.
LoopSize loop_size(float seconds) {
    const double s = std::isfinite(seconds)
                         ? std::clamp(static_cast<double>(seconds), static_cast<double>(MIN_AMBIENCE_SECONDS),
                                      static_cast<double>(MAX_AMBIENCE_SECONDS))
                         : static_cast<double>(AMBIENCE_SECONDS);
    const std::size_t loop = samples_for(s);
    return {loop, std::min(samples_for(0.5), loop / 4), samples_for(0.005), samples_for(0.5)};
}

// A rising-then-falling chirp added into x at sample `at`.
void add_chirp(std::vector<double>& x, std::size_t at, double seconds, double f0, double ratio, double amp) {
    const std::size_t n = samples_for(seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < n && at + i < x.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(n);
        const double f = f0 * std::pow(ratio, u);
        phase += kTwoPi * f / kRate;
        const double env = std::sin(std::numbers::pi * u);
        x[at + i] += amp * env * env * std::sin(phase);
    }
}

}  // namespace

ClipPtr swish(std::uint32_t seed) {
    Noise noise(seed, 0x5157);
    std::vector<double> x(samples_for(0.55));
    Biquad hp = Biquad::make(Kind::HighPass, 1500.0, 0.7);
    Biquad lp = Biquad::make(Kind::LowPass, 9000.0, 0.7);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = time_of(i);
        // The net closes behind the ball: the sound darkens as it fades.
        if (i % 32 == 0) lp.set(Kind::LowPass, 3500.0 + 5500.0 * std::exp(-t / 0.15), 0.7);
        const double attack = std::min(1.0, t / 0.012);
        const double body = std::exp(-std::max(0.0, t - 0.012) / 0.11);
        const double ripple = 0.35 * std::exp(-std::pow((t - 0.09) / 0.05, 2.0));
        x[i] = lp.run(hp.run(noise.white())) * attack * (body + ripple);
    }
    fade_ends(x, 0.002, 0.03);
    return finish("swish", x, 0.8);
}

namespace {
ClipPtr make_bounce(float weight, std::uint32_t seed, std::string name) {
    const double w = std::isfinite(weight) ? std::clamp(static_cast<double>(weight), 0.0, 1.0) : 0.5;
    Noise noise(seed, 0xB0C3);
    std::vector<double> x(samples_for(0.2 + 0.1 * w));
    const double f_start = 150.0 - 40.0 * w;
    const double f_end = 52.0 - 8.0 * w;
    const double decay = 0.055 + 0.035 * w;
    Biquad slap_lp = Biquad::make(Kind::LowPass, 1800.0 - 600.0 * w, 0.7);
    double phase = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = time_of(i);
        const double f = f_end + (f_start - f_end) * std::exp(-t / 0.035);
        phase += kTwoPi * f / kRate;
        const double amp = std::min(1.0, t / 0.002) * std::exp(-t / decay);
        const double slap = slap_lp.run(noise.white()) * std::exp(-t / 0.006) * 0.5;
        x[i] = std::sin(phase) * amp + slap;
    }
    fade_ends(x, 0.0015, 0.02);
    return finish(std::move(name), x, 0.6 + 0.3 * w);
}
}  // namespace

ClipPtr bounce(float weight, std::uint32_t seed) {
    return make_bounce(weight, seed, "bounce");
}

ClipPtr backboard(std::uint32_t seed) {
    Noise noise(seed, 0xBAC4);
    struct Mode {
        double hz, tau, amp;
    };
    std::array<Mode, 5> modes{{{185.0, 0.10, 1.0},
                               {420.0, 0.06, 0.7},
                               {960.0, 0.035, 0.5},
                               {1730.0, 0.02, 0.35},
                               {2650.0, 0.012, 0.25}}};
    for (Mode& m : modes) m.hz *= 1.0 + 0.02 * noise.white();
    std::vector<double> x(samples_for(0.3));
    Biquad click_bp = Biquad::make(Kind::BandPass, 3000.0, 1.0);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = time_of(i);
        double s = click_bp.run(noise.white()) * std::exp(-t / 0.004) * 0.8;
        for (const Mode& m : modes) s += m.amp * std::exp(-t / m.tau) * std::sin(kTwoPi * m.hz * t);
        x[i] = s;
    }
    fade_ends(x, 0.001, 0.02);
    return finish("backboard", x, 0.85);
}

ClipPtr buzzer() {
    constexpr double kHz = 220.0;
    constexpr double kDrive = 1.2;
    std::vector<double> x(samples_for(0.9));
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = time_of(i);
        // Band-limited square: odd harmonics at 1/k, below 8 kHz so nothing folds back. The
        // harmonics come from rotating (sin kθ, cos kθ) by 2θ, not from a sine call each.
        const double theta = kTwoPi * kHz * t;
        const double s1 = std::sin(theta);
        const double c1 = std::cos(theta);
        const double s2 = 2.0 * s1 * c1;
        const double c2 = 1.0 - 2.0 * s1 * s1;
        double sk = s1;
        double ck = c1;
        double s = 0.0;
        for (int k = 1; k * kHz < 8000.0; k += 2) {
            s += sk / k;
            const double next_s = sk * c2 + ck * s2;
            ck = ck * c2 - sk * s2;
            sk = next_s;
        }
        x[i] = std::tanh(kDrive * s) / std::tanh(kDrive);
    }
    fade_ends(x, 0.008, 0.04);
    return finish("buzzer", x, 0.7);
}

ClipPtr buy_chime() {
    struct Note {
        double at, hz, tau;
    };
    constexpr std::array<Note, 2> kNotes{{{0.0, 1318.5, 0.16}, {0.095, 1975.5, 0.22}}};  // E6, B6
    constexpr std::array<std::array<double, 2>, 4> kPartials{
        {{1.0, 1.0}, {2.0, 0.35}, {3.01, 0.12}, {4.2, 0.06}}};
    std::vector<double> x(samples_for(0.7));
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = time_of(i);
        double s = 0.0;
        for (const Note& n : kNotes) {
            const double u = t - n.at;
            if (u < 0.0) continue;
            const double env = std::min(1.0, u / 0.003) * std::exp(-u / n.tau);
            for (const auto& [ratio, amp] : kPartials) s += env * amp * std::sin(kTwoPi * n.hz * ratio * u);
        }
        x[i] = s;
    }
    fade_ends(x, 0.0, 0.05);
    return finish("buy", x, 0.75);
}

ClipPtr park_ambience(float seconds, std::uint32_t seed) {
    const LoopSize size = loop_size(seconds);
    Noise noise(seed, 0xFA4C);
    std::vector<double> x(size.generated());
    Biquad wind_lp = Biquad::make(Kind::LowPass, 420.0, 0.7);
    Biquad gust_bp = Biquad::make(Kind::BandPass, 900.0, 0.8);
    Biquad dc = Biquad::make(Kind::HighPass, 30.0, 0.7);
    Glide wind_env(0.5, 0.6);
    Glide gust_env(0.3, 0.0);
    double wind_target = 0.6;
    double gust_target = 0.0;
    std::size_t next_change = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (i == next_change) {
            wind_target = noise.uniform(0.35, 1.0);
            gust_target = noise.unit() < 0.4 ? noise.uniform(0.3, 1.0) : 0.0;
            next_change += samples_for(noise.uniform(0.6, 1.4));
        }
        const double wind = wind_lp.run(noise.white()) * wind_env.run(wind_target);
        const double gust = gust_bp.run(noise.white()) * gust_env.run(gust_target) * 0.35;
        x[i] = wind + gust;
    }
    // A few birds far away: short groups of quick chirps.
    const double total = time_of(x.size());
    const int groups = std::max(1, static_cast<int>(std::lround(total * 0.6)));
    for (int g = 0; g < groups; ++g) {
        double at = noise.uniform(0.0, std::max(0.0, total - 0.6));
        const double f0 = noise.uniform(2600.0, 4800.0);
        const double ratio = noise.uniform(0.75, 1.35);
        const double amp = noise.uniform(0.04, 0.08);
        const int notes = 2 + static_cast<int>(noise.next() % 3);
        for (int k = 0; k < notes; ++k) {
            const double length = noise.uniform(0.05, 0.09);
            add_chirp(x, samples_for(at), length, f0 * noise.uniform(0.95, 1.05), ratio, amp);
            at += length + noise.uniform(0.02, 0.05);
        }
    }
    for (double& s : x) s = dc.run(s);
    return finish("park_ambience", close_loop(x, size), 0.5);
}

ClipPtr arena_ambience(float seconds, std::uint32_t seed) {
    const LoopSize size = loop_size(seconds);
    Noise noise(seed, 0xA4E4);
    std::vector<double> x(size.generated(), 0.0);

    // Many voices, each a band of noise that talks in syllables.
    constexpr int kVoices = 14;
    for (int v = 0; v < kVoices; ++v) {
        const double hz = 220.0 * std::pow(1400.0 / 220.0, noise.unit());
        Biquad band = Biquad::make(Kind::BandPass, hz, noise.uniform(1.5, 3.0));
        const double gain = noise.uniform(0.6, 1.0);
        Glide env(0.04);
        double target = 0.0;
        std::size_t next_syllable = samples_for(noise.uniform(0.0, 0.25));
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (i == next_syllable) {
                target = noise.unit() < 0.35 ? 0.05 : noise.uniform(0.3, 1.0);
                next_syllable += samples_for(noise.uniform(0.08, 0.25));
            }
            x[i] += band.run(noise.white()) * env.run(target) * gain;
        }
    }
    // The room: a low rumble that swells slowly.
    Biquad rumble_lp = Biquad::make(Kind::LowPass, 180.0, 0.7);
    Biquad dc = Biquad::make(Kind::HighPass, 30.0, 0.7);
    Glide swell(1.0, 0.7);
    double swell_target = 0.7;
    std::size_t next_swell = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (i == next_swell) {
            swell_target = noise.uniform(0.5, 1.0);
            next_swell += samples_for(noise.uniform(1.0, 2.5));
        }
        x[i] = dc.run(x[i] + rumble_lp.run(noise.white()) * swell.run(swell_target) * 1.5);
    }
    return finish("arena_ambience", close_loop(x, size), 0.5);
}

ClipPtr tick() {
    // A short wooden click: a 1.6 kHz partial and its fifth, gone in about 40 ms. Played at a
    // rising pitch while the shot charges, so it stays short enough to repeat quickly.
    std::vector<double> x(samples_for(0.06));
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = time_of(i);
        const double env = std::min(1.0, t / 0.001) * std::exp(-t / 0.012);
        x[i] = env * (std::sin(kTwoPi * 1600.0 * t) + 0.4 * std::sin(kTwoPi * 2400.0 * t));
    }
    fade_ends(x, 0.0, 0.01);
    return finish("tick", x, 0.6);
}

ClipPtr miss_thud() {
    // Two soft falling notes (a "nope"): low enough not to be taken for the basket's chime.
    std::vector<double> x(samples_for(0.42));
    add_chirp(x, 0, 0.18, 392.0, 0.84, 1.0);
    add_chirp(x, samples_for(0.16), 0.24, 311.0, 0.8, 0.9);
    fade_ends(x, 0.002, 0.03);
    return finish("miss", x, 0.6);
}

namespace {
constexpr std::array<std::string_view, 11> kNames{
    "swish", "bounce_soft",   "bounce_mid",     "bounce_heavy", "backboard", "buzzer",
    "buy",   "park_ambience", "arena_ambience", "tick",         "miss"};
}

std::span<const std::string_view> names() {
    return kNames;
}

Result<ClipPtr> make(std::string_view name, std::uint32_t seed) {
    if (name == "swish") return swish(seed);
    if (name == "bounce_soft") return make_bounce(0.0f, seed, "bounce_soft");
    if (name == "bounce_mid") return make_bounce(0.5f, seed, "bounce_mid");
    if (name == "bounce_heavy") return make_bounce(1.0f, seed, "bounce_heavy");
    if (name == "backboard") return backboard(seed);
    if (name == "buzzer") return buzzer();
    if (name == "buy") return buy_chime();
    if (name == "park_ambience") return park_ambience(AMBIENCE_SECONDS, seed);
    if (name == "arena_ambience") return arena_ambience(AMBIENCE_SECONDS, seed);
    if (name == "tick") return tick();
    if (name == "miss") return miss_thud();
    std::string known;
    for (const std::string_view n : kNames) {
        if (!known.empty()) known += ", ";
        known += n;
    }
    return Error{"no synthesised clip named '" + std::string(name) + "' (known: " + known + ")"};
}

}  // namespace cv::synth
