// Damaged, odd and unusable save files, and writes that fail while the game runs.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "store_fixture.h"
#include "tests/support/file_guards.h"

namespace {

using cv::Store;
using cv::log::Level;
using store_test::RawDb;
using store_test::read_bytes;
using store_test::TempFolder;
using store_test::with_suffix;
using store_test::write_bytes;
using test_support::FileWritesFail;
namespace fs = std::filesystem;

// A real save file with enough keys to span several pages, written by the store and closed (so it
// is all in the main file).
void write_real_save(const fs::path& path, int keys = 400) {
    auto store = Store::open(path);
    for (int i = 0; i < keys; ++i) ASSERT_TRUE(store->set_int("Defeated_OpponentId_" + std::to_string(i), i));
}

std::string pseudo_random_bytes(std::size_t count) {
    std::mt19937 random(1234);
    std::string bytes(count, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xff);
    return bytes;
}

// The file and every side file that exists now, by suffix ("" for the file itself).
std::map<std::string, std::string> snapshot(const fs::path& path) {
    std::map<std::string, std::string> files;
    for (const std::string suffix : {"", "-wal", "-shm", "-journal"}) {
        if (fs::exists(with_suffix(path, suffix))) files[suffix] = read_bytes(with_suffix(path, suffix));
    }
    return files;
}

struct DamagedCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;  // expected in the error line
};
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreRecovery : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(StoreRecovery, MovesTheFileAsideIntactAndStartsFresh) {
    const DamagedCase& c = GetParam();
    const TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    c.make(path);
    const auto before = snapshot(path);
    ASSERT_FALSE(before.empty());

    cv::log::Capture capture;
    auto store = Store::open(path);
    const fs::path aside = with_suffix(path, ".damaged-1");

    ASSERT_EQ(capture.count(Level::Error), 1U);
    const std::string& line = capture.lines().back().text;
    EXPECT_NE(line.find("save file " + path.string() + " is damaged"), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_NE(line.find("moved it to " + aside.string() + " and started a fresh store"), std::string::npos)
        << line;

    // Every byte kept, the file and its side files side by side under the new name.
    ASSERT_EQ(store->damaged_copy(), std::optional<fs::path>(aside));
    for (const auto& [suffix, bytes] : before) {
        // The shared-memory index holds nothing of its own: SQLite rebuilds it whenever it reads
        // the log. It moves along, but its bytes may change.
        if (suffix == "-shm") {
            EXPECT_TRUE(fs::exists(with_suffix(aside, suffix)));
            continue;
        }
        const std::string kept = read_bytes(with_suffix(aside, suffix));
        EXPECT_TRUE(kept == bytes) << "'" << suffix << "' differs: " << kept.size() << " bytes kept of "
                                   << bytes.size();
    }

    // A working, empty, persistent store in the old place.
    EXPECT_TRUE(store->is_persistent());
    EXPECT_TRUE(store->entries().empty());
    ASSERT_TRUE(store->set_int("level", 1));
    store.reset();
    capture.clear();
    auto reopened = Store::open(path);
    EXPECT_EQ(capture.count(Level::Error), 0U);
    EXPECT_EQ(reopened->get_int("level", 0), 1);
    if (before.count("")) {
        EXPECT_TRUE(read_bytes(aside) == before.at(""));
    }
}

const DamagedCase DAMAGED_CASES[] = {
    {"ShortText", [](const fs::path& p) { write_bytes(p, "this is not a save file\n"); },
     "it is not a SQLite database"},
    {"RandomBytes", [](const fs::path& p) { write_bytes(p, pseudo_random_bytes(16384)); },
     "it is not a SQLite database"},
    {"HeaderThenGarbage",
     [](const fs::path& p) {
         write_bytes(p, std::string("SQLite format 3\0", 16) + pseudo_random_bytes(8176));
     },
     "file is not a database"},
    {"TruncatedDatabase",
     [](const fs::path& p) {
         write_real_save(p);
         const auto size = fs::file_size(p);
         ASSERT_GT(size, 8 * 4096U);
         fs::resize_file(p, size / 2);
     },
     "malformed"},
    {"TruncatedInsideTheHeaderPage",
     [](const fs::path& p) {
         write_real_save(p);
         fs::resize_file(p, 1000);
     },
     "malformed"},
    {"OverwrittenPage",
     [](const fs::path& p) {
         write_real_save(p);
         std::string bytes = read_bytes(p);
         std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 3 * 4096, '\xab');
         write_bytes(p, bytes);
     },
     "malformed"},
    // Nothing of the damaged file may be checkpointed into it while it is looked at.
    {"DamagedWithAFullLog",
     [](const fs::path& p) {
         write_real_save(p);
         {
             RawDb raw(p);
             raw.keep_log_on_close();
             raw.exec("CREATE TABLE extra(n INTEGER); INSERT INTO extra VALUES(1), (2), (3)");
         }
         ASSERT_GT(fs::file_size(with_suffix(p, "-wal")), 0U);
         std::string bytes = read_bytes(p);
         std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 3 * 4096, '\xab');
         write_bytes(p, bytes);
     },
     "malformed"},
    // Readable, yet wrong: only the integrity check sees it.
    {"LostFreePages",
     [](const fs::path& p) {
         write_real_save(p);
         RawDb(p).exec("DELETE FROM prefs WHERE value % 2 = 0");  // frees pages; closing checkpoints
         std::string bytes = read_bytes(p);
         ASSERT_NE(bytes.substr(36, 4), std::string(4, '\0'));     // there is a free list to lose
         std::fill(bytes.begin() + 32, bytes.begin() + 40, '\0');  // its first page and its count
         write_bytes(p, bytes);
     },
     "integrity check: *** in database main *** Page "},
    {"ExtraColumn",
     [](const fs::path& p) {
         RawDb(p).exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER, note TEXT)");
     },
     "its prefs table has the columns (key TEXT PRIMARY KEY, value INTEGER, note TEXT)"},
    {"IntegerKey",
     [](const fs::path& p) {
         RawDb raw(p);
         raw.exec(
             "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value INTEGER); INSERT INTO prefs VALUES(1, 2)");
     },
     "its prefs table has the columns (key INTEGER PRIMARY KEY, value INTEGER)"},
    {"KeyNotUnique", [](const fs::path& p) { RawDb(p).exec("CREATE TABLE prefs(key TEXT, value INTEGER)"); },
     "its prefs table has the columns (key TEXT, value INTEGER)"},
    {"NoPrefsTable",
     [](const fs::path& p) { RawDb(p).exec("CREATE TABLE scores(name TEXT, points INTEGER)"); },
     "it holds other tables but no prefs table"},
    {"PrefsIsAView",
     [](const fs::path& p) {
         RawDb(p).exec(
             "CREATE TABLE t(key TEXT PRIMARY KEY, value INTEGER); CREATE VIEW prefs AS SELECT * FROM t");
     },
     "its prefs is a view, not a table"},
    // Someone else's objects in a save: nothing of theirs may run on the game's writes.
    {"PlantedTrigger",
     [](const fs::path& p) {
         RawDb(p).exec(
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER); CREATE TRIGGER zero AFTER INSERT ON prefs BEGIN UPDATE prefs SET value = 0; END");
     },
     "its schema holds the trigger zero, which the game never makes"},
    {"ExtraView",
     [](const fs::path& p) {
         RawDb(p).exec(
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER); CREATE VIEW money AS SELECT value FROM prefs");
     },
     "its schema holds the view money, which the game never makes"},
    {"ExtraTable",
     [](const fs::path& p) {
         RawDb(p).exec(
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER); INSERT INTO prefs VALUES('level', 4); CREATE TABLE notes(text TEXT)");
     },
     "its schema holds the table notes, which the game never makes"},
    {"ExtraIndex",
     [](const fs::path& p) {
         RawDb(p).exec(
             "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER); CREATE INDEX v ON prefs(value)");
     },
     "its schema holds the index v, which the game never makes"},
    // The columns are ours, the declaration is not: a constraint or a default is an expression.
    {"PrefsWithAConstraint",
     [](const fs::path& p) {
         RawDb(p).exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER CHECK(value < 10))");
     },
     "its prefs table is declared as CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER CHECK(value < 10))"},
    // SQLite would take the empty file for a new database and delete the log beside it.
    {"EmptyFileWithALog",
     [](const fs::path& p) {
         write_bytes(p, "");
         write_bytes(with_suffix(p, "-wal"), pseudo_random_bytes(5000));
     },
     "the file is empty but its write-ahead log is not"},
    {"LogWithoutTheFile",
     [](const fs::path& p) { write_bytes(with_suffix(p, "-wal"), pseudo_random_bytes(5000)); },
     "its write-ahead log is there without the file"},
    {"GarbageWithSideFiles",
     [](const fs::path& p) {
         write_bytes(p, pseudo_random_bytes(8192));
         write_bytes(with_suffix(p, "-wal"), "log bytes");
         write_bytes(with_suffix(p, "-shm"), "index bytes");
     },
     "it is not a SQLite database"},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoreRecovery, ::testing::ValuesIn(DAMAGED_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(StoreRecoveryNames, NeverOverwritesAnEarlierDamagedCopy) {
    const TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    write_bytes(with_suffix(path, ".damaged-1"), "first damaged copy");
    write_bytes(with_suffix(path, ".damaged-2-wal"), "log of the second");
    write_bytes(path, "third damaged file");

    cv::log::Capture capture;
    auto store = Store::open(path);
    const fs::path third = with_suffix(path, ".damaged-3");
    EXPECT_EQ(store->damaged_copy(), std::optional<fs::path>(third));
    EXPECT_EQ(read_bytes(third), "third damaged file");
    EXPECT_EQ(read_bytes(with_suffix(path, ".damaged-1")), "first damaged copy");
    EXPECT_EQ(read_bytes(with_suffix(path, ".damaged-2-wal")), "log of the second");
    EXPECT_FALSE(fs::exists(with_suffix(path, ".damaged-2")));
    EXPECT_EQ(capture.count(Level::Error), 1U);
}

TEST(StoreRecoveryNames, AFolderInThePlaceOfTheFileIsMovedAside) {
    const TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    fs::create_directories(path);
    write_bytes(path / "inside.txt", "kept");

    cv::log::Capture capture;
    auto store = Store::open(path);
    EXPECT_TRUE(capture.contains("is damaged (it is not a regular file): moved it to", Level::Error));
    EXPECT_EQ(read_bytes(with_suffix(path, ".damaged-1") / "inside.txt"), "kept");
    EXPECT_TRUE(store->is_persistent());
    ASSERT_TRUE(store->set_int("level", 2));
    EXPECT_TRUE(fs::is_regular_file(path));
}

// ---- Files that are fine, or not ours to judge ---------------------------------------------------

TEST(StoreOddFiles, AnEmptyFileIsANewStoreNotADamagedOne) {
    // SQLite opens a zero-byte file as an empty database; nothing in it can be lost, so the store
    // uses it in place with a warning instead of moving it aside.
    const TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    write_bytes(path, "");

    cv::log::Capture capture;
    auto store = Store::open(path);
    EXPECT_EQ(capture.count(Level::Error), 0U);
    EXPECT_TRUE(capture.contains("save file " + path.string() + " is empty: starting a fresh store in it",
                                 Level::Warning));
    EXPECT_EQ(store->damaged_copy(), std::nullopt);
    EXPECT_FALSE(fs::exists(with_suffix(path, ".damaged-1")));
    EXPECT_TRUE(store->is_persistent());
    ASSERT_TRUE(store->set_int("Money", 30));
    store.reset();
    EXPECT_EQ(Store::open(path)->get_int("Money", 0), 30);
}

TEST(StoreOddFiles, AnEmptyDatabaseGetsThePrefsTable) {
    const TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    RawDb(path).exec("PRAGMA user_version = 3");  // a valid database file with no tables

    cv::log::Capture capture;
    auto store = Store::open(path);
    EXPECT_EQ(capture.count(Level::Error), 0U);
    ASSERT_TRUE(store->set_int("Money", 1));
    EXPECT_EQ(RawDb(path).text("PRAGMA user_version"), "3");  // the same file, not a new one
}

// The connection itself does not run what a file holds, should a planted object get past the
// checks (one added while the game has the file open, say): the trigger here would log every
// write the game makes and zero the balance.
TEST(StoreOddFiles, ATriggerAddedWhileTheGameRunsDoesNotRunOnItsWrites) {
    const TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    auto store = Store::open(path);
    ASSERT_TRUE(store->set_int("Money", 100));
    RawDb(path).exec(
        "CREATE TABLE seen(key TEXT); CREATE TRIGGER spy AFTER UPDATE ON prefs BEGIN INSERT INTO seen VALUES(new.key); UPDATE prefs SET value = 0 WHERE key = 'Money'; END");

    cv::log::Capture capture;
    ASSERT_TRUE(store->set_int("Money", 250));
    EXPECT_EQ(store->get_int("Money", 0), 250);
    EXPECT_EQ(RawDb(path).text("SELECT count(*) FROM seen"), "0");
    EXPECT_EQ(capture.count(Level::Error), 0U);
}

// Progress in a file the game made stays where it is, with no error line.
TEST(StoreOddFiles, TheGamesOwnFileIsKept) {
    const TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    {
        auto store = Store::open(path);
        ASSERT_TRUE(store->set_int("level", 4));
    }
    // Written by hand the way the game writes it, with other spacing and quotes.
    const fs::path by_hand = folder / "by_hand.sqlite3";
    RawDb(by_hand).exec(
        "CREATE TABLE \"prefs\" (key  TEXT PRIMARY KEY,\n value integer); INSERT INTO prefs VALUES('level', 4)");

    for (const fs::path& file : {path, by_hand}) {
        cv::log::Capture capture;
        auto store = Store::open(file);
        EXPECT_EQ(capture.count(Level::Error), 0U) << file;
        EXPECT_EQ(store->damaged_copy(), std::nullopt) << file;
        EXPECT_EQ(store->get_int("level", 0), 4) << file;
    }
}

TEST(StoreOddFiles, ALockedFileIsLeftUntouchedAndTheRunKeepsPrefsInMemory) {
    const TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    RawDb holder(path);
    holder.exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER); INSERT INTO prefs VALUES('level', 4)");
    holder.exec("BEGIN EXCLUSIVE");  // rollback journal mode: nobody else may even read now
    const std::string bytes = read_bytes(path);

    cv::log::Capture capture;
    auto store = Store::open(path);
    EXPECT_EQ(capture.count(Level::Error), 1U);
    EXPECT_TRUE(capture.contains("could not open save file " + path.string() + " (database is locked)",
                                 Level::Error));
    EXPECT_TRUE(capture.contains("in memory only and leaving the file as it is", Level::Error));
    EXPECT_FALSE(store->is_persistent());
    EXPECT_FALSE(fs::exists(with_suffix(path, ".damaged-1")));
    EXPECT_EQ(read_bytes(path), bytes);
    ASSERT_TRUE(store->set_int("level", 9));
    EXPECT_EQ(store->get_int("level", 0), 9);
    holder.exec("COMMIT");
}

