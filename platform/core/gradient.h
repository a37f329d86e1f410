#pragma once
// Gradient: a colour over t in [0, 1] from up to eight colour keys and eight alpha keys, kept
// apart so that colour and opacity can be authored on their own (the stamina bar, trail colours).
//
// Blend mode interpolates linearly between neighbouring keys and holds the end keys outside
// them. Fixed mode gives bands of constant colour: the value at t is that of the first key whose
// time is greater than t (the last key past it), so each key colours the span up to its time.
// Colour and alpha are looked up separately in the same way. t is clamped to [0, 1].
//
// A new gradient is white and opaque (keys at 0 and 1). No colour keys read as white, no alpha
// keys as opaque. The keys live inline: copying or evaluating a gradient never allocates.
//
// JSON (through cv::json records):
//     {"mode": "blend", "colors": [[time, r, g, b], ...], "alphas": [[time, alpha], ...]}
// Channels are 0..1. Missing members keep what the gradient had.
#include <array>
#include <cstddef>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace cv {

struct GradientColorKey {
    glm::vec3 color{1.0f};
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
public:
    static constexpr std::size_t kMaxKeys = 8;

    Gradient();

    // Keys in any order, times clamped to [0, 1]. More than kMaxKeys of either kind, or a
    // non-finite number, fails and leaves the gradient as it was.
    Status set_keys(const std::vector<GradientColorKey>& colors, const std::vector<GradientAlphaKey>& alphas);

    [[nodiscard]] glm::vec4 evaluate(float t) const;

    GradientMode mode() const { return mode_; }
    void set_mode(GradientMode mode) { mode_ = mode; }

    std::vector<GradientColorKey> color_keys() const;
    std::vector<GradientAlphaKey> alpha_keys() const;
    std::size_t color_key_count() const { return color_count_; }
    std::size_t alpha_key_count() const { return alpha_count_; }

    // "blend", "fixed".
    static std::string_view mode_name(GradientMode mode);
    static std::optional<GradientMode> parse_mode(std::string_view name);

    // Authored rows to keys: colours [t, r, g, b], alphas [t, a]; at most kMaxKeys rows.
    static Result<std::vector<GradientColorKey>> color_keys_from_rows(
        const std::vector<std::vector<float>>& rows);
    static Result<std::vector<GradientAlphaKey>> alpha_keys_from_rows(
        const std::vector<std::vector<float>>& rows);

    // cv::json record functions (templates: the core library does not depend on the JSON module).
    template <typename Reader>
    void read(Reader& r) {
        std::vector<std::vector<float>> color_rows;
        std::vector<std::vector<float>> alpha_rows;
        std::string mode(mode_name(mode_));
        r.member("mode", mode);
        r.member("colors", color_rows);
        r.member("alphas", alpha_rows);
        if (!r.ok()) return;
        const auto parsed_mode = parse_mode(mode);
        if (!parsed_mode) return r.fail("mode", "expected \"blend\" or \"fixed\"");
        auto colors = r.has("colors") ? color_keys_from_rows(color_rows) : Result(color_keys());
        if (!colors) return r.fail("colors", colors.error());
        auto alphas = r.has("alphas") ? alpha_keys_from_rows(alpha_rows) : Result(alpha_keys());
        if (!alphas) return r.fail("alphas", alphas.error());
        const Status set = set_keys(colors.value(), alphas.value());
        if (!set) return r.fail("colors", set.error());
        mode_ = *parsed_mode;
    }

    template <typename Writer>
    void write(Writer& w) const {
        std::vector<std::vector<float>> color_rows;
        std::vector<std::vector<float>> alpha_rows;
        for (std::size_t i = 0; i < color_count_; ++i) {
            const GradientColorKey& k = colors_[i];
            color_rows.push_back({k.time, k.color.r, k.color.g, k.color.b});
        }
        for (std::size_t i = 0; i < alpha_count_; ++i)
            alpha_rows.push_back({alphas_[i].time, alphas_[i].alpha});
        w.member("mode", std::string(mode_name(mode_)));
        w.member("colors", color_rows);
        w.member("alphas", alpha_rows);
    }

private:
    glm::vec3 evaluate_color(float t) const;
    float evaluate_alpha(float t) const;

    std::array<GradientColorKey, kMaxKeys> colors_{};
    std::array<GradientAlphaKey, kMaxKeys> alphas_{};
    std::size_t color_count_ = 0;
    std::size_t alpha_count_ = 0;
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace cv
