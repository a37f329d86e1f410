/*
 * Maps a tween's elapsed fraction to its eased fraction, and easings to names and back. ease()
 * clamps t, sends the Flash family off first because it need not end on 1, pins both ends for the
 * rest, then picks one formula. The helpers expect a t already in range and do not check it. Both
 * name lookups rest on one table indexed by enumerator value.
 */
#include "platform/tween/easing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cv {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2.0 * kPi;

// 2^(-10 x) rescaled to run from exactly 1 at x = 0 to exactly 0 at x = 1.
double two_power_minus_ten(double x) {
    constexpr double kFloor = 0.0009765625;  // 2^-10
    return (std::pow(2.0, -10.0 * x) - kFloor) / (1.0 - kFloor);
}

// Whole powers by multiplication: these run for every tween every frame.
double power_of(double t, int power) {
    double r = t;
    for (int i = 1; i < power; ++i) r *= t;
    return r;
}
double poly_in(double t, int power) {
    return power_of(t, power);
}
// The in curve run from the far end and subtracted from 1: quadratic at t = 0.5 gives 1 - 0.25 =
// 0.75.
double poly_out(double t, int power) {
    return 1.0 - power_of(1.0 - t, power);
}
double poly_in_out(double t, int power) {
    // Doubling t gives each half a whole curve at half height, and the halves meet at 0.5.
    // Quadratic: t = 0.25 becomes 0.5 and gives 0.125; t = 0.75 becomes 1.5 and gives (2 - 0.25) /
    // 2 = 0.875.
    t *= 2.0;
    return t <= 1.0 ? power_of(t, power) / 2.0 : (2.0 - power_of(2.0 - t, power)) / 2.0;
}

double bounce_out(double t) {
    constexpr double k = 7.5625;  // 1 / (4/11)^2: the first arc reaches 1 at t = 4/11
    if (t < 4.0 / 11.0) return k * t * t;
    if (t < 8.0 / 11.0) {
        // Each later arc is the same parabola centred on its lowest point, raised so that it meets
        // 1 at both edges. Here the half width is 2/11 and 7.5625 * 4/121 = 0.25, which leaves
        // 0.75. Changing one of these numbers alone makes the curve jump.
        t -= 6.0 / 11.0;
        return k * t * t + 0.75;
    }
    if (t < 10.0 / 11.0) {
        t -= 9.0 / 11.0;
        return k * t * t + 0.9375;
    }
    t -= 21.0 / 22.0;
    return k * t * t + 0.984375;
}

// Penner's elastic. The phase shift s makes the curve leave (in) or reach (out) its end with the
// given amplitude; an amplitude below 1 would not reach the end, so it counts as 1.
struct ElasticShape {
    double amplitude;
    double period;  // fraction of the duration
    double shift;   // fraction of the duration
};
ElasticShape elastic_shape(double amplitude, double period, double default_period) {
    ElasticShape s{amplitude, period > 0.0 ? period : default_period, 0.0};
    // The asin below needs this too: 1 / amplitude above 1 has no arcsine and would give NaN.
    if (s.amplitude < 1.0) s.amplitude = 1.0;
    // Makes amplitude * sin(shift * kTau / period) equal 1, which cancels the offset at the ends.
    // Amplitude 1 with period 0.3 gives a quarter period, 0.075.
    s.shift = s.period / kTau * std::asin(1.0 / s.amplitude);
    return s;
}

double elastic_in(double t, const ElasticShape& s) {
    // t now runs from -1 to 0, so the factor taken at -t grows from 0 to 1 and the swings widen
    // towards the end.
    t -= 1.0;
    return -(s.amplitude * two_power_minus_ten(-t) * std::sin((t - s.shift) * kTau / s.period));
}

double elastic_out(double t, const ElasticShape& s) {
    return s.amplitude * two_power_minus_ten(t) * std::sin((t - s.shift) * kTau / s.period) + 1.0;
}

double elastic_in_out(double t, const ElasticShape& s) {
    t = t * 2.0 - 1.0;  // -1 .. 1 around the middle
    if (t < 0.0) {
        return -0.5 * (s.amplitude * two_power_minus_ten(-t) * std::sin((t - s.shift) * kTau / s.period));
    }
    return s.amplitude * two_power_minus_ten(t) * std::sin((t - s.shift) * kTau / s.period) * 0.5 + 1.0;
}

double back_in(double t, double s) {
    // Negative while t is below s / (s + 1), about 0.63 for s = 1.70158: the pull back before the
    // move.
    return t * t * ((s + 1.0) * t - s);
}
double back_out(double t, double s) {
    t -= 1.0;
    return t * t * ((s + 1.0) * t + s) + 1.0;
}
double back_in_out(double t, double s) {
    // Each half is drawn at half height, which would halve the overshoot as well. Raising 1.70158
    // to about 2.595 makes the dip about twice as deep, so it stays near 10 % after halving.
    s *= 1.525;
    t *= 2.0;
    if (t < 1.0) return 0.5 * (t * t * ((s + 1.0) * t - s));
    t -= 2.0;
    return 0.5 * (t * t * ((s + 1.0) * t + s) + 2.0);
}

