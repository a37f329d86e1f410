#pragma once
// Runs the game without a window for a fixed span of game time, and writes what happened.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/core/application.h"

struct RunOptions {
    bool headless = true;
    std::filesystem::path dataDir;
    std::optional<std::filesystem::path> remoteConfig;
    std::optional<std::filesystem::path> settings;
    std::optional<std::string> appVersion;  // overrides the settings' version
    std::optional<cv::Platform> platform;   // overrides the settings' platform
    std::uint64_t seed = 1;
    double frameDt = 1.0 / 60.0;
    double seconds = 10.0;
    std::optional<std::filesystem::path> input;
    std::optional<std::filesystem::path> report;
    std::optional<std::filesystem::path> stats;
    bool autoplay = false;
};

// $XDG_DATA_HOME/courtvale, else ~/.local/share/courtvale.
std::filesystem::path DefaultDataDir();

// 0 on a finished run, 2 on bad input (message on err), 1 on a fault.
int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);
