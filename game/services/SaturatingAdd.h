#pragma once
// Counters and indexes kept in the save are ints that another tool may have raised to the top of
// the range: a step past it stays at the end of the range instead of wrapping round (signed
// overflow is undefined, and a wrapped level would be saved back as -2147483648).
#include <algorithm>
#include <cstdint>
#include <limits>

[[nodiscard]] inline int SaturatingAdd(int value, int step) {
    const std::int64_t sum = static_cast<std::int64_t>(value) + step;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
