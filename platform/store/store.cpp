#include "platform/store/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/files.h"
#include "platform/core/log.h"

// Map: opening a file (checks, recovery) | the store's statements | reads and writes | transactions |
// current.

namespace cv {
namespace {

namespace fs = std::filesystem;

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr std::array<std::string_view, 3> SIDE_FILES = {"-wal", "-shm", "-journal"};
// Another copy of the game holding the file gets this long before we give up on it.
constexpr int BUSY_TIMEOUT_MS = 1000;
// Gaps are fine; past this many damaged copies something else is wrong.
constexpr int MAX_DAMAGED_COPIES = 1000;

constexpr const char* CREATE_TABLE = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER)";

fs::path with_suffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

bool path_taken(const fs::path& path) {
    std::error_code ec;
    // symlink_status: a dangling link still occupies the name.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

std::uintmax_t size_or_zero(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbHandle = std::unique_ptr<sqlite3, CloseDb>;

// Resets a statement when the call that stepped it returns, so no statement keeps a read open.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() { sqlite3_reset(statement_); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement_ = nullptr;
};

std::string column_text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// Runs one statement to its end, handing every row to `on_row`. SQLITE_DONE when it all ran.
template <typename OnRow>
int run_sql(sqlite3* db, const char* sql, OnRow&& on_row) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        return rc;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) on_row(statement);
    sqlite3_finalize(statement);
    return rc;
}

int run_sql(sqlite3* db, const char* sql) {
    return run_sql(db, sql, [](sqlite3_stmt*) {});
}

bool has_sqlite_header(const fs::path& path) {
    static constexpr std::string_view MAGIC("SQLite format 3\0", 16);
    std::array<char, 16> header{};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return true;  // unreadable: let SQLite say why
    const std::size_t got = std::fread(header.data(), 1, header.size(), file);
    std::fclose(file);
    return std::string_view(header.data(), got) == MAGIC;
}

bool iequals(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// ---- Opening a file -------------------------------------------------------------------------

enum class Verdict { Usable, Damaged, Unavailable };

struct Attempt {
    Verdict verdict = Verdict::Unavailable;
    std::string reason;  // what was wrong, for the error line
    DbHandle db;         // set when usable
};

Attempt damaged(std::string reason) {
    return {Verdict::Damaged, std::move(reason), nullptr};
}
Attempt unavailable(std::string reason) {
    return {Verdict::Unavailable, std::move(reason), nullptr};
}

// The file may have been edited by anyone: nothing in its schema runs on our statements, and
// the schema itself cannot be rewritten through SQL (writable_schema, the page-level tricks of
// defensive mode). The store uses its one table only, so triggers and views are off too.
void distrust_schema(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

// A failure that says the file itself is bad, as opposed to the moment being bad (busy, locked,
// out of memory, I/O trouble, disk full): only the former sends the file aside.
bool is_damage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_CANTOPEN:
            return true;
        default:
            return false;
    }
}

Attempt failed(int rc, sqlite3* db, bool file_exists) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (file_exists && is_damage(rc)) return damaged(std::move(reason));
    return unavailable(std::move(reason));
}

// What the file's schema says about the prefs table.
struct Shape {
    int rc = SQLITE_DONE;                // anything else: the schema could not be read
    std::optional<std::string> problem;  // set when prefs is not ours
    bool missing = false;                // no tables at all (a new database): the table may be made
};

// Schema text as written, cut for an error line (a planted one may be long or not UTF-8).
std::string shown(std::string text) {
    constexpr std::size_t MAX_SHOWN = 80;
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    if (text.size() > MAX_SHOWN) text = text.substr(0, MAX_SHOWN) + "...";
    return text;
}

// The declaration without spacing, quotes or case, so that the ways of writing our own table
// compare equal.
std::string bare_sql(std::string_view sql) {
    std::string bare;
    for (const char c : sql) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '`' || c == '[' || c == ']')
            continue;
        bare += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return bare;
}

// A save file holds our table and the index SQLite makes for its key, nothing more: anything else
// (a trigger that would run on our writes, a view, an index, a constraint or another table) was
// put there by someone else, and the file is not trusted.
void check_schema_is_ours(sqlite3* db, Shape& shape) {
    static const std::string OURS = bare_sql("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER)");
    shape.rc = run_sql(db, "SELECT type, name, sql FROM sqlite_master ORDER BY rowid", [&](sqlite3_stmt* s) {
        if (shape.problem) return;
        const std::string type = column_text(s, 0);
        const std::string name = column_text(s, 1);
        const std::string sql = column_text(s, 2);
        if (type == "table" && iequals(name, "prefs")) {
            if (bare_sql(sql) != OURS) shape.problem = "its prefs table is declared as " + shown(sql);
        } else if (!(type == "index" && iequals(name, "sqlite_autoindex_prefs_1") && sql.empty())) {
            shape.problem =
                "its schema holds the " + type + " " + shown(name) + ", which the game never makes";
        }
    });
}

