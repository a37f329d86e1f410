#include "app/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

cv::Status WriteWholeFile(const std::filesystem::path& path, std::string_view text) {
    const auto failed = [&](int error) {
        return cv::Error{"cannot write " + path.string() + ": " + std::strerror(error)};
    };
    // A new file is the owner's alone, whatever the umask. Links are followed: the path is the
    // person's own choice (/dev/stdout, say), unlike the files of the data folder.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return failed(errno);
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;  // nothing written and no reason: call it I/O
            ::close(fd);
            return failed(error);
        }
        written += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only here (NFS, quotas).
    if (::close(fd) != 0 && errno != EINTR) return failed(errno);
    return {};
}
