#pragma once
// The files a run writes for people and tools (the report, the stats, the frame figures): written
// whole, and a write that fails anywhere, at close included, is an error with its reason.
#include <filesystem>
#include <string_view>

#include "platform/core/result.h"

// Creates or empties `path` and writes `text` into it. The error names the file and the reason
// ("cannot write /dev/full: No space left on device").
[[nodiscard]] cv::Status WriteWholeFile(const std::filesystem::path& path, std::string_view text);
