#pragma once
// The outside services' shared record: one JSON line per call in `events.jsonl` in the data
// folder, written and flushed at once, so a crash loses nothing and tests can read the file while
// the game runs. A line holds, in this order:
//
//     {"service":"analytics","kind":"custom","name":"match_fail","level":3,
//      "parameters":{"user_fg":55},"time":12.5}
//
// `level` is null for events without one; `time` is game time in seconds from the clock the
// owner sets (0 without one), never wall-clock time, so that a run repeats exactly. Text from
// outside (save keys, remote values, settings) may be any bytes: invalid UTF-8 is written as
// U+FFFD.
//
// The file is the player's alone (0600 in a 0700 folder) and is never opened through a symbolic
// link. It does not grow without end: a line that would take it past 16 MB first moves it to
// events.jsonl.1 (and that one to events.jsonl.2; older lines are dropped). A write that fails
// (disk full, I/O error) gives one error line and the log stops recording until the next open;
// the game plays on either way.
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
    // The size at which the file moves aside, and how many moved-aside files are kept.
    static constexpr std::uintmax_t ROTATE_BYTES = std::uintmax_t{16} << 20;
    static constexpr int KEPT_FILES = 2;

    // Not open: events are dropped quietly (a run without a data folder, most unit tests).
    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Opens `data_dir`/events.jsonl for appending, creating the folder. When that fails, writes
    // one error line and drops every event until the next open. Returns whether it is open.
    bool open(const std::filesystem::path& data_dir);
    // False (with an error line) when what was written could not be finished.
    bool close();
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

    // Another rotation size (tests; 0 keeps the default).
    void set_rotate_bytes(std::uintmax_t bytes) { rotate_bytes_ = bytes > 0 ? bytes : ROTATE_BYTES; }

private:
    // Opens path_ for appending; false with an error line.
    bool open_file();
    // Moves the full file aside and opens a new one; false when the log had to stop.
    bool rotate();

    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    std::unique_ptr<std::FILE, FileCloser> file_;
    std::filesystem::path path_;
    std::function<double()> clock_;
    std::int64_t lines_written_ = 0;
    std::uintmax_t size_ = 0;
    std::uintmax_t rotate_bytes_ = ROTATE_BYTES;
    // A rename that failed once is not tried for every later line.
    bool rotation_failed_ = false;
};

}  // namespace cv::sdk
