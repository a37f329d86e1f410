#pragma once
// Easings: the Penner set plus the Flash family, as the field's tween libraries define them.
//
// Every function maps the fraction of a tween's duration, t in [0, 1], to the fraction of the way
// from the start value to the end value. Start and end are exact (0 at t = 0, 1 at t = 1) for all
// but the Flash family, whose end depends on the number of flashes.
//
// One shared parameter, `overshoot_or_amplitude`, and a `period` tune three families:
//   Back     overshoot, default 1.70158 (about 10 % past the end); in-out scales it by 1.525.
//   Elastic  amplitude, default 1.70158 (below 1 means 1); period as a fraction of the duration,
//            0 meaning the default 0.3 (0.45 for in-out). In, out and in-out follow Penner's
//            equations, so for an amplitude above 1 out is not the mirror of in.
//   Flash    number of flashes, counted whole (rounded down, at least one), so the default
//            1.70158 is one flash; period in [-1, 1]: 0 keeps every flash whole,
//            p > 0 weakens them over time to 1 - p at the end, p < 0 starts them weakened by |p|
//            and strengthens them towards the end. Each flash runs the shape of its name
//            (Flash linear, InFlash quadratic in, ...) up to the end value (odd flashes) or back
//            down to the start (even ones).
// The exponentials (Expo, Elastic) use 2^(-10 t) rescaled so that it runs from exactly 1 to 0;
// they stay within 0.1 % of the classic 2^(10 (t - 1)) and have no jump at their ends.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace cv {

// The order is the one tools of the field store in data; Unset reads as the default easing.
enum class Ease : std::uint8_t {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;  // Back overshoot, Elastic amplitude, flashes
inline constexpr float kDefaultPeriod = 0.0f;         // Elastic: 0.3 (0.45 in-out); Flash: balanced
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

// A designer's curve used as an easing: t in [0, 1] to a fraction (may leave [0, 1]).
using EaseCurve = std::function<float(float)>;

// The eased fraction at t (clamped to [0, 1]).
[[nodiscard]] float ease(Ease e, float t, float overshoot_or_amplitude = kDefaultOvershoot,
                         float period = kDefaultPeriod);

// "OutQuad" and so on; "Unset" for Unset.
[[nodiscard]] std::string_view ease_name(Ease e);
// The easing of a name as ease_name writes it (case-sensitive), or nothing.
[[nodiscard]] std::optional<Ease> ease_from_name(std::string_view name);

}  // namespace cv
