/*
 * Checks the key/value store through its public calls, working from behaviour that any store
 * shares to what only a file can show. The first group runs each test on a file and again in
 * memory. The file tests then open a second, raw SQLite connection beside the store, or reopen the
 * path, so that what is asserted is the database content and not just what the store says of
 * itself. Log captures count error lines, which makes the place where a capture starts or is
 * cleared part of the test. The last test works on the process-wide current store and so depends
 * on nothing having used it before.
 */
#include "platform/store/store.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>

#include "platform/core/log.h"
#include "store_fixture.h"
#include "tests/support/file_guards.h"

namespace {

using cv::Store;
using store_test::RawDb;
using store_test::TempFolder;
namespace fs = std::filesystem;

// ---- The operations, on a file and in memory ---------------------------------------------------

class StoreOperations : public ::testing::TestWithParam<bool> {
protected:
    // The parameter picks the backing: true opens a file, false stays in memory. The persistence
    // check matters for the file runs, which would otherwise pass while exercising a store that
    // has no file behind it.
    void SetUp() override {
        store_ = GetParam() ? Store::open(folder_ / "prefs.sqlite3") : Store::open_in_memory();
        ASSERT_NE(store_, nullptr);
        ASSERT_EQ(store_->is_persistent(), GetParam());
    }

    // Declared before store_, so it is destroyed after it: the database is closed while its folder
    // object still exists.
    TempFolder folder_;
    std::unique_ptr<Store> store_;
};

// Three different defaults show that the caller's value comes back, not a fixed one, and INT_MIN
// that no extreme is reserved to mean absent. The key check comes last, so it also proves that
// reading with a default does not create the key.
TEST_P(StoreOperations, AbsentKeysReadAsTheirDefault) {
    EXPECT_EQ(store_->get_int("Money", 0), 0);
    EXPECT_EQ(store_->get_int("Money", -7), -7);
    EXPECT_EQ(store_->get_int("Money", INT_MIN), INT_MIN);
    EXPECT_FALSE(store_->has_key("Money"));
}

TEST_P(StoreOperations, ValuesRoundTripAndOverwrite) {
    // All seven values go to the same key, so each pass after the first is an overwrite. The
    // default 99 is not among them, so a failed read cannot look like a good one.
    for (const int value : {0, 1, -1, 250, INT_MAX, INT_MIN, 42}) {
        ASSERT_TRUE(store_->set_int("Money", value));
        EXPECT_EQ(store_->get_int("Money", 99), value);
    }
    EXPECT_TRUE(store_->has_key("Money"));
    ASSERT_EQ(store_->entries().size(), 1U);  // an overwrite is an update, not a second row
}

TEST_P(StoreOperations, KeysAreExactText) {
    ASSERT_TRUE(store_->set_int("level", 3));
    ASSERT_TRUE(store_->set_int("Level", 5));
    ASSERT_TRUE(store_->set_int("", 8));
    EXPECT_EQ(store_->get_int("level", 0), 3);
    EXPECT_EQ(store_->get_int("Level", 0), 5);
    EXPECT_EQ(store_->get_int("", 0), 8);
    // The trailing space makes this a different key: the default 0 comes back, not the 3 stored
    // under the trimmed name.
    EXPECT_EQ(store_->get_int("level ", 0), 0);
    EXPECT_EQ(store_->get_int("Defeated_OpponentId_12", -1), -1);
}

TEST_P(StoreOperations, DeleteKeyRemovesOnlyThatKey) {
    ASSERT_TRUE(store_->set_int("Stamina", 2));
    ASSERT_TRUE(store_->set_int("Income", 4));
    EXPECT_TRUE(store_->delete_key("Stamina"));
    EXPECT_FALSE(store_->has_key("Stamina"));
    EXPECT_EQ(store_->get_int("Stamina", -1), -1);
    EXPECT_EQ(store_->get_int("Income", -1), 4);
    EXPECT_TRUE(store_->delete_key("never_there"));  // deleting nothing is not a failure
}

TEST_P(StoreOperations, DeleteAllEmptiesTheStoreAndItStaysUsable) {
    for (const char* key : {"Money", "level", "zone_index", "Sound"}) ASSERT_TRUE(store_->set_int(key, 1));
    EXPECT_TRUE(store_->delete_all());
    EXPECT_TRUE(store_->entries().empty());
    EXPECT_FALSE(store_->has_key("Money"));
    // The default 6 differs from the 1 stored above, so a row that survived would show.
    EXPECT_EQ(store_->get_int("level", 6), 6);
    ASSERT_TRUE(store_->set_int("level", 2));
    EXPECT_EQ(store_->get_int("level", 6), 2);
}

TEST_P(StoreOperations, EntriesAreSortedByKeyBytes) {
    // Inserted out of order, so neither insertion order nor its reverse can pass for sorting. "a"
    // is a prefix of "a2" and must come before it.
    for (const auto& [key, value] : std::vector<std::pair<const char*, int>>{
             {"level", 4}, {"Money", 900}, {"b", 2}, {"a", 1}, {"Defeated_OpponentId_3", 1}, {"a2", -5}}) {
        ASSERT_TRUE(store_->set_int(key, value));
    }
    const std::vector<Store::Entry> entries = store_->entries();
    std::vector<std::pair<std::string, int>> got;
    for (const auto& e : entries) got.emplace_back(e.key, e.value);
    // Upper case sorts before lower case: plain byte order, the same on every machine.
    const std::vector<std::pair<std::string, int>> expected = {
        {"Defeated_OpponentId_3", 1}, {"Money", 900}, {"a", 1}, {"a2", -5}, {"b", 2}, {"level", 4}};
    EXPECT_EQ(got, expected);
}

TEST_P(StoreOperations, FlushSucceedsAndKeepsValues) {
    ASSERT_TRUE(store_->set_int("level", 9));
    EXPECT_TRUE(store_->flush());
    EXPECT_TRUE(store_->flush());  // nothing new to copy is still a success
    EXPECT_EQ(store_->get_int("level", 0), 9);
}

// Bool() yields false and true, so every TEST_P of this fixture runs twice, named Memory and File.
INSTANTIATE_TEST_SUITE_P(FileAndMemory, StoreOperations, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "File" : "Memory"; });