// The Flash family: a triangle wave of `count` half-flashes, each run through the shape of the
// easing's name; see easing.h for the period.
double flash(Ease e, double t, double count, double period) {
    // Whole half-flashes only, as the field's libraries count them: the default parameter (1.70158,
    // shared with Back's overshoot) means one, so a default flash ease still ends on its target.
    count = count >= 1.0 ? std::floor(count) : 1.0;
    const double x = t * count;
    // ceil counts a boundary to the half-flash that ends there: count 2 at t = 1 gives k = 2, u =
    // 1 and v = 0, back at the start. The max covers x = 0, where ceil gives 0. Count 3 at t = 0.5
    // gives x = 1.5, k = 2, u = 0.5.
    const double k = std::max(1.0, std::ceil(x));  // 1-based half-flash
    const double u = x - (k - 1.0);                // 0 .. 1 within it
    const bool rising = std::fmod(k, 2.0) == 1.0;
    const double v = rising ? u : 1.0 - u;
    double shaped = v;
    switch (e) {
        case Ease::InFlash:
            shaped = v * v;
            break;
        case Ease::OutFlash:
            shaped = v * (2.0 - v);
            break;
        case Ease::InOutFlash:
            shaped = v < 0.5 ? 2.0 * v * v : 1.0 - 2.0 * (1.0 - v) * (1.0 - v);
            break;
        default:
            break;
    }
    // Keeps the weight within 0 .. 1 in both branches below.
    period = std::clamp(period, -1.0, 1.0);
    double weight = 1.0;
    if (period > 0.0) {
        weight = 1.0 - period * t;
    } else if (period < 0.0) {
        weight = 1.0 + period * (1.0 - t);
    }
    return std::min(1.0, shaped * weight);
}

// Must match the order of Ease entry by entry. A forgotten name still compiles: the names after
// the gap shift by one and the last entry is left empty.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};

}  // namespace

float ease(Ease e, float t_in, float overshoot_or_amplitude, float period) {
    const double t = std::clamp(static_cast<double>(t_in), 0.0, 1.0);
    const double p = overshoot_or_amplitude;
    switch (e) {
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return static_cast<float>(flash(e, t, p, period));
        default:
            break;
    }
    // Answers the ends directly, so rounding in the formulas below cannot move them off 0 and 1.
    if (t <= 0.0) return 0.0f;
    if (t >= 1.0) return 1.0f;
    // A value outside the enumerators falls through the switch and stays linear.
    double r = t;
    switch (e) {
        case Ease::Unset:
            r = poly_out(t, 2);
            break;  // the default, OutQuad
        case Ease::Linear:
            r = t;
            break;
        case Ease::InSine:
            r = 1.0 - std::cos(t * kPi / 2.0);
            break;
        case Ease::OutSine:
            r = std::sin(t * kPi / 2.0);
            break;
        case Ease::InOutSine:
            r = (1.0 - std::cos(kPi * t)) / 2.0;
            break;
        case Ease::InQuad:
            r = poly_in(t, 2);
            break;
        case Ease::OutQuad:
            r = poly_out(t, 2);
            break;
        case Ease::InOutQuad:
            r = poly_in_out(t, 2);
            break;
        case Ease::InCubic:
            r = poly_in(t, 3);
            break;
        case Ease::OutCubic:
            r = poly_out(t, 3);
            break;
        case Ease::InOutCubic:
            r = poly_in_out(t, 3);
            break;
        case Ease::InQuart:
            r = poly_in(t, 4);
            break;
        case Ease::OutQuart:
            r = poly_out(t, 4);
            break;
        case Ease::InOutQuart:
            r = poly_in_out(t, 4);
            break;
        case Ease::InQuint:
            r = poly_in(t, 5);
            break;
        case Ease::OutQuint:
            r = poly_out(t, 5);
            break;
        case Ease::InOutQuint:
            r = poly_in_out(t, 5);
            break;
        case Ease::InExpo:
            r = two_power_minus_ten(1.0 - t);
            break;
        case Ease::OutExpo:
            r = 1.0 - two_power_minus_ten(t);
            break;
        case Ease::InOutExpo:
            r = t < 0.5 ? two_power_minus_ten(1.0 - 2.0 * t) / 2.0
                        : (2.0 - two_power_minus_ten(2.0 * t - 1.0)) / 2.0;
            break;
        case Ease::InCirc:
            r = 1.0 - std::sqrt(1.0 - t * t);
            break;
        case Ease::OutCirc:
            r = std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
            break;
        case Ease::InOutCirc:
            r = t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                        : (std::sqrt(1.0 - (2.0 * t - 2.0) * (2.0 * t - 2.0)) + 1.0) / 2.0;
            break;
        case Ease::InElastic:
            r = elastic_in(t, elastic_shape(p, period, 0.3));
            break;
        case Ease::OutElastic:
            r = elastic_out(t, elastic_shape(p, period, 0.3));
            break;
        case Ease::InOutElastic:
            r = elastic_in_out(t, elastic_shape(p, period, 0.45));
            break;
        case Ease::InBack:
            r = back_in(t, p);
            break;
        case Ease::OutBack:
            r = back_out(t, p);
            break;
        case Ease::InOutBack:
            r = back_in_out(t, p);
            break;
        case Ease::InBounce:
            r = 1.0 - bounce_out(1.0 - t);
            break;
        case Ease::OutBounce:
            r = bounce_out(t);
            break;
        case Ease::InOutBounce:
            // Each half plays a whole bounce at half height: t = 0.75 gives (bounce_out(0.5) + 1)
            // / 2, about 0.883.
            r = t < 0.5 ? (1.0 - bounce_out(1.0 - 2.0 * t)) / 2.0 : (bounce_out(2.0 * t - 1.0) + 1.0) / 2.0;
            break;
        default:
            break;
    }
    return static_cast<float>(r);
}

std::string_view ease_name(Ease e) {
    const auto i = static_cast<std::size_t>(e);
    // A value past the table, which a cast from a stored number can produce, reads as Unset
    // instead of indexing out of range.
    return i < kNames.size() ? kNames[i] : std::string_view("Unset");
}

std::optional<Ease> ease_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // "Unset" is found like the other names, so nullopt means an unknown name and not the
        // default easing.
        if (kNames[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace cv