Shape check_shape(sqlite3* db) {
    Shape shape;
    std::string kind;
    shape.rc = run_sql(db, "SELECT type FROM sqlite_master WHERE lower(name) = 'prefs'",
                       [&](sqlite3_stmt* s) { kind = column_text(s, 0); });
    if (shape.rc != SQLITE_DONE) return shape;
    if (kind.empty()) {
        int objects = 0;
        shape.rc = run_sql(db, "SELECT count(*) FROM sqlite_master",
                           [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); });
        if (objects > 0) shape.problem = "it holds other tables but no prefs table";
        shape.missing = objects == 0;
        return shape;
    }
    if (kind != "table") {
        shape.problem = "its prefs is a " + kind + ", not a table";
        return shape;
    }

    struct Column {
        std::string name, type;
        int pk = 0;
    };
    std::vector<Column> columns;
    shape.rc = run_sql(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
        columns.push_back({column_text(s, 1), column_text(s, 2), sqlite3_column_int(s, 5)});
    });
    if (shape.rc != SQLITE_DONE) return shape;
    const bool ours = columns.size() == 2 && iequals(columns[0].name, "key") &&
                      iequals(columns[0].type, "TEXT") && columns[0].pk == 1 &&
                      iequals(columns[1].name, "value") && iequals(columns[1].type, "INTEGER") &&
                      columns[1].pk == 0;
    if (!ours) {
        std::string found;
        for (const Column& c : columns) {
            if (!found.empty()) found += ", ";
            found += c.name + (c.type.empty() ? "" : " " + c.type) + (c.pk ? " PRIMARY KEY" : "");
        }
        shape.problem = "its prefs table has the columns (" + found +
                        ") instead of (key TEXT PRIMARY KEY, value INTEGER)";
        return shape;
    }
    check_schema_is_ours(db, shape);
    return shape;
}