// ---- The file itself -----------------------------------------------------------------------------

TEST(StoreFile, ValuesSurviveCloseAndReopen) {
    const TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    {
        auto store = Store::open(path);
        ASSERT_TRUE(store->set_int("level", 12));
        ASSERT_TRUE(store->set_int("Money", 123456));
        ASSERT_TRUE(store->set_int("gone", 1));
        ASSERT_TRUE(store->delete_key("gone"));
    }
    {
        // Capturing starts before the open, so an error logged while reopening an existing file is
        // counted too.
        cv::log::Capture capture;
        auto store = Store::open(path);
        EXPECT_EQ(capture.count(cv::log::Level::Error), 0U);
        EXPECT_EQ(store->get_int("level", 0), 12);
        EXPECT_EQ(store->get_int("Money", 0), 123456);
        EXPECT_FALSE(store->has_key("gone"));
        // Checked by the third open below: the clearing has to reach the file, not just this
        // connection.
        ASSERT_TRUE(store->delete_all());
    }
    auto store = Store::open(path);
    EXPECT_TRUE(store->entries().empty());
}

TEST(StoreFile, IsAWalDatabaseWithThePrefsTable) {
    const TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    auto store = Store::open(path);
    ASSERT_TRUE(store->set_int("Music", 1));
    EXPECT_EQ(store->path(), path);

    RawDb raw(path);
    // WAL mode is recorded in the database file, so a separate connection reports it as well.
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
    // SQLite keeps the text of the CREATE statement, so this comparison is sensitive to spacing
    // and column order as well as to the types.
    EXPECT_EQ(raw.text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER)");
    EXPECT_EQ(raw.text("SELECT value FROM prefs WHERE key = 'Music'"), "1");
}

TEST(StoreFile, CreatesMissingParentFolders) {
    const TempFolder folder;
    const fs::path path = folder.path() / "data" / "nested" / "prefs.sqlite3";
    auto store = Store::open(path);
    EXPECT_TRUE(store->is_persistent());
    ASSERT_TRUE(store->set_int("Haptic", 0));
    EXPECT_TRUE(fs::is_regular_file(path));
}

