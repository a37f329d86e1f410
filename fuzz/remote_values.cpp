// The remote value parsers: booleans only from "true"/"false", numbers finite, and a text that
// reads as an integer reads as about the same float.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/sdk/remote_config_service.h"

namespace {

// Only ASCII capitals are folded, and `lower` must already be in lower case. "TRUE" matches
// "true"; " true" fails on its length.
bool IsWord(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i]) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto flag = cv::sdk::parse_remote_bool(text);
    // Checks both directions at once: a refused "False" aborts, and so does an accepted "1".
    if (flag.ok() != (IsWord(text, "true") || IsWord(text, "false"))) std::abort();
    if (flag && *flag != IsWord(text, "true")) std::abort();

    const auto number = cv::sdk::parse_remote_float(text);
    if (number && !std::isfinite(*number)) std::abort();

    const auto whole = cv::sdk::parse_remote_int(text);
    if (whole) {
        if (!number) std::abort();
        const double exact = static_cast<double>(*whole);
        // Rounding to the nearest float moves a number by at most about 6e-8 of its size, so 1e-7
        // leaves a little room. 16777217 may read as 16777216: off by 1, with about 1.68 allowed.
        // For 0 the allowance is 0, so the float must be exactly zero.
        if (std::fabs(static_cast<double>(*number) - exact) > std::fabs(exact) * 1e-7) std::abort();
    }
    return 0;
}
