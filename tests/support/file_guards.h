#pragma once
// Conditions of the file system for as long as a guard lives: writes that fail as on a full disk,
// another umask; and a file's mode bits.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>

namespace test_support {

// Lowers this process's file size limit so that every write to a regular file fails (EFBIG), as
// on a full disk. Permission bits would not do: the tests run as root. Only the soft limit moves,
// so it can be put back; SIGXFSZ is ignored meanwhile, as its default would end the process.
class FileWritesFail {
public:
    FileWritesFail() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FileWritesFail() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, old_handler_);
    }
    FileWritesFail(const FileWritesFail&) = delete;
    FileWritesFail& operator=(const FileWritesFail&) = delete;

private:
    rlimit saved_{};
    sighandler_t old_handler_ = SIG_DFL;
};

// Sets the process umask (0: what the game makes would be open to all, unless it says otherwise).
class Umask {
public:
    explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask() { ::umask(saved_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t saved_;
};

// The permission bits of the path itself (a link's own, not its target's).
inline unsigned mode_of(const std::filesystem::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

}  // namespace test_support
