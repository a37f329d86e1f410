#pragma once
// The game's log and error log, on spdlog.
//
// Informational lines go to the ordinary log, failures to the error log. Every error line is
// counted, so tests and the headless report can see how many were written. A capture keeps the
// most recent lines in memory for tests that check a line's exact text. On the console a line
// that quotes outside text stays one line: control characters and bytes that are not UTF-8 are
// written escaped (cv::printable); a capture keeps the text as it was given.
#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cv::log {

enum class Level { Info, Warning, Error };

void write(Level level, std::string_view message);
// Whether a line of this level goes anywhere (the console at its level, or a capture). Errors are
// always wanted: they are counted.
bool wanted(Level level);

template <typename... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
    if (!wanted(Level::Info)) return;  // nobody reads it: skip the formatting and its allocation
    write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void warn(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

// Error lines written since start-up (or since the last reset_error_count).
std::int64_t error_count();
void reset_error_count();

// Lines at or above this level reach the console; the rest are dropped there (still captured
// and counted). Headless runs keep the console to warnings so that reports stay readable.
void set_console_level(Level level);

struct Line {
    Level level;
    std::string text;
};

// Records every line written while it lives (nested captures each see all lines).
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text, Level level) const;
    std::size_t count(Level level) const;
    void clear() { lines_.clear(); }

private:
    friend void write(Level, std::string_view);
    std::vector<Line> lines_;
};

}  // namespace cv::log