// Opens `path` and decides whether it is a save file we can use. Reads only until it says yes:
// a file judged damaged is closed without a checkpoint, so its bytes and its log's stay as found
// (only the -shm index, which SQLite rebuilds from the log anyway, may be rewritten).
Attempt open_file(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec && status.type() != fs::file_type::not_found) return unavailable(ec.message());
    const bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status)) return damaged("it is not a regular file");

    // SQLite takes a zero-byte database for a new one and deletes a log found beside it, which
    // would lose whatever that log holds; such a pair goes aside whole instead.
    const std::uintmax_t size = exists ? size_or_zero(path) : 0;
    if (size == 0 && size_or_zero(with_suffix(path, "-wal")) > 0) {
        return damaged(exists ? "the file is empty but its write-ahead log is not"
                              : "its write-ahead log is there without the file");
    }
    if (exists && size == 0) log::warn("save file {} is empty: starting a fresh store in it", path.string());
    // Caught before SQLite sees it: opening would already rewrite the shared-memory index of any
    // log lying beside the file.
    if (size > 0 && !has_sqlite_header(path)) return damaged("it is not a SQLite database");

    // SQLite would make the file as the umask says, and its log and index after it; made here
    // first, all three are the player's alone.
    if (!exists) {
        const int fd = files::open_private_file(path, O_RDWR | O_EXCL);
        if (fd >= 0) ::close(fd);
    }

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) return failed(rc, db.get(), exists);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), BUSY_TIMEOUT_MS);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    distrust_schema(db.get());

    std::string verdict;
    rc = run_sql(db.get(), "PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        if (verdict.empty()) verdict = column_text(s, 0);
    });
    if (rc != SQLITE_DONE) return failed(rc, db.get(), exists);
    if (verdict != "ok") {
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // one log line
        return damaged("integrity check: " + verdict);
    }

    Shape shape = check_shape(db.get());
    if (shape.rc != SQLITE_DONE) return failed(shape.rc, db.get(), exists);
    if (shape.problem) return damaged(std::move(*shape.problem));

    // From here on the file is ours: let closing checkpoint it again.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    std::string mode;
    rc = run_sql(db.get(), "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = column_text(s, 0); });
    if (rc != SQLITE_DONE) return failed(rc, db.get(), false);
    if (!iequals(mode, "wal")) {
        log::warn(
            "save file {} could not switch to write-ahead logging (it is in {} mode): writes will be slower",
            path.string(), mode);
    }
    rc = run_sql(db.get(), "PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_DONE) return failed(rc, db.get(), false);
    if (shape.missing) {
        rc = run_sql(db.get(), CREATE_TABLE);
        if (rc != SQLITE_DONE) return failed(rc, db.get(), false);
    }
    return {Verdict::Usable, {}, std::move(db)};
}

// The first `<path>.damaged-N` whose name and side-file names are all free.
std::optional<fs::path> free_damaged_name(const fs::path& path) {
    for (int n = 1; n <= MAX_DAMAGED_COPIES; ++n) {
        const fs::path candidate = with_suffix(path, ".damaged-" + std::to_string(n));
        const bool taken = path_taken(candidate) ||
                           std::any_of(SIDE_FILES.begin(), SIDE_FILES.end(),
                                       [&](auto side) { return path_taken(with_suffix(candidate, side)); });
        if (!taken) return candidate;
    }
    return std::nullopt;
}

// Renames the file and its side files to `target` (+ the same suffixes). All or nothing: on a
// failure the ones already moved go back. The file goes first, so that an interruption never
// leaves it next to a log that is not its own.
bool move_aside(const fs::path& path, const fs::path& target, std::string& error) {
    std::vector<std::pair<fs::path, fs::path>> moves;
    if (path_taken(path)) moves.emplace_back(path, target);
    for (std::string_view side : SIDE_FILES) {
        if (path_taken(with_suffix(path, side)))
            moves.emplace_back(with_suffix(path, side), with_suffix(target, side));
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
        std::error_code ec;
        fs::rename(moves[i].first, moves[i].second, ec);
        if (ec) {
            error = "renaming " + moves[i].first.string() + ": " + ec.message();
            while (i-- > 0) fs::rename(moves[i].second, moves[i].first, ec);
            return false;
        }
    }
    return true;
}

void bind_key(sqlite3_stmt* statement, std::string_view key) {
    // An empty view may have no data pointer, and a null pointer would bind NULL instead of "".
    static constexpr char EMPTY[] = "";
    sqlite3_bind_text(statement, 1, key.empty() ? EMPTY : key.data(), static_cast<int>(key.size()),
                      SQLITE_STATIC);
}

// Makes the folder's entry for a new save file durable too; the file's own sync does not.
void sync_folder(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string_view type_name(int type) {
    switch (type) {
        case SQLITE_FLOAT:
            return "real";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "blob";
        case SQLITE_NULL:
            return "null";
        default:
            return "integer";
    }
}

Store* g_current = nullptr;

}  // namespace

// ---- Opening --------------------------------------------------------------------------------

std::unique_ptr<Store> Store::open(const std::filesystem::path& path) {
    if (path == IN_MEMORY) return open_in_memory();

    std::error_code ec;
    if (path.has_parent_path()) ec = files::create_private_folders(path.parent_path());
    if (ec) {
        log::error("could not create the save folder {} ({}): keeping this run's progress in memory only",
                   path.parent_path().string(), ec.message());
        return open_in_memory();
    }

    Attempt first = open_file(path);
    if (first.verdict == Verdict::Usable) return adopt(first.db.release(), path);
    if (first.verdict == Verdict::Unavailable) {
        log::error(
            "could not open save file {} ({}): keeping this run's progress in memory only and leaving the file as it is",
            path.string(), first.reason);
        return open_in_memory();
    }

    const std::optional<fs::path> aside = free_damaged_name(path);
    std::string move_error = "no free name for a damaged copy";
    if (!aside || !move_aside(path, *aside, move_error)) {
        log::error(
            "save file {} is damaged ({}) and could not be moved aside ({}): leaving it untouched and keeping this run's progress in memory only",
            path.string(), first.reason, move_error);
        return open_in_memory();
    }

    Attempt fresh = open_file(path);
    if (fresh.verdict != Verdict::Usable) {
        log::error(
            "save file {} is damaged ({}): moved it to {}, but a fresh store could not be started there ({}): keeping this run's progress in memory only",
            path.string(), first.reason, aside->string(), fresh.reason);
        auto store = open_in_memory();
        store->damaged_copy_ = aside;
        return store;
    }
    log::error("save file {} is damaged ({}): moved it to {} and started a fresh store", path.string(),
               first.reason, aside->string());
    auto store = adopt(fresh.db.release(), path);
    store->damaged_copy_ = aside;
    return store;
}

std::unique_ptr<Store> Store::open_in_memory() {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(std::string(IN_MEMORY).c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK || run_sql(db, CREATE_TABLE) != SQLITE_DONE) {
        log::error("could not start an in-memory store ({}): prefs will read as their defaults",
                   db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        db = nullptr;
    }
    return adopt(db, fs::path(IN_MEMORY));
}

// ---- The store's statements -----------------------------------------------------------------

std::unique_ptr<Store> Store::adopt(sqlite3* db, std::filesystem::path path) {
    std::unique_ptr<Store> store(new Store());
    store->persistent_ = path != IN_MEMORY;
    store->path_ = std::move(path);
    store->db_ = db;
    if (!db) return store;

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&store->get_, "SELECT value FROM prefs WHERE key = ?1"},
        {&store->set_,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&store->has_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&store->delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&store->delete_all_, "DELETE FROM prefs"},
        {&store->entries_, "SELECT key, value FROM prefs ORDER BY key"},
        {&store->checkpoint_, "PRAGMA wal_checkpoint(FULL)"},
    };
    for (const auto& [slot, sql] : statements) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) != SQLITE_OK) {
            log::error("save store {} could not prepare \"{}\" ({}): that operation will fail",
                       store->path_.string(), sql, sqlite3_errmsg(db));
            sqlite3_finalize(*slot);
            *slot = nullptr;
        }
    }
    return store;
}