// The save is the player's alone, whatever the umask: new folders 0700, the file and the log and
// index SQLite keeps beside it 0600.
TEST(StoreFile, IsTheOwnersAloneWhateverTheUmask) {
    // Set before anything is created: with a mask of 0 no permission bit is removed, so the modes
    // below come from the creating code. Under a mask such as 077 the test would pass without the
    // store doing anything.
    const test_support::Umask open_to_all(0);
    const TempFolder folder;
    const fs::path path = folder.path() / "data" / "nested" / "prefs.sqlite3";
    auto store = Store::open(path);
    ASSERT_TRUE(store->set_int("Money", 5));
    for (const fs::path& made : {folder / "data", folder / "data" / "nested"}) {
        EXPECT_EQ(test_support::mode_of(made), 0700u) << made;
    }
    // Checked while the store is open, because SQLite normally removes the log and its index when
    // the last connection closes.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path file = store_test::with_suffix(path, suffix);
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(test_support::mode_of(file), 0600u) << file;
    }
    EXPECT_EQ(store->get_int("Money", 0), 5);
}

TEST(StoreFile, ReadsGoToTheDatabaseEachTime) {
    const TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    auto store = Store::open(path);
    ASSERT_TRUE(store->set_int("Money", 10));
    // Reading once before the outside change gives a cache, if there were one, the chance to hold
    // 10; the read after it must give 77.
    EXPECT_EQ(store->get_int("Money", 0), 10);

    RawDb other(path);
    other.exec("UPDATE prefs SET value = 77 WHERE key = 'Money'; INSERT INTO prefs VALUES('level', 3)");
    EXPECT_EQ(store->get_int("Money", 0), 77);
    EXPECT_EQ(store->get_int("level", 0), 3);
    EXPECT_TRUE(store->has_key("level"));
}

TEST(StoreFile, FlushPutsEveryValueInTheDatabaseFileItself) {
    const TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    auto store = Store::open(path);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(store->set_int("key_" + std::to_string(i), i * 3));
    // Must precede the copy: committed rows may until then sit only in the log. The store stays
    // open throughout, so the checkpoint SQLite makes on closing cannot do the work instead.
    ASSERT_TRUE(store->flush());

    // A copy of the main file alone, without the write-ahead log, must hold everything.
    const fs::path copy = folder / "copy.sqlite3";
    store_test::write_bytes(copy, store_test::read_bytes(path));
    RawDb raw(copy);
    EXPECT_EQ(raw.text("SELECT count(*) FROM prefs"), "50");
    EXPECT_EQ(raw.text("SELECT value FROM prefs WHERE key = 'key_49'"), "147");
}

// ---- Values someone edited into the file ---------------------------------------------------------

struct EditedValue {
    // Becomes part of the test's name, so it may hold only letters and digits, and must be unique
    // among the cases.
    const char* name;
    // Pasted unquoted into the SQL statements, so a text value has to bring its own single quotes.
    const char* sql_value;
    int expected;           // read with default -1
    const char* complaint;  // in the one error line; nullptr when the value is fine
};
// Found by GoogleTest through argument-dependent lookup, so it must stay in the same namespace as
// the struct.
void PrintTo(const EditedValue& c, std::ostream* os) {
    *os << c.name;
}

class StoreEditedValues : public ::testing::TestWithParam<EditedValue> {};

