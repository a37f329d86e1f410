#pragma once
// AnimationCurve: a value over time made of keys joined by cubic Hermite segments, the way the
// game's curves were authored (ball flight, easing curves of tweens, zone height curves).
//
// Between two keys a and b, with s = (t - a.time) / (b.time - a.time) and dt = b.time - a.time:
//     value = h00(s) a.value + h10(s) dt a.out_tangent + h01(s) b.value + h11(s) dt b.in_tangent
// so tangents are slopes in value per unit of time, and the curve passes through every key. An
// infinite tangent on either side of a segment makes it a step that holds a.value.
//
// Outside the keys the wrap modes decide: clamp holds the end value (the default on both sides),
// loop and ping-pong repeat the keyed span, extend continues in a straight line along the end
// key's tangent (the in tangent before the first key, the out tangent after the last).
//
// evaluate() allocates nothing and never fails: no key gives 0, one key gives its value.
//
// JSON (through cv::json records, e.g. a member of type AnimationCurve):
//     {"keys": [[time, value, in_tangent, out_tangent], [time, value], ...],
//      "pre_wrap": "clamp", "post_wrap": "extend"}
// A key of two numbers gets the slopes of its neighbouring segments (straight segments); a null
// tangent is a step. Missing members keep what the curve had.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/result.h"

namespace cv {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float in_tangent = 0.0f;
    float out_tangent = 0.0f;
};

enum class CurveWrap { Clamp, Loop, PingPong, Extend };

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time. Keys with a non-finite time or value are
    // dropped with an error line.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // `value` from time_start to time_end (flat tangents).
    static AnimationCurve constant(float time_start, float time_end, float value);
    // A straight line: both keys carry the line's slope as in and out tangents. Equal times give
    // a single key at v0.
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: slow out of v0, slow into v1.
    static AnimationCurve ease_in_out(float t0, float v0, float t1, float v1);

    [[nodiscard]] float evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    std::size_t key_count() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    void set_keys(std::vector<Keyframe> keys);
    // Inserts in time order and returns the key's index; -1 (nothing added) when a key already
    // sits at that time or the key is not finite.
    int add_key(const Keyframe& key);
    // Out-of-range indices are ignored.
    void remove_key(std::size_t index);

    CurveWrap pre_wrap() const { return pre_wrap_; }
    CurveWrap post_wrap() const { return post_wrap_; }
    void set_pre_wrap(CurveWrap wrap) { pre_wrap_ = wrap; }
    void set_post_wrap(CurveWrap wrap) { post_wrap_ = wrap; }
    void set_wrap(CurveWrap wrap) { pre_wrap_ = post_wrap_ = wrap; }

    // "clamp", "loop", "ping_pong", "extend".
    static std::string_view wrap_name(CurveWrap wrap);
    static std::optional<CurveWrap> parse_wrap(std::string_view name);

    // Authored rows ([t, v] or [t, v, in, out]; a null tangent is a step) to keys.
    using KeyRow = std::vector<std::optional<float>>;
    static Result<std::vector<Keyframe>> keys_from_rows(const std::vector<KeyRow>& rows);

    // cv::json record functions; templates so that the core library does not depend on the JSON
    // module (only code that reads curves links it).
    template <typename Reader>
    void read(Reader& r) {
        std::vector<KeyRow> rows;
        std::string pre(wrap_name(pre_wrap_));
        std::string post(wrap_name(post_wrap_));
        r.member("keys", rows);
        r.member("pre_wrap", pre);
        r.member("post_wrap", post);
        if (!r.ok()) return;
        const auto pre_mode = parse_wrap(pre);
        if (!pre_mode) return r.fail("pre_wrap", kWrapChoices);
        const auto post_mode = parse_wrap(post);
        if (!post_mode) return r.fail("post_wrap", kWrapChoices);
        if (r.has("keys")) {
            auto keys = keys_from_rows(rows);
            if (!keys) return r.fail("keys", keys.error());
            keys_ = std::move(keys).value();
        }
        pre_wrap_ = *pre_mode;
        post_wrap_ = *post_mode;
    }

    template <typename Writer>
    void write(Writer& w) const {
        std::vector<KeyRow> rows;
        rows.reserve(keys_.size());
        for (const Keyframe& k : keys_) rows.push_back(to_row(k));
        w.member("keys", rows);
        w.member("pre_wrap", std::string(wrap_name(pre_wrap_)));
        w.member("post_wrap", std::string(wrap_name(post_wrap_)));
    }

private:
    static constexpr std::string_view kWrapChoices =
        "expected one of \"clamp\", \"loop\", \"ping_pong\", \"extend\"";
    static KeyRow to_row(const Keyframe& key);
    float evaluate_inside(float time) const;
    float outside(float time, CurveWrap wrap, const Keyframe& end, float slope) const;

    std::vector<Keyframe> keys_;
    CurveWrap pre_wrap_ = CurveWrap::Clamp;
    CurveWrap post_wrap_ = CurveWrap::Clamp;
};

}  // namespace cv
