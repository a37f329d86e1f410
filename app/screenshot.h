#pragma once
// Screenshots of the window (`--screenshot-at SECONDS FILE.png`, repeatable): the frame whose game
// time first reaches SECONDS (or the run's last frame, for a SECONDS at its very end) is read back from the
// back buffer after it is drawn, before the swap (so it works under Xvfb, where nothing is ever shown), and
// written as a PNG with stb.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

struct ScreenshotRequest {
    double seconds = 0.0;
    std::filesystem::path file;
};

// "SECONDS FILE" pairs from the command line, in the order given; a bad time or a file name that
// does not end in .png is refused.
cv::Result<ScreenshotRequest> ParseScreenshotRequest(std::string_view seconds, std::string_view file);

// RGBA rows, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Reads framebuffer 0's back buffer (needs the current GL context).
Image ReadBackBuffer(int width, int height);
[[nodiscard]] cv::Status WritePng(const Image& image, const std::filesystem::path& file);
