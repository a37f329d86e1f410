// The event log's file: what it is made with, what it refuses, how it stays small, text from
// outside that is not UTF-8, and writes that fail.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/sdk/event_log.h"
#include "sdk_fixture.h"
#include "tests/support/file_guards.h"

namespace {

using cv::log::Level;
using cv::sdk::EventLog;
namespace fs = std::filesystem;

using test_support::mode_of;
using test_support::Umask;

void append_numbered(EventLog& log, int n) {
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["n"] = n;
    log.append("analytics", "custom", "numbered", std::nullopt, parameters);
}

std::vector<int> numbers_in(const fs::path& file) {
    std::vector<int> numbers;
    for (const std::string& line : sdk_test::read_lines(file)) {
        numbers.push_back(nlohmann::json::parse(line)["parameters"]["n"].get<int>());
    }
    return numbers;
}

TEST(EventLogFile, IsTheOwnersAloneWhateverTheUmask) {
    const Umask open_to_all(0);
    sdk_test::TempFolder folder;
    const fs::path data = folder / "share" / "courtvale";
    EventLog log;
    ASSERT_TRUE(log.open(data));
    append_numbered(log, 1);
    EXPECT_EQ(mode_of(folder / "share"), 0700u);
    EXPECT_EQ(mode_of(data), 0700u);
    EXPECT_EQ(mode_of(data / "events.jsonl"), 0600u);
}

// Whatever the link points at (a file of someone else's, nothing yet, a device) stays as it is.
TEST(EventLogFile, ASymbolicLinkInItsPlaceIsRefusedWithOneErrorLine) {
    sdk_test::TempFolder folder;
    sdk_test::write_bytes(folder / "other.txt", "someone else's\n");
    const std::pair<const char*, fs::path> targets[] = {
        {"a file", folder / "other.txt"},
        {"nothing", folder / "not-yet"},
        {"a device", "/dev/null"},
    };
    for (const auto& [what, target] : targets) {
        SCOPED_TRACE(what);
        const fs::path data = folder / (std::string("data-") + what);
        fs::create_directories(data);
        fs::create_symlink(target, data / "events.jsonl");

        cv::log::Capture capture;
        EventLog log;
        EXPECT_FALSE(log.open(data));
        for (int i = 0; i < 3; ++i) append_numbered(log, i);
        EXPECT_EQ(capture.count(Level::Error), 1u);
        EXPECT_TRUE(capture.contains("is a symbolic link; events are not recorded", Level::Error));
        EXPECT_TRUE(fs::is_symlink(data / "events.jsonl"));
    }
    EXPECT_EQ(sdk_test::read_bytes(folder / "other.txt"), "someone else's\n");
    EXPECT_FALSE(fs::exists(folder / "not-yet"));
}

TEST(EventLogFile, AFullFileMovesAsideKeepingTwoOlderOnes) {
    sdk_test::TempFolder folder;
    EventLog log;
    log.set_rotate_bytes(1000);
    ASSERT_TRUE(log.open(folder.path()));
    const int count = 100;  // lines of about 100 bytes: ten files' worth
    for (int i = 0; i < count; ++i) append_numbered(log, i);
    EXPECT_EQ(log.lines_written(), count);

    // Newest last: .2, .1, the file itself hold the latest lines in order, each under the size.
    std::vector<int> kept;
    for (const char* name : {"events.jsonl.2", "events.jsonl.1", "events.jsonl"}) {
        const fs::path file = folder / name;
        ASSERT_TRUE(fs::exists(file)) << name;
        EXPECT_LE(fs::file_size(file), 1000u) << name;
        if (file != folder / "events.jsonl") {
            EXPECT_GT(fs::file_size(file), 800u) << name << " moved aside long before it was full";
        }
        for (int n : numbers_in(file)) kept.push_back(n);
    }
    EXPECT_FALSE(fs::exists(folder / "events.jsonl.3"));
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), count - 1);
    for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i], kept[i - 1] + 1) << "at " << i;

    // A file left near full by an earlier run moves aside at the first line of the next one.
    log.close();
    const std::vector<int> last_run = numbers_in(folder / "events.jsonl");
    EventLog next;
    next.set_rotate_bytes(static_cast<std::uintmax_t>(fs::file_size(folder / "events.jsonl")) + 10);
    ASSERT_TRUE(next.open(folder.path()));
    append_numbered(next, count);
    EXPECT_EQ(numbers_in(folder / "events.jsonl"), std::vector<int>{count});
    EXPECT_EQ(numbers_in(folder / "events.jsonl.1"), last_run);
}

