// Reading whole files up to a cap, and the player's own folders.
#include "platform/core/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/file_guards.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;
using test_support::write_bytes;

// The cap is inclusive: 1000 bytes are read, 1001 are refused. It is small so that the tests can
// cheaply write past it.
constexpr std::uintmax_t CAP = 1000;

// One row of the table: make prepares the input inside the given folder and returns the path to
// read.
struct ReadCase {
    const char* name;
    std::function<fs::path(const TempFolder&)> make;
    std::optional<std::size_t> size;  // of what is read; nothing when refused
    // Looked for as a part of the error text, so the rest of the message may vary. Rows that
    // succeed leave it empty and it is not used.
    const char* reason;               // of a refusal
};

// Sizes around the cap, then paths that are not regular files. /dev/zero never ends, so that read
// can stop only at the cap, while /dev/null ends at once and counts as an empty file.
const ReadCase READ_CASES[] = {
    {"Empty",
     [](const TempFolder& f) {
         write_bytes(f / "x", "");
         return f / "x";
     },
     0, ""},
    {"AtTheCap",
     [](const TempFolder& f) {
         write_bytes(f / "x", std::string(CAP, 'a'));
         return f / "x";
     },
     CAP, ""},
    {"OneByteOver",
     [](const TempFolder& f) {
         write_bytes(f / "x", std::string(CAP + 1, 'a'));
         return f / "x";
     },
     std::nullopt, "holds more than"},
    {"EndlessDevice", [](const TempFolder&) { return fs::path("/dev/zero"); }, std::nullopt,
     "holds more than"},
    {"EmptyDevice", [](const TempFolder&) { return fs::path("/dev/null"); }, 0, ""},
    {"Folder", [](const TempFolder& f) { return f.path(); }, std::nullopt, "is a folder, not a file"},
    {"Missing", [](const TempFolder& f) { return f / "missing"; }, std::nullopt, "cannot open (No such file"},
};

TEST(ReadWholeFile, ReadsUpToTheCapAndRefusesMore) {
    for (const ReadCase& c : READ_CASES) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, since several rows write to the same name.
        const TempFolder folder;
        const auto bytes = cv::files::read_whole_file(c.make(folder), CAP);
        // Tests whether a size is given, not its value: the empty file's 0 still takes this
        // branch.
        if (c.size) {
            ASSERT_TRUE(bytes) << bytes.error();
            EXPECT_EQ(bytes.value().size(), *c.size);
        } else {
            ASSERT_FALSE(bytes);
            EXPECT_NE(bytes.error().find(c.reason), std::string::npos) << bytes.error();
        }
    }
}

// A pipe has no size to look at first: the cap holds while reading, as it does for a device.
TEST(ReadWholeFile, APipeIsReadToItsEndOrToTheCap) {
    for (const std::size_t written : {std::size_t{10}, std::size_t{CAP + 500}}) {
        const TempFolder folder;
        const fs::path fifo = folder / "fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // Opening a pipe blocks until the other end is opened too, so writing and reading need
        // separate threads.
        std::thread writer([&] { write_bytes(fifo, std::string(written, 'p')); });
        const auto bytes = cv::files::read_whole_file(fifo, CAP);
        // The writer uses the loop's locals by reference, so it has to finish before they go.
        writer.join();
        // 10 bytes come back whole; 1500 are refused, not cut down to the first 1000.
        EXPECT_EQ(bytes.ok(), written <= CAP) << written;
        if (bytes) {
            EXPECT_EQ(bytes.value(), std::string(written, 'p'));
        }
    }
}

TEST(PrivateFolders, NewOnesAre0700AndExistingOnesKeepTheirMode) {
    // A mask of 0 strips no permission bits, so the 0700 below must come from the function itself
    // and not from the environment.
    const test_support::Umask openToAll(0);
    const TempFolder folder;
    fs::create_directories(folder / "old");
    ::chmod((folder / "old").c_str(), 0755);
    // The result is true on failure, so false means success here. Two levels are missing, and both
    // must come out private, not just the last.
    EXPECT_FALSE(cv::files::create_private_folders(folder / "old" / "a" / "b"));
    EXPECT_EQ(test_support::mode_of(folder / "old"), 0755u);
    EXPECT_EQ(test_support::mode_of(folder / "old" / "a"), 0700u);
    EXPECT_EQ(test_support::mode_of(folder / "old" / "a" / "b"), 0700u);
    EXPECT_FALSE(cv::files::create_private_folders(folder / "old" / "a" / "b")) << "already there";

    write_bytes(folder / "file", "in the way");
    // A regular file cannot hold a folder, so this has to report an error.
    EXPECT_TRUE(cv::files::create_private_folders(folder / "file" / "below"));
}

}  // namespace
