/*
 * Turns a position from 0 to 1 into a colour with opacity by searching two separately sorted key
 * arrays. Keys come in through set_keys, which checks them, works on scratch arrays and then
 * replaces the stored ones, so lookup can rely on ascending times. evaluate clamps the position
 * once and sends it through both lookups, which share mode_. The row functions turn authored
 * number lists into keys without storing them; the caller hands the result to set_keys.
 */
#include "platform/core/gradient.h"

#include <algorithm>
#include <cmath>

namespace cv {
namespace {

// NaN needs its own test: it compares false with both bounds, so std::clamp would hand it back.
float clamp01(float t) {
    if (std::isnan(t)) return 0.0f;
    return std::clamp(t, 0.0f, 1.0f);
}

// Keys sorted by time: blend between neighbours, or the first key later than t when fixed.
template <typename Key, typename Value, typename Get>
Value lookup(const Key* keys, std::size_t count, float t, GradientMode mode, Get get) {
    if (mode == GradientMode::Fixed) {
        for (std::size_t i = 0; i < count; ++i) {
            // The strict comparison ends a band just before its key's time: with keys at 0.5 and
            // 1, t = 0.5 already reads the second key.
            if (keys[i].time > t) return get(keys[i]);
        }
        // Needs a count of at least 1, since 0 - 1 would wrap; both callers return early when they
        // have no keys.
        return get(keys[count - 1]);
    }
    if (t <= keys[0].time) return get(keys[0]);
    for (std::size_t i = 1; i < count; ++i) {
        const Key& b = keys[i];
        // Here t has reached a.time but not b.time, so the divisor is above zero even when keys
        // share a time. Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25.
        if (t < b.time) {
            const Key& a = keys[i - 1];
            const float f = (t - a.time) / (b.time - a.time);
            return get(a) + (get(b) - get(a)) * f;
        }
    }
    return get(keys[count - 1]);
}

}  // namespace

Gradient::Gradient() {
    colors_[0] = GradientColorKey{glm::vec3(1.0f), 0.0f};
    colors_[1] = GradientColorKey{glm::vec3(1.0f), 1.0f};
    alphas_[0] = GradientAlphaKey{1.0f, 0.0f};
    alphas_[1] = GradientAlphaKey{1.0f, 1.0f};
    color_count_ = 2;
    alpha_count_ = 2;
}

Status Gradient::set_keys(const std::vector<GradientColorKey>& colors,
                          const std::vector<GradientAlphaKey>& alphas) {
    // The counts are checked first because the copies below go into arrays of fixed size.
    if (colors.size() > kMaxKeys) {
        return Error{"a gradient holds at most 8 colour keys, got " + std::to_string(colors.size())};
    }
    if (alphas.size() > kMaxKeys) {
        return Error{"a gradient holds at most 8 alpha keys, got " + std::to_string(alphas.size())};
    }
    for (const auto& k : colors) {
        if (!std::isfinite(k.time) || !std::isfinite(k.color.r) || !std::isfinite(k.color.g) ||
            !std::isfinite(k.color.b)) {
            return Error{"a gradient colour key has a non-finite number"};
        }
    }
    for (const auto& k : alphas) {
        if (!std::isfinite(k.time) || !std::isfinite(k.alpha))
            return Error{"a gradient alpha key has a non-finite number"};
    }

    std::array<GradientColorKey, kMaxKeys> new_colors{};
    std::array<GradientAlphaKey, kMaxKeys> new_alphas{};
    std::copy(colors.begin(), colors.end(), new_colors.begin());
    std::copy(alphas.begin(), alphas.end(), new_alphas.begin());
    // Clamping comes before sorting, so times of 1.5 and 2 both become 1 and then keep the order
    // they were given in.
    for (std::size_t i = 0; i < colors.size(); ++i) new_colors[i].time = clamp01(new_colors[i].time);
    for (std::size_t i = 0; i < alphas.size(); ++i) new_alphas[i].time = clamp01(new_alphas[i].time);
    const auto by_time = [](const auto& a, const auto& b) { return a.time < b.time; };
    // Sorts just the filled front; the unused slots have time 0 and would otherwise move ahead of
    // real keys.
    std::stable_sort(new_colors.begin(), new_colors.begin() + static_cast<std::ptrdiff_t>(colors.size()),
                     by_time);
    std::stable_sort(new_alphas.begin(), new_alphas.begin() + static_cast<std::ptrdiff_t>(alphas.size()),
                     by_time);

    // Nothing below can fail, so a refused call has changed no member.
    colors_ = new_colors;
    alphas_ = new_alphas;
    color_count_ = colors.size();
    alpha_count_ = alphas.size();
    return {};
}

glm::vec3 Gradient::evaluate_color(float t) const {
    if (color_count_ == 0) return glm::vec3(1.0f);
    return lookup<GradientColorKey, glm::vec3>(colors_.data(), color_count_, t, mode_,
                                               [](const GradientColorKey& k) { return k.color; });
}

float Gradient::evaluate_alpha(float t) const {
    if (alpha_count_ == 0) return 1.0f;
    return lookup<GradientAlphaKey, float>(alphas_.data(), alpha_count_, t, mode_,
                                           [](const GradientAlphaKey& k) { return k.alpha; });
}

glm::vec4 Gradient::evaluate(float t) const {
    const float u = clamp01(t);
    return glm::vec4(evaluate_color(u), evaluate_alpha(u));
}

std::vector<GradientColorKey> Gradient::color_keys() const {
    return std::vector<GradientColorKey>(colors_.begin(),
                                         colors_.begin() + static_cast<std::ptrdiff_t>(color_count_));
}

std::vector<GradientAlphaKey> Gradient::alpha_keys() const {
    return std::vector<GradientAlphaKey>(alphas_.begin(),
                                         alphas_.begin() + static_cast<std::ptrdiff_t>(alpha_count_));
}

std::string_view Gradient::mode_name(GradientMode mode) {
    return mode == GradientMode::Fixed ? "fixed" : "blend";
}

std::optional<GradientMode> Gradient::parse_mode(std::string_view name) {
    if (name == "blend") return GradientMode::Blend;
    if (name == "fixed") return GradientMode::Fixed;
    return std::nullopt;
}

// Time leads in a row but comes last in the key, hence the reordering. Only the shape is checked
// here; set_keys deals with the range of times and with non-finite numbers.
Result<std::vector<GradientColorKey>> Gradient::color_keys_from_rows(
    const std::vector<std::vector<float>>& rows) {
    if (rows.size() > kMaxKeys) return Error{"at most 8 colour keys, got " + std::to_string(rows.size())};
    std::vector<GradientColorKey> keys;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (row.size() != 4) return Error{"key " + std::to_string(i) + ": expected [time, r, g, b]"};
        keys.push_back(GradientColorKey{glm::vec3(row[1], row[2], row[3]), row[0]});
    }
    return keys;
}

Result<std::vector<GradientAlphaKey>> Gradient::alpha_keys_from_rows(
    const std::vector<std::vector<float>>& rows) {
    if (rows.size() > kMaxKeys) return Error{"at most 8 alpha keys, got " + std::to_string(rows.size())};
    std::vector<GradientAlphaKey> keys;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (row.size() != 2) return Error{"key " + std::to_string(i) + ": expected [time, alpha]"};
        keys.push_back(GradientAlphaKey{row[1], row[0]});
    }
    return keys;
}

}  // namespace cv
