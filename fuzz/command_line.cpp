// The command-line helpers that read values themselves: `--window-size WIDTHxHEIGHT` and
// `--screenshot-at SECONDS FILE`. Any bytes give a value within its bounds or a message naming
// the option; a window size writes back to the same text in its plain form.
//
// Input: the window size text, a zero byte, the screenshot time, a zero byte, the file name.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/screenshot.h"
#include "app/window_size.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const auto field = [&rest] {
        const std::size_t zero = rest.find('\0');
        const std::string_view part = rest.substr(0, zero);
        rest.remove_prefix(zero == std::string_view::npos ? rest.size() : zero + 1);
        return part;
    };
    const std::string_view window = field();
    const std::string_view seconds = field();
    const std::string_view file = rest;

    const auto sides = ParseWindowSize(window);
    if (sides) {
        if (sides->x < 1 || sides->x > 8192 || sides->y < 1 || sides->y > 8192) std::abort();
        const std::string plain = std::to_string(sides->x) + "x" + std::to_string(sides->y);
        const auto again = ParseWindowSize(plain);
        if (!again || *again != *sides) std::abort();
    } else if (!sides.error().starts_with("--window-size ")) {
        std::abort();
    }

    const auto shot = ParseScreenshotRequest(seconds, file);
    if (shot) {
        if (!std::isfinite(shot->seconds) || shot->seconds < 0.0 || shot->file.empty()) std::abort();
        if (shot->file.string() != file) std::abort();
    } else if (!shot.error().starts_with("--screenshot-at ")) {
        std::abort();
    }
    return 0;
}
