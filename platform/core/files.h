#pragma once
// Files the game reads whole or writes for the player alone.
//
// Reading: what comes from outside (an input script, remote configuration, build settings) is
// read through read_whole_file, which stops at a cap, so `--input /dev/zero` is refused instead
// of filling the memory.
//
// Writing: the data folder holds the player's save and event log; they are theirs alone whatever
// the umask says (folders 0700, files 0600), and the event log is never written through a
// symbolic link someone put in its place.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/result.h"

namespace cv::files {

// No file the game reads whole comes near this; a bigger one is a mistake or an attack.
constexpr std::uintmax_t MAX_READ_BYTES = std::uintmax_t{64} << 20;

// The file's bytes, or why not: "is a folder, not a file", "cannot open (reason)", "cannot read
// (reason)", "holds more than 64 MB, the most the game reads". Works for pipes and devices too
// (they are read up to the cap).
[[nodiscard]] Result<std::string> read_whole_file(const std::filesystem::path& file,
                                                  std::uintmax_t max_bytes = MAX_READ_BYTES);

// Makes `folder` and its missing parents, each new one 0700. Folders that exist keep their mode.
std::error_code create_private_folders(const std::filesystem::path& folder);

// open(2) of `file` with `flags` | O_CREAT | O_NOFOLLOW | O_CLOEXEC and mode 0600: a new file is
// the owner's alone, and a symbolic link in its place fails with ELOOP. -1 with errno on failure.
[[nodiscard]] int open_private_file(const std::filesystem::path& file, int flags);

}  // namespace cv::files
