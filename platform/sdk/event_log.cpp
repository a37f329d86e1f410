/*
 * Appends service events as JSON lines to one file and moves that file aside when the next line
 * would take it past the size limit. open() sets the path and open_file() does the checked
 * opening, which rotate() uses again after renaming. append() builds the line, rotates if needed,
 * then writes and flushes. A null file_ means the log is stopped, and append() then does nothing
 * until open() succeeds.
 */
#include "platform/sdk/event_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/json/record.h"

namespace cv::sdk {
namespace {

std::filesystem::path older(const std::filesystem::path& path, int n) {
    std::filesystem::path result = path;
    result += "." + std::to_string(n);
    return result;
}

}  // namespace

EventLog::~EventLog() = default;

bool EventLog::open(const std::filesystem::path& data_dir) {
    close();
    path_ = data_dir / FILE_NAME;
    rotation_failed_ = false;
    if (const std::error_code ec = files::create_private_folders(data_dir)) {
        log::error("event log: cannot create the data folder {} ({}); events are not recorded",
                   data_dir.string(), ec.message());
        return false;
    }
    return open_file();
}

bool EventLog::open_file() {
    const int fd = files::open_private_file(path_, O_WRONLY | O_APPEND);
    if (fd < 0 && errno == ELOOP) {
        log::error("event log: {} is a symbolic link; events are not recorded and the link is left as it is",
                   path_.string());
        return false;
    }
    struct stat info {};
    // The check is made on the open descriptor, not the path, so it concerns the very file that
    // will be written.
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        log::error("event log: {} is not a regular file; events are not recorded", path_.string());
        return false;
    }
    if (fd >= 0) file_.reset(::fdopen(fd, "ab"));
    if (!file_) {
        // Saved first because close() may change errno. A failed fdopen() leaves the descriptor
        // with this function, which must close it.
        const int error = errno;
        if (fd >= 0) ::close(fd);
        log::error("event log: cannot open {} ({}); events are not recorded", path_.string(),
                   std::strerror(error));
        return false;
    }
    size_ = static_cast<std::uintmax_t>(info.st_size);
    return true;
}

bool EventLog::close() {
    lines_written_ = 0;
    if (!file_) return true;
    // release() empties file_ before the result is known, so the log counts as closed even when
    // fclose() fails and the stream is not closed twice.
    if (std::fclose(file_.release()) != 0) {
        log::error("event log: cannot finish writing {} ({}); its last events may be lost", path_.string(),
                   std::strerror(errno));
        return false;
    }
    return true;
}

bool EventLog::rotate() {
    // close() sets the count to 0, but it runs from the last open(), so it is carried across the
    // rotation.
    const std::int64_t lines = lines_written_;
    if (!close()) return false;
    lines_written_ = lines;
    std::error_code ec;
    // Oldest first, so no file is overwritten before it has moved: with two kept, .1 becomes .2,
    // then the current file becomes .1. A failed rename ends the loop and leaves the current file
    // where it is.
    for (int n = KEPT_FILES; n > 1 && !ec; --n) {
        std::error_code absent;
        if (std::filesystem::exists(std::filesystem::symlink_status(older(path_, n - 1), absent)))
            std::filesystem::rename(older(path_, n - 1), older(path_, n), ec);
    }
    if (!ec) std::filesystem::rename(path_, older(path_, 1), ec);
    if (ec) {
        rotation_failed_ = true;
        log::error("event log: cannot move {} aside ({}); it keeps growing", path_.string(), ec.message());
    }
    return open_file();
}

void EventLog::append(std::string_view service, std::string_view kind, std::string_view name,
                      std::optional<std::int32_t> level, const nlohmann::ordered_json& parameters,
                      const nlohmann::ordered_json& extra) {
    if (!file_) return;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["service"] = std::string(service);
    line["kind"] = std::string(kind);
    line["name"] = std::string(name);
    line["level"] = level ? nlohmann::ordered_json(*level) : nlohmann::ordered_json(nullptr);
    line["parameters"] = parameters.is_object() ? parameters : nlohmann::ordered_json::object();
    if (extra.is_object()) {
        for (auto it = extra.begin(); it != extra.end(); ++it) line[it.key()] = it.value();
    }
    line["time"] = clock_ ? clock_() : 0.0;

    const std::string text = json::dump(line) + "\n";
    // With a limit of 100, a file of 90 bytes rotates before a 20-byte line, while one of 80 takes
    // it and ends at exactly 100. An empty file takes a line of any length, as moving it aside
    // would gain no room.
    if (size_ > 0 && size_ + text.size() > rotate_bytes_ && !rotation_failed_ && !rotate()) return;
    const bool written =
        std::fwrite(text.data(), 1, text.size(), file_.get()) == text.size() && std::fflush(file_.get()) == 0;
    if (!written) {
        log::error("event log: cannot write to {} ({}); later events are not recorded", path_.string(),
                   std::strerror(errno));
        // Closing would try the unwritten bytes again and report a second time.
        file_.reset();
        return;
    }
    size_ += text.size();
    ++lines_written_;
}

}  // namespace cv::sdk