Store::~Store() {
    if (g_current == this) g_current = nullptr;
    for (sqlite3_stmt* statement : {get_, set_, has_, delete_, delete_all_, entries_, checkpoint_}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
}

// ---- Reads and writes -----------------------------------------------------------------------

int Store::read_value(sqlite3_stmt* statement, int column, std::string_view key, int default_value) const {
    const int type = sqlite3_column_type(statement, column);
    const bool first_report = reported_bad_values_.find(key) == reported_bad_values_.end();
    if (type == SQLITE_INTEGER) {
        const std::int64_t raw = sqlite3_column_int64(statement, column);
        const std::int64_t clamped =
            std::clamp<std::int64_t>(raw, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (clamped != raw && first_report) {
            reported_bad_values_.emplace(key);
            log::error("\"{}\" in save file {} holds {}, outside the 32-bit range: reading it as {}", key,
                       path_.string(), raw, clamped);
        }
        return static_cast<int>(clamped);
    }
    if (first_report) {
        reported_bad_values_.emplace(key);
        log::error("\"{}\" in save file {} holds a {} value, not an integer: reading it as {}", key,
                   path_.string(), type_name(type), default_value);
    }
    return default_value;
}

int Store::get_int(std::string_view key, int default_value) const {
    if (!get_) return default_value;
    const ResetOnExit reset(get_);
    bind_key(get_, key);
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) return read_value(get_, 0, key, default_value);
    if (rc != SQLITE_DONE) {
        log::error("could not read \"{}\" from save file {} ({}): using the default {}", key, path_.string(),
                   sqlite3_errmsg(db_), default_value);
    }
    return default_value;
}

bool Store::has_key(std::string_view key) const {
    if (!has_) return false;
    const ResetOnExit reset(has_);
    bind_key(has_, key);
    const int rc = sqlite3_step(has_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        log::error("could not look up \"{}\" in save file {} ({}): taking it as absent", key, path_.string(),
                   sqlite3_errmsg(db_));
    }
    return rc == SQLITE_ROW;
}

bool Store::set_int(std::string_view key, int value) {
    if (!set_) {
        log::error("could not save \"{}\" = {}: save file {} is not open, the value is not stored", key,
                   value, path_.string());
        return false;
    }
    const ResetOnExit reset(set_);
    bind_key(set_, key);
    sqlite3_bind_int(set_, 2, value);
    if (sqlite3_step(set_) != SQLITE_DONE) {
        log::error("could not save \"{}\" = {} in save file {} ({}): the value is not stored", key, value,
                   path_.string(), sqlite3_errmsg(db_));
        return false;
    }
    if (!reported_bad_values_.empty()) {
        if (auto it = reported_bad_values_.find(key); it != reported_bad_values_.end())
            reported_bad_values_.erase(it);
    }
    return true;
}

bool Store::delete_key(std::string_view key) {
    if (!delete_) {
        log::error("could not delete \"{}\": save file {} is not open", key, path_.string());
        return false;
    }
    const ResetOnExit reset(delete_);
    bind_key(delete_, key);
    if (sqlite3_step(delete_) != SQLITE_DONE) {
        log::error("could not delete \"{}\" from save file {} ({}): it keeps its value", key, path_.string(),
                   sqlite3_errmsg(db_));
        return false;
    }
    if (auto it = reported_bad_values_.find(key); it != reported_bad_values_.end())
        reported_bad_values_.erase(it);
    return true;
}

bool Store::delete_all() {
    if (!delete_all_) {
        log::error("could not delete all prefs: save file {} is not open", path_.string());
        return false;
    }
    const ResetOnExit reset(delete_all_);
    if (sqlite3_step(delete_all_) != SQLITE_DONE) {
        log::error("could not delete all prefs from save file {} ({}): they keep their values",
                   path_.string(), sqlite3_errmsg(db_));
        return false;
    }
    reported_bad_values_.clear();
    return true;
}

bool Store::flush() {
    if (!is_persistent()) return db_ != nullptr;  // nothing to put on disk
    // A checkpoint cannot copy what is not committed yet: it runs after the transaction's commit.
    if (in_transaction()) {
        flush_after_commit_ = true;
        return true;
    }
    if (!checkpoint_) {
        log::error("could not flush save file {} to disk: it is not open", path_.string());
        return false;
    }
    // With synchronous=NORMAL a checkpoint already syncs the log before copying it and the
    // database file after; FULL waits for readers so that every committed value is copied.
    const ResetOnExit reset(checkpoint_);
    const int rc = sqlite3_step(checkpoint_);
    if (rc != SQLITE_ROW) {
        log::error("could not flush save file {} to disk ({}): recent values may not survive a power cut",
                   path_.string(), sqlite3_errmsg(db_));
        return false;
    }
    if (sqlite3_column_int(checkpoint_, 0) != 0) {
        log::error(
            "could not flush save file {} to disk (it is busy): recent values may not survive a power cut",
            path_.string());
        return false;
    }
    sync_folder(path_);
    return true;
}

std::vector<Store::Entry> Store::entries() const {
    std::vector<Entry> result;
    if (!entries_) return result;
    const ResetOnExit reset(entries_);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(entries_)) == SQLITE_ROW) {
        std::string key = column_text(entries_, 0);
        const int value = read_value(entries_, 1, key, 0);
        result.push_back({std::move(key), value});
    }
    if (rc != SQLITE_DONE) {
        log::error("could not list save file {} ({}): the list stops after {} entries", path_.string(),
                   sqlite3_errmsg(db_), result.size());
    }
    return result;
}

