#include "platform/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "platform/core/printable.h"

namespace cv::log {
namespace {

std::atomic<std::int64_t> g_errors{0};
std::vector<Capture*> g_captures;
Level g_console_level = Level::Info;

spdlog::logger& console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = std::make_shared<spdlog::logger>("courtvale",
                                                  std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::trace);
        return l;
    }();
    return *logger;
}

// Whether a line holds anything a terminal could act on or that may not be UTF-8 (outside text:
// remote values, save keys); most lines are plain ASCII and go out as they are.
bool needs_escaping(std::string_view message) {
    return std::any_of(message.begin(), message.end(), [](char ch) {
        const auto byte = static_cast<unsigned char>(ch);
        return byte < 0x20 || byte >= 0x7F;
    });
}

}  // namespace

void write(Level level, std::string_view message) {
    if (level == Level::Error) ++g_errors;
    for (Capture* c : g_captures) c->lines_.push_back({level, std::string(message)});
    if (level < g_console_level) return;
    // One line on the console each, and no escape sequence reaches the terminal.
    std::string escaped;
    if (needs_escaping(message)) {
        escaped = printable(message);
        message = escaped;
    }
    switch (level) {
        case Level::Info:
            console().info("{}", message);
            break;
        case Level::Warning:
            console().warn("{}", message);
            break;
        case Level::Error:
            console().error("{}", message);
            break;
    }
}

bool wanted(Level level) {
    return level == Level::Error || level >= g_console_level || !g_captures.empty();
}

std::int64_t error_count() {
    return g_errors.load();
}
void reset_error_count() {
    g_errors = 0;
}
void set_console_level(Level level) {
    g_console_level = level;
}

Capture::Capture() {
    g_captures.push_back(this);
}
Capture::~Capture() {
    std::erase(g_captures, this);
}

bool Capture::contains(std::string_view text, Level level) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

std::size_t Capture::count(Level level) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace cv::log
