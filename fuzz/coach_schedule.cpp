// The coach schedule text: any bytes split into groups and values without a fault, a value reads
// only from a whole decimal number, and a scaled target stays a whole number within int.
//
// Input: 4 bytes of loop index, 4 bytes of multiplier, then the schedule text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "game/coach_schedule/CoachSchedule.h"

namespace {

bool IsDecimal(std::string_view text) {
    text = coach_schedule::Trim(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    std::int32_t loop = 0;
    float multiplier = 0.0f;
    std::memcpy(&loop, data, 4);
    std::memcpy(&multiplier, data + 4, 4);
    const std::string_view text(reinterpret_cast<const char*>(data + 8), size - 8);
    // The zone manager refuses multipliers that are not above 0 and loops below 0.
    if (!(multiplier > 0.0f) || !std::isfinite(multiplier) || loop < 0) return 0;

    const auto groups = coach_schedule::Groups(text);
    for (std::string_view group : groups) {
        if (coach_schedule::Trim(group).empty()) std::abort();
        if (group.find(';') != std::string_view::npos) std::abort();
    }
    if (groups.empty()) return 0;

    const double factor = coach_schedule::LoopFactor(loop, groups.size(), multiplier);
    if (!(factor > 0.0) && factor != 0.0) std::abort();  // never NaN or negative
    const std::string_view inForce = groups[static_cast<std::size_t>(loop) % groups.size()];
    for (std::string_view value : coach_schedule::Split(inForce, ',')) {
        const auto count = coach_schedule::ParseInt(value);
        if (count && !IsDecimal(value)) std::abort();
        if (!count || *count < 1) continue;
        const int target = coach_schedule::Scaled(*count, factor);
        if (target < 0) std::abort();
        if (factor >= 1.0 && target < *count) std::abort();
    }
    return 0;
}
