#pragma once
// Numbers from the command line, read strictly: the whole word in plain decimal, whatever the
// locale. A refusal names the flag and shows the word as given.
#include <cstdint>
#include <string_view>

#include "platform/core/result.h"

// A whole number from 0 to 2^64-1 in decimal digits ("7"): no sign, no spaces, no fraction.
[[nodiscard]] cv::Result<std::uint64_t> ParseWholeArgument(std::string_view flag, std::string_view text);

// A finite decimal number ("0.5", "-2", "1e-3"); the caller checks its range.
[[nodiscard]] cv::Result<double> ParseNumberArgument(std::string_view flag, std::string_view text);