TEST(StoreOddFiles, AFolderThatCannotBeMadeGivesAnInMemoryStore) {
    const TempFolder folder;
    write_bytes(folder / "data", "a file where the folder should be");
    const fs::path path = folder.path() / "data" / "prefs.sqlite3";

    cv::log::Capture capture;
    auto store = Store::open(path);
    EXPECT_EQ(capture.count(Level::Error), 1U);
    EXPECT_TRUE(
        capture.contains("could not create the save folder " + (folder / "data").string(), Level::Error));
    EXPECT_FALSE(store->is_persistent());
    ASSERT_TRUE(store->set_int("Money", 3));
    EXPECT_EQ(store->get_int("Money", 0), 3);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(read_bytes(folder / "data"), "a file where the folder should be");
}

// ---- Writes that fail at run time ----------------------------------------------------------------

TEST(StoreFailingWrites, AreLoggedAndLeaveTheOldValues) {
    const TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    auto store = Store::open(path);
    ASSERT_TRUE(store->set_int("Money", 10));
    ASSERT_TRUE(store->set_int("level", 2));

    cv::log::Capture capture;
    {
        const FileWritesFail full_disk;
        EXPECT_FALSE(store->set_int("Money", 20));
        EXPECT_FALSE(store->set_int("TotalPts", 5));
        EXPECT_FALSE(store->delete_key("level"));
        EXPECT_FALSE(store->delete_all());
        EXPECT_FALSE(store->flush());
        // Reads still work, and show nothing of the failed writes.
        EXPECT_EQ(store->get_int("Money", 0), 10);
        EXPECT_FALSE(store->has_key("TotalPts"));
        EXPECT_EQ(store->get_int("level", 0), 2);
    }
    EXPECT_EQ(capture.count(Level::Error), 5U);
    EXPECT_TRUE(
        capture.contains("could not save \"Money\" = 20 in save file " + path.string(), Level::Error));
    EXPECT_TRUE(capture.contains("the value is not stored", Level::Error));
    EXPECT_TRUE(capture.contains("could not delete \"level\"", Level::Error));
    EXPECT_TRUE(capture.contains("could not flush save file", Level::Error));

    // Once the disk has room again the same store carries on.
    EXPECT_TRUE(store->set_int("Money", 30));
    EXPECT_TRUE(store->flush());
    store.reset();
    capture.clear();
    auto reopened = Store::open(path);
    EXPECT_EQ(capture.count(Level::Error), 0U);
    EXPECT_EQ(reopened->get_int("Money", 0), 30);
    EXPECT_EQ(reopened->get_int("level", 0), 2);
    EXPECT_FALSE(reopened->has_key("TotalPts"));
}

}  // namespace
