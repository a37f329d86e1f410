/*
 * Splits the size text at its first x and reads each half as a whole number, with one error
 * message for every kind of bad input.
 */
#include "app/window_size.h"

#include <charconv>
#include <string>

#include "platform/core/printable.h"

cv::Result<glm::ivec2> ParseWindowSize(std::string_view text) {
    const auto refuse = [&] {
        return cv::Error{"--window-size must be WIDTHxHEIGHT with sides from 1 to 8192, not '" +
                         cv::printable(text, 64) + "'"};
    };
    const auto x = text.find('x');
    if (x == std::string_view::npos) return refuse();
    int sides[2] = {0, 0};
    const std::string_view parts[2] = {text.substr(0, x), text.substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        const char* end = parts[i].data() + parts[i].size();
        const auto [stop, ec] = std::from_chars(parts[i].data(), end, sides[i]);
        // "540x960x2" fails because the second half stops at its x, and "-5x10" parses but falls
        // below 1.
        if (parts[i].empty() || ec != std::errc() || stop != end || sides[i] < 1 || sides[i] > 8192)
            return refuse();
    }
    return glm::ivec2{sides[0], sides[1]};
}
