/*
 * Reads whole files up to a size cap, and creates folders and files with owner-only permissions.
 * Failures come back as values: a text with the system's reason, an error code, or the plain
 * result of open().
 */
#include "platform/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace cv::files {
namespace {

// Call it straight after the failing call, before another one can change errno.
std::string reason(const char* what) {
    return std::string(what) + " (" + std::strerror(errno) + ")";
}

class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() { ::close(fd_); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int fd_;
};

}  // namespace

Result<std::string> read_whole_file(const std::filesystem::path& file, std::uintmax_t max_bytes) {
    const std::string too_big =
        "holds more than " + std::to_string(max_bytes >> 20) + " MB, the most the game reads";
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Error{reason("cannot open")};
    const FdCloser closer(fd);
    struct stat info {};
    // Asks the open descriptor rather than the path, so the checks apply to the very file that is
    // read.
    if (::fstat(fd, &info) != 0) return Error{reason("cannot read")};
    if (S_ISDIR(info.st_mode)) return Error{"is a folder, not a file"};
    // A regular file says its size; anything else (a pipe, /dev/zero) is read until the cap.
    if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > max_bytes) return Error{too_big};

    std::string bytes;
    if (S_ISREG(info.st_mode)) bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0) {
            // A signal interrupted the read before any data arrived; trying again loses nothing.
            if (errno == EINTR) continue;
            return Error{reason("cannot read")};
        }
        if (got == 0) break;
        // Checked before appending, so the cap also holds for pipes and for files that grow after
        // the size check.
        if (bytes.size() + static_cast<std::size_t>(got) > max_bytes) return Error{too_big};
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return bytes;
}

std::error_code create_private_folders(const std::filesystem::path& folder) {
    std::error_code ec;
    // The empty path ends the recursion: "a/b" leads to "a", whose parent is empty.
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return {};
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        if (const std::error_code parent = create_private_folders(folder.parent_path())) return parent;
    }
    // EEXIST is let through because another process may have just made the folder; the check below
    // tells a folder from a file of that name.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {errno, std::generic_category()};
    if (!std::filesystem::is_directory(folder, ec))
        return ec ? ec : std::make_error_code(std::errc::not_a_directory);
    return {};
}

int open_private_file(const std::filesystem::path& file, int flags) {
    // Fails if the last path component is a symbolic link. The 0600 mode applies only to a file
    // created here; an existing one keeps its permissions.
    return ::open(file.c_str(), flags | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace cv::files