TEST(EventLogFile, WhenTheFileCannotMoveAsideItKeepsGrowingWithOneErrorLine) {
    sdk_test::TempFolder folder;
    EventLog log;
    log.set_rotate_bytes(500);
    ASSERT_TRUE(log.open(folder.path()));
    // A folder that is not empty cannot be replaced by a rename.
    sdk_test::write_bytes(folder / "events.jsonl.1", "older\n");
    fs::create_directories(folder / "events.jsonl.2" / "inside");

    cv::log::Capture capture;
    for (int i = 0; i < 20; ++i) append_numbered(log, i);
    EXPECT_EQ(log.lines_written(), 20);
    EXPECT_EQ(numbers_in(folder / "events.jsonl").size(), 20u);
    EXPECT_EQ(capture.count(Level::Error), 1u);
    EXPECT_TRUE(
        capture.contains("cannot move " + (folder / "events.jsonl").string() + " aside", Level::Error));
}

// Text that reaches a line from a save key, a remote value or the settings may be any bytes.
TEST(EventLogFile, TextThatIsNotUtf8IsWrittenReplaced) {
    sdk_test::TempFolder folder;
    EventLog log;
    ASSERT_TRUE(log.open(folder.path()));
    const std::string bad = "key\xff\xfe\xc3";
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    parameters["value"] = bad;
    parameters[bad] = 1;
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
    extra["unit"] = bad;

    cv::log::Capture capture;
    log.append("analytics", bad, bad, 1, parameters, extra);
    EXPECT_EQ(capture.count(Level::Error), 0u);
    const auto lines = sdk_test::read_lines(folder / "events.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    const nlohmann::json line = nlohmann::json::parse(lines[0]);
    const std::string replaced = "key\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd";
    EXPECT_EQ(line["kind"], replaced);
    EXPECT_EQ(line["name"], replaced);
    EXPECT_EQ(line["parameters"]["value"], replaced);
    EXPECT_EQ(line["parameters"][replaced], 1);
    EXPECT_EQ(line["unit"], replaced);
}

TEST(EventLogFile, AFailingWriteIsOneErrorLineAndTheLogStopsUntilReopened) {
    sdk_test::TempFolder folder;
    EventLog log;
    ASSERT_TRUE(log.open(folder.path()));
    append_numbered(log, 0);

    cv::log::Capture capture;
    {
        const test_support::FileWritesFail full_disk;
        for (int i = 1; i <= 5; ++i) append_numbered(log, i);
    }
    append_numbered(log, 6);  // the disk has room again; the log stays stopped
    EXPECT_EQ(capture.count(Level::Error), 1u);
    EXPECT_TRUE(
        capture.contains("event log: cannot write to " + (folder / "events.jsonl").string(), Level::Error));
    EXPECT_TRUE(capture.contains("later events are not recorded", Level::Error));
    EXPECT_FALSE(log.is_open());
    EXPECT_EQ(log.lines_written(), 1);
    EXPECT_TRUE(log.close());
    EXPECT_EQ(numbers_in(folder / "events.jsonl"), std::vector<int>{0});

    ASSERT_TRUE(log.open(folder.path()));
    append_numbered(log, 7);
    EXPECT_EQ(numbers_in(folder / "events.jsonl"), (std::vector<int>{0, 7}));
}

}  // namespace
