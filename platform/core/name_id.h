#pragma once
// NameId: a name reduced to a 32-bit hash, for the ids that game code computes once from a
// property or parameter name ("_BaseColor", "Shoot") and passes on every call afterwards, so that
// a per-frame set costs a comparison, not a string.
//
//     static const cv::NameId kBaseColor = cv::name_id("_BaseColor");
//     material.set_color(kBaseColor, tone);
//
// FNV-1a: stable across runs and builds, computable at compile time. Two authored names that hash
// alike are refused where they are declared (animator parameters), never mixed up silently.
#include <cstdint>
#include <string_view>

namespace cv {

struct NameId {
    std::uint32_t value = 0;
    friend constexpr bool operator==(NameId, NameId) = default;
};

constexpr NameId name_id(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return NameId{hash};
}

}  // namespace cv