// The store is opened first because the raw insert needs its table. An integer out of range is
// clamped, so 2147483648 reads as INT_MAX; a value of another type gives the caller's default,
// here -1.
TEST_P(StoreEditedValues, ReadClampedOrAsDefaultAndReportedOnce) {
    const EditedValue& c = GetParam();
    const TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    auto store = Store::open(path);
    {
        RawDb raw(path);
        raw.exec(std::string("INSERT INTO prefs VALUES('Money', ") + c.sql_value + ")");
    }

    cv::log::Capture capture;
    EXPECT_EQ(store->get_int("Money", -1), c.expected);
    // The repeated read must give the same answer without a second error line; the count below
    // also covers the listing.
    EXPECT_EQ(store->get_int("Money", -1), c.expected);
    // A key exists when its row does, even if the value is NULL or unreadable.
    EXPECT_TRUE(store->has_key("Money"));
    const std::vector<Store::Entry> entries = store->entries();
    ASSERT_EQ(entries.size(), 1U);
    // Here -1 doubles as the mark of an unreadable value, so a case that really stores -1 would be
    // judged wrongly.
    EXPECT_EQ(entries[0].value, c.expected == -1 ? 0 : c.expected);  // a listing has no default but 0

    if (c.complaint) {
        EXPECT_EQ(capture.count(cv::log::Level::Error), 1U);
        EXPECT_TRUE(capture.contains(c.complaint, cv::log::Level::Error));
        EXPECT_TRUE(capture.contains("\"Money\"", cv::log::Level::Error));
    } else {
        EXPECT_EQ(capture.count(cv::log::Level::Error), 0U);
    }

    // Writing the key replaces the odd value; a later odd value is reported afresh.
    ASSERT_TRUE(store->set_int("Money", 5));
    EXPECT_EQ(store->get_int("Money", -1), 5);
    // Drops the first report, so the count below covers only the second edit.
    capture.clear();
    {
        RawDb raw(path);
        raw.exec(std::string("UPDATE prefs SET value = ") + c.sql_value + " WHERE key = 'Money'");
    }
    EXPECT_EQ(store->get_int("Money", -1), c.expected);
    EXPECT_EQ(capture.count(cv::log::Level::Error), c.complaint ? 1U : 0U);
}

// The limits are tested from both sides: 2147483647 fits, one more does not. Plain truncation to
// 32 bits would turn 1099511627776 into 0 and 2147483648 into INT_MIN, so clamping is
// distinguishable. 2.5 and 'lots' keep their types because INTEGER affinity converts only what it
// can without loss.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreEditedValues,
    ::testing::Values(EditedValue{"TooLarge", "1099511627776", INT_MAX, "outside the 32-bit range"},
                      EditedValue{"JustTooLarge", "2147483648", INT_MAX, "outside the 32-bit range"},
                      EditedValue{"TooSmall", "-1099511627776", INT_MIN, "outside the 32-bit range"},
                      EditedValue{"Largest", "2147483647", INT_MAX, nullptr},
                      EditedValue{"Smallest", "-2147483648", INT_MIN, nullptr},
                      EditedValue{"DigitsAsText", "'42'", 42, nullptr},  // INTEGER affinity stores 42
                      EditedValue{"Text", "'lots'", -1, "text value"},
                      EditedValue{"Real", "2.5", -1, "real value"},
                      EditedValue{"Null", "NULL", -1, "null value"},
                      EditedValue{"Blob", "x'00ff'", -1, "blob value"}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- The current store ---------------------------------------------------------------------------

TEST(StoreCurrent, FallsBackToMemoryAndFollowsSetCurrent) {
    // No other test in this program touches the current store, so this is its first use.
    Store::set_current(nullptr);
    // Must exist before the first call of current(), which is where the error line is written.
    cv::log::Capture capture;
    Store& fallback = Store::current();
    EXPECT_FALSE(fallback.is_persistent());
    EXPECT_TRUE(capture.contains("no save store is open", cv::log::Level::Error));
    ASSERT_TRUE(fallback.set_int("Sound", 1));
    EXPECT_EQ(Store::current().get_int("Sound", 0), 1);
    EXPECT_EQ(capture.count(cv::log::Level::Error), 1U);  // said once, not per use

    const TempFolder folder;
    {
        auto store = Store::open(folder / "prefs.sqlite3");
        // The pointer is borrowed: the unique_ptr still owns the store and destroys it at the end
        // of this block.
        Store::set_current(store.get());
        EXPECT_EQ(&Store::current(), store.get());
        // Writes 0 where the fallback holds 1, so the value read later tells which of the two
        // stores answered.
        ASSERT_TRUE(Store::current().set_int("Sound", 0));
        EXPECT_EQ(store->get_int("Sound", 1), 0);
    }
    // Closing the current store does not leave a dangling current one.
    EXPECT_EQ(&Store::current(), &fallback);
    // The fallback kept its own 1 while another store was current, so it was set aside and not
    // rebuilt.
    EXPECT_EQ(Store::current().get_int("Sound", 0), 1);
    Store::set_current(nullptr);
}

}  // namespace
