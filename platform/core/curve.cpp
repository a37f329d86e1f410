/*
 * Keeps keys sorted by time and turns a time into a value. Evaluation finds its segment by binary
 * search and takes the first and last key as the ends of the span, so the keys must stay in time
 * order. Times outside the span go to the wrap mode, which answers from the end key or folds the
 * time back and uses the same segment lookup as inside times. Authored rows take their own path,
 * which also derives missing tangents from neighbouring keys.
 */
#include "platform/core/curve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/log.h"

namespace cv {
namespace {

bool finite_key(const Keyframe& k) {
    return std::isfinite(k.time) && std::isfinite(k.value);
}

bool by_time(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// The segment from a to b at a time strictly between their times.
float hermite(const Keyframe& a, const Keyframe& b, float time) {
    // An infinite tangent has to be caught before the sum below, where it would turn the result
    // infinite or NaN.
    if (!std::isfinite(a.out_tangent) || !std::isfinite(b.in_tangent)) return a.value;
    // Greater than zero, since the caller picks a and b so that a.time < time < b.time.
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are scaled by dt because s runs from 0 to 1 whatever the segment's length. With
    // flat tangents from 0 to 10, s = 0.25 gives h01 = 0.15625 and a value of 1.5625.
    return h00 * a.value + h10 * dt * a.out_tangent + h01 * b.value + h11 * dt * b.in_tangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    set_keys(std::move(keys));
}

AnimationCurve AnimationCurve::constant(float time_start, float time_end, float value) {
    if (time_start == time_end) return AnimationCurve({Keyframe{time_start, value, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{time_start, value, 0.0f, 0.0f}, Keyframe{time_end, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}});
    // The points may come in either time order: (2, 10) to (0, 0) gives -10 / -2 = 5, the same
    // slope as the other way round, and set_keys sorts the keys.
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::ease_in_out(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

void AnimationCurve::set_keys(std::vector<Keyframe> keys) {
    // Must run before the sort, because a NaN time breaks the ordering that by_time promises.
    // Tangents are not checked: an infinite one is a valid step.
    const auto bad =
        std::remove_if(keys.begin(), keys.end(), [](const Keyframe& k) { return !finite_key(k); });
    if (bad != keys.end()) {
        log::error("animation curve: dropped {} key(s) with a non-finite time or value",
                   static_cast<std::size_t>(keys.end() - bad));
        keys.erase(bad, keys.end());
    }
    // Stable, so of several keys given at one time the last given stays last and supplies the
    // value at that time.
    std::stable_sort(keys.begin(), keys.end(), by_time);
    keys_ = std::move(keys);
}

int AnimationCurve::add_key(const Keyframe& key) {
    if (!finite_key(key)) return -1;
    // Finds the first key not earlier than the new one, which is both the duplicate to test for
    // and the place to insert. Adding time 2 to keys at 0, 1 and 3 returns index 2, and the key at
    // 3 moves to index 3.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, by_time);
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::remove_key(std::size_t index) {
    if (index < keys_.size()) keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    // NaN fails both comparisons below and would otherwise come out as the last key's value.
    if (std::isnan(time)) return first.value;
    if (time < first.time) return outside(time, pre_wrap_, first, first.in_tangent);
    if (time > last.time) return outside(time, post_wrap_, last, last.out_tangent);
    return evaluate_inside(time);
}

float AnimationCurve::outside(float time, CurveWrap wrap, const Keyframe& end, float slope) const {
    const float start = keys_.front().time;
    const float length = keys_.back().time - start;
    switch (wrap) {
        case CurveWrap::Clamp:
            return end.value;
        case CurveWrap::Extend:
            // A flat or stepped end holds; this also keeps infinite times from making NaN.
            if (!std::isfinite(slope) || slope == 0.0f) return end.value;
            return end.value + slope * (time - end.time);
        case CurveWrap::Loop: {
            // A single key, or keys all at one time, leave no span to repeat; fmod with a zero
            // length or an infinite time would give NaN.
            if (!(length > 0.0f) || !std::isfinite(time)) return end.value;
            float u = std::fmod(time - start, length);
            // fmod keeps the sign of its first argument. For keys spanning 1 to 3, time 0.5 gives
            // u = -0.5, then 1.5, and is read at 2.5.
            if (u < 0.0f) u += length;
            return evaluate_inside(start + u);
        }
        case CurveWrap::PingPong: {
            if (!(length > 0.0f) || !std::isfinite(time)) return end.value;
            const float period = 2.0f * length;
            float u = std::fmod(time - start, period);
            if (u < 0.0f) u += period;
            // The second half of the period runs backwards. With a span of 0 to 2 the period is 4,
            // so time 3 is read at 4 - 3 = 1.
            if (u > length) u = period - u;
            return evaluate_inside(start + u);
        }
    }
    return end.value;
}

float AnimationCurve::evaluate_inside(float time) const {
    // The first key later than `time`; with keys at equal times the later one wins at that time.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys_.begin()) return keys_.front().value;  // rounding just before the first key
    const Keyframe& a = *(next - 1);
    // Returns the key's own value without interpolating, and covers a folded time that lands on
    // the last key, where there is no next key to join to.
    if (next == keys_.end() || time == a.time) return a.value;
    return hermite(a, *next, time);
}

std::string_view AnimationCurve::wrap_name(CurveWrap wrap) {
    switch (wrap) {
        case CurveWrap::Clamp:
            return "clamp";
        case CurveWrap::Loop:
            return "loop";
        case CurveWrap::PingPong:
            return "ping_pong";
        case CurveWrap::Extend:
            return "extend";
    }
    return "clamp";
}

std::optional<CurveWrap> AnimationCurve::parse_wrap(std::string_view name) {
    // Compares against wrap_name, so reading and writing share one set of spellings; the match is
    // exact, including case.
    for (const CurveWrap w : {CurveWrap::Clamp, CurveWrap::Loop, CurveWrap::PingPong, CurveWrap::Extend}) {
        if (wrap_name(w) == name) return w;
    }
    return std::nullopt;
}

// Stops at the first malformed row and names its index in the authored order, before any sorting.
Result<std::vector<Keyframe>> AnimationCurve::keys_from_rows(const std::vector<KeyRow>& rows) {
    std::vector<Keyframe> keys;
    std::vector<bool> straight;  // keys whose tangents come from their neighbours
    keys.reserve(rows.size());
    straight.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const KeyRow& row = rows[i];
        const std::string where = "key " + std::to_string(i);
        if (row.size() != 2 && row.size() != 4) {
            return Error{where + ": expected [time, value] or [time, value, in_tangent, out_tangent]"};
        }
        if (!row[0] || !row[1]) return Error{where + ": time and value must be numbers"};
        Keyframe k{*row[0], *row[1], 0.0f, 0.0f};
        if (row.size() == 4) {
            // Infinity stands for a null tangent in memory: hermite() treats it as a step and
            // to_row() writes it back as null.
            constexpr float kStep = std::numeric_limits<float>::infinity();
            k.in_tangent = row[2] ? *row[2] : kStep;
            k.out_tangent = row[3] ? *row[3] : kStep;
        }
        keys.push_back(k);
        straight.push_back(row.size() == 2);
    }

    // Sort keys and their flags together (stable, so equal times keep their authored order).
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices rather than keys, so that the separate list of flags can be put in the same
    // order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a].time < keys[b].time; });
    std::vector<Keyframe> sorted;
    std::vector<bool> sorted_straight;
    sorted.reserve(keys.size());
    sorted_straight.reserve(keys.size());
    for (const std::size_t i : order) {
        sorted.push_back(keys[i]);
        sorted_straight.push_back(straight[i]);
    }

    // Keys at equal times have no slope between them; 0 avoids dividing by zero.
    const auto slope = [&](std::size_t a, std::size_t b) {
        const float dt = sorted[b].time - sorted[a].time;
        return dt > 0.0f ? (sorted[b].value - sorted[a].value) / dt : 0.0f;
    };
    const std::size_t n = sorted.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!sorted_straight[i]) continue;
        // An end key has one neighbouring segment and uses its slope on both sides, so extend
        // carries that line on. Rows [0, 0], [1, 2], [3, 3] give the first key 2 and 2, the middle
        // 2 and 0.5, the last 0.5 and 0.5.
        const float left = i > 0 ? slope(i - 1, i) : (n > 1 ? slope(0, 1) : 0.0f);
        const float right = i + 1 < n ? slope(i, i + 1) : (n > 1 ? slope(n - 2, n - 1) : 0.0f);
        sorted[i].in_tangent = left;
        sorted[i].out_tangent = right;
    }
    return sorted;
}

AnimationCurve::KeyRow AnimationCurve::to_row(const Keyframe& key) {
    const auto tangent = [](float t) -> std::optional<float> {
        if (!std::isfinite(t)) return std::nullopt;
        return t;
    };
    return KeyRow{key.time, key.value, tangent(key.in_tangent), tangent(key.out_tangent)};
}

}  // namespace cv
