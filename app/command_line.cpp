/*
 * Parses a flag's text as a whole or a decimal number, and turns anything but a complete, in-range
 * match into an error that quotes the text.
 */
#include "app/command_line.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/printable.h"

namespace {

// Long enough to recognise a mistyped word, short enough for one line.
constexpr std::size_t SHOWN_BYTES = 64;

}  // namespace

cv::Result<std::uint64_t> ParseWholeArgument(std::string_view flag, std::string_view text) {
    std::uint64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The parser stops at the first character it can't use, so "12x" is caught by ptr != end. 2^64
    // fails through ec, and a minus sign is refused for an unsigned type.
    if (text.empty() || ec != std::errc() || ptr != end) {
        return cv::Error{fmt::format("{} must be a whole number from 0 to {}, not '{}'", flag,
                                     std::numeric_limits<std::uint64_t>::max(),
                                     cv::printable(text, SHOWN_BYTES))};
    }
    return value;
}

cv::Result<double> ParseNumberArgument(std::string_view flag, std::string_view text) {
    double value = 0.0;
    const char* const end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // The parser accepts "inf" and "nan", so the finite check is what refuses them.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return cv::Error{fmt::format("{} must be a finite decimal number such as 0.5, not '{}'", flag,
                                     cv::printable(text, SHOWN_BYTES))};
    }
    return value;
}
