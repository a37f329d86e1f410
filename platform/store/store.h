#pragma once
// The persistent key-value store: integers by text key, in one SQLite file.
//
// Table `prefs(key TEXT PRIMARY KEY, value INTEGER)` in WAL mode with synchronous=NORMAL. Every
// read goes to the database (through a prepared statement made once at open); every write is its
// own committed transaction, so a value survives the process being killed the moment set_int
// returns. flush() also makes it survive a power cut: it checkpoints the log into the database
// file and syncs both.
//
// Opening never fails. A save file that is damaged (cannot be opened, is not a database, fails its
// integrity check, holds a prefs table of another shape or anything beside it in its schema: a
// trigger, a view, an index, another table) is renamed aside, say
// `prefs.sqlite3.damaged-1` with its -wal and -shm beside it, never over an earlier copy, and a
// fresh store starts in its place; one error line says so. A zero-byte file holds nothing to keep
// and is used as a new store (with a warning). When the file is fine but cannot be used now
// (another copy of the game holds it, I/O trouble) or the folder cannot be made, the store keeps
// this run's values in memory and leaves the file untouched, again with one error line.
// A write that fails later (disk full, I/O error) logs an error line and the value is not stored.
//
// The file's schema is never trusted: the connection runs in SQLite's defensive mode with
// triggers, views and schema functions off, so nothing planted in the file runs on our writes.
//
// Values found in the file that are not 32-bit integers (someone edited it): an integer out of
// range reads clamped to the int range, so a hand-raised balance stays large instead of resetting;
// anything that is not an integer at all (text, real, blob, null) reads as the caller's default.
// Each such key is reported with one error line, until it is written again.
//
// Main thread only, like the rest of the game.
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/forward.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cv {

class Store {
public:
    // The path that asks for a store that lives in memory only (unit tests, fallbacks).
    static constexpr std::string_view IN_MEMORY = ":memory:";

    struct Entry {
        std::string key;
        int value = 0;
    };

    // Opens (or creates, with its parent folders) the store at `path`; recovers as described
    // above. Always returns a usable store; `path` equal to IN_MEMORY gives an in-memory one.
    [[nodiscard]] static std::unique_ptr<Store> open(const std::filesystem::path& path);
    [[nodiscard]] static std::unique_ptr<Store> open_in_memory();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The stored value, or `default_value` when the key is absent or unreadable.
    [[nodiscard]] int get_int(std::string_view key, int default_value) const;
    // Stores and commits at once. False (with an error line) when the write failed: the value is
    // then not stored and reads keep returning what was there before.
    bool set_int(std::string_view key, int value);
    [[nodiscard]] bool has_key(std::string_view key) const;
    // False with an error line when the delete could not be written.
    bool delete_key(std::string_view key);
    bool delete_all();
    // Checkpoints the log into the database file with a full sync. False (with an error line)
    // when not everything reached the file.
    bool flush();

    // One player action that writes several keys writes them together: the writes made while a
    // Transaction lives reach the file in one commit when it ends (or at commit()), so a crash
    // leaves all of them or none. Transactions nest: only the outermost commits. A flush asked
    // for inside one runs after that commit. When the transaction cannot begin (the store is not
    // open, the file is busy) the writes commit one by one as usual, with one error line.
    //     {
    //         cv::Store::Transaction together(cv::Store::current());
    //         store.set_int("selected_team", 3);
    //         store.set_int("Money", 1200);
    //     }  // both committed here
    class Transaction {
    public:
        explicit Transaction(Store& store);
        ~Transaction() { commit(); }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // Ends the transaction now; false (with an error line) when its commit failed. Later
        // calls do nothing and return true.
        bool commit();

    private:
        Store* store_ = nullptr;
    };
    // Whether a Transaction is open on this store.
    [[nodiscard]] bool in_transaction() const { return transaction_depth_ > 0; }

    // Every key with its value (read as get_int with default 0), sorted by key byte by byte.
    [[nodiscard]] std::vector<Entry> entries() const;

    // The file behind the store, or IN_MEMORY.
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // False for in-memory stores, including the fallback when the file could not be used.
    [[nodiscard]] bool is_persistent() const { return persistent_; }
    // Where a damaged save file was moved when this store was opened.
    [[nodiscard]] const std::optional<std::filesystem::path>& damaged_copy() const { return damaged_copy_; }

    // The store game code reads and writes prefs through. Set by the app after opening the save
    // file; until then (and after set_current(nullptr)) it is a process-wide in-memory store,
    // with one error line the first time it is used that way. The pointer is not owned; a store
    // that is destroyed while current stops being current.
    [[nodiscard]] static Store& current();
    static void set_current(Store* store);

private:
    Store() = default;
    // Takes over an open, checked connection (or none) and prepares the statements; an operation
    // whose statement could not be prepared fails with an error line instead.
    static std::unique_ptr<Store> adopt(sqlite3* db, std::filesystem::path path);

    int read_value(sqlite3_stmt* statement, int column, std::string_view key, int default_value) const;

    std::filesystem::path path_;
    bool persistent_ = false;
    std::optional<std::filesystem::path> damaged_copy_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* delete_all_ = nullptr;
    sqlite3_stmt* entries_ = nullptr;
    sqlite3_stmt* checkpoint_ = nullptr;
    // Open Transactions; began_ when the outermost one really began in SQLite.
    int transaction_depth_ = 0;
    bool began_ = false;
    bool flush_after_commit_ = false;
    // Keys already reported as holding something other than a 32-bit integer.
    mutable std::set<std::string, std::less<>> reported_bad_values_;
};

}  // namespace cv