// ---- Transactions ---------------------------------------------------------------------------

Store::Transaction::Transaction(Store& store) : store_(&store) {
    if (store.transaction_depth_++ > 0) return;
    store.began_ = false;
    store.flush_after_commit_ = false;
    if (!store.db_) return;  // nothing would be stored anyway; set_int says so
    char* message = nullptr;
    if (sqlite3_exec(store.db_, "BEGIN IMMEDIATE", nullptr, nullptr, &message) == SQLITE_OK) {
        store.began_ = true;
    } else {
        log::error("could not begin a transaction in save file {} ({}): its writes commit one by one",
                   store.path_.string(), message ? message : sqlite3_errmsg(store.db_));
    }
    sqlite3_free(message);
}

bool Store::Transaction::commit() {
    Store* store = std::exchange(store_, nullptr);
    if (!store || --store->transaction_depth_ > 0) return true;
    bool ok = true;
    if (store->began_) {
        store->began_ = false;
        char* message = nullptr;
        if (sqlite3_exec(store->db_, "COMMIT", nullptr, nullptr, &message) != SQLITE_OK) {
            log::error("could not commit a transaction in save file {} ({}): its values are not stored",
                       store->path_.string(), message ? message : sqlite3_errmsg(store->db_));
            sqlite3_free(message);
            // A commit that failed may leave the transaction open; end it so later writes commit.
            if (!sqlite3_get_autocommit(store->db_))
                sqlite3_exec(store->db_, "ROLLBACK", nullptr, nullptr, nullptr);
            ok = false;
        }
    }
    if (std::exchange(store->flush_after_commit_, false)) ok = store->flush() && ok;
    return ok;
}

// ---- The current store ----------------------------------------------------------------------

Store& Store::current() {
    if (g_current) return *g_current;
    static const std::unique_ptr<Store> fallback = [] {
        log::error("no save store is open: keeping prefs in memory for this run");
        return open_in_memory();
    }();
    return *fallback;
}

void Store::set_current(Store* store) {
    g_current = store;
}

}  // namespace cv
