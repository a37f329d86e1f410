#pragma once
// A folder of its own for a target that hands its input to code reading files: made once per
// process, in memory when /dev/shm is there. Also keeps the console to errors, so that the
// target's log lines cost little.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/log.h"

inline std::filesystem::path FuzzTempFolder(const std::string& name) {
    namespace fs = std::filesystem;
    cv::log::set_console_level(cv::log::Level::Error);
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string path = (base / ("courtvale-fuzz-" + name + "-XXXXXX")).string();
    if (!mkdtemp(path.data())) std::abort();
    return path;
}
