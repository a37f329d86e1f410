/*
 * Turns schedule text into pieces and numbers, and scales basket counts for later loops. Groups
 * cuts the text with Split and uses Trim to drop blank groups; ParseInt reads one number;
 * LoopFactor gives the multiplier that Scaled applies. The pieces are views into the caller's
 * text, so that text must outlive them.
 */
#include "game/coach_schedule/CoachSchedule.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace coach_schedule {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    // Runs once more after the last separator, so "a;" gives "a" and an empty piece, and an empty
    // text gives one empty piece.
    while (true) {
        const auto end = text.find(separator, begin);
        parts.push_back(
            text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    return parts;
}

std::vector<std::string_view> Groups(std::string_view text) {
    std::vector<std::string_view> groups;
    for (std::string_view group : Split(text, ';')) {
        if (!Trim(group).empty()) groups.push_back(group);
    }
    return groups;
}

std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    // from_chars takes a '-' but no '+'; a '+' is dropped only before a digit, so "+-5" stays bad.
    if (text.size() > 1 && text.front() == '+' && text[1] >= '0' && text[1] <= '9') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so "12a" is caught only by the end
    // check. A number too large for int comes back as an error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

double LoopFactor(int loop, std::size_t groupCount, float multiplier) {
    // Widened to 64 bits so that loop + 1 can't overflow. With 2 groups and a multiplier of 1.5,
    // loops 0 and 1 give 1, and loop 2 gives 1.5^2 = 2.25.
    if (static_cast<std::int64_t>(loop) + 1 <= static_cast<std::int64_t>(groupCount)) return 1.0;
    return std::pow(static_cast<double>(multiplier), static_cast<double>(loop));
}

int Scaled(int value, double factor) {
    const double scaled = std::trunc(static_cast<double>(value) * factor);
    // Casting a double outside int's range is undefined, so the limits are tested first. The
    // negated comparison also sends NaN here.
    if (!(scaled < static_cast<double>(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    if (!(scaled > static_cast<double>(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    return static_cast<int>(scaled);
}

}  // namespace coach_schedule
