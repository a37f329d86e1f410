#pragma once
// The outside services' shared record: one JSON line per call in `events.jsonl` in the data
// folder, written and flushed at once, so a crash loses nothing and tests can read the file while
// the game runs. A line holds, in this order:
//
//     {"service":"analytics","kind":"custom","name":"match_fail","level":3,
//      "parameters":{"user_fg":55},"time":12.5}
//
// `level` is null for events without one; `time` is game time in seconds from the clock the
// owner sets (0 without one), never wall-clock time, so that a run repeats exactly.
// Main thread only.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace cv::sdk {

class EventLog {
public:
    static constexpr std::string_view FILE_NAME = "events.jsonl";

    // Not open: events are dropped quietly (a run without a data folder, most unit tests).
    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Opens `data_dir`/events.jsonl for appending, creating the folder. When that fails, writes
    // one error line and drops every event until the next open. Returns whether it is open.
    bool open(const std::filesystem::path& data_dir);
    void close();
    bool is_open() const { return file_ != nullptr; }
    // The file of the last open, empty before any.
    const std::filesystem::path& path() const { return path_; }

    // Seconds of game time for each line; nullptr (the default) writes 0.
    void set_clock(std::function<double()> clock) { clock_ = std::move(clock); }

    // One line. `parameters` must be an object (anything else is written as {}); `extra` members,
    // if any, come after "parameters" and before "time".
    void append(std::string_view service, std::string_view kind, std::string_view name,
                std::optional<std::int32_t> level, const nlohmann::ordered_json& parameters,
                const nlohmann::ordered_json& extra = nlohmann::ordered_json::object());

    // Lines written since the last open.
    std::int64_t lines_written() const { return lines_written_; }

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    std::unique_ptr<std::FILE, FileCloser> file_;
    std::filesystem::path path_;
    std::function<double()> clock_;
    std::int64_t lines_written_ = 0;
};

}  // namespace cv::sdk
