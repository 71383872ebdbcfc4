#include "engine/platform/PrefStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/platform/Clock.h"

namespace rh {
namespace {

constexpr const char* kFileName = "prefs.sqlite3";
constexpr int kBusyTimeoutMs = 2000;

// The file itself is the problem (not a database, damaged, unreadable, a foreign prefs table): it
// is moved aside and a fresh store starts.
struct BadFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Result codes that say "this file is not a usable preference store". Every other failure (locked
// by another process, out of memory, disk full, I/O error) says nothing about the file's content,
// so the store refuses to open instead of moving a possibly good file out of the way.
bool IsBadFileCode(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_ERROR:  // e.g. a prefs table without the expected columns
        case SQLITE_FORMAT:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

[[noreturn]] void Fail(sqlite3* db, int rc, const std::filesystem::path& file, std::string_view what) {
    const std::string message = fmt::format("{}: {}: {} (SQLite code {})", file.string(), what,
                                            db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
    if (IsBadFileCode(rc)) throw BadFile(message);
    throw std::runtime_error(message);
}

void SyncFolder(const std::filesystem::path& dir) {
    // Makes a created or renamed directory entry survive a power cut.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Binds a text; an empty view may carry a null pointer, which SQLite would store as NULL.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string_view ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(row, column)))
                : std::string_view();
}

// A short printable rendering of a hand-edited value for a report line.
std::string Describe(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_NULL: return "NULL";
        case SQLITE_INTEGER: return fmt::format("INTEGER {}", sqlite3_column_int64(row, column));
        case SQLITE_FLOAT: return fmt::format("REAL {}", sqlite3_column_double(row, column));
        case SQLITE_BLOB: return fmt::format("a BLOB of {} bytes", sqlite3_column_bytes(row, column));
        default: {
            std::string s(ColumnText(row, column));
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return fmt::format("TEXT '{}'", s);
        }
    }
}

// Runs a write statement; on failure `error` gets SQLite's message with the operating system's
// reason for an I/O failure ("disk I/O error (File too large)"). The statement is reset either way.
bool Step(sqlite3* db, sqlite3_stmt* stmt, std::string& error) {
    errno = 0;
    const int rc = sqlite3_step(stmt);
    const int osError = errno;  // this SQLite leaves sqlite3_system_errno() at 0 for write errors
    if (rc != SQLITE_DONE) {
        const int primary = rc & 0xff;
        error = sqlite3_errmsg(db);
        if ((primary == SQLITE_IOERR || primary == SQLITE_FULL) && osError != 0) {
            error += fmt::format(" ({})", std::strerror(osError));
        }
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE && !sqlite3_get_autocommit(db)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return rc == SQLITE_DONE;
}

}  // namespace

std::unique_ptr<PrefStore> PrefStore::InMemory(Report report) {
    std::unique_ptr<PrefStore> store(new PrefStore());
    store->report_ = std::move(report);
    return store;
}

std::unique_ptr<PrefStore> PrefStore::OpenFolder(const std::filesystem::path& dir, Report report) {
    std::unique_ptr<PrefStore> store(new PrefStore());
    store->report_ = std::move(report);

    // 1. The folder must exist and take new files (SQLite keeps its log files beside the store).
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        throw std::runtime_error(fmt::format("preference folder {} cannot be created: {}", dir.string(),
                                             ec ? ec.message() : "a file of that name is in the way"));
    }
    const std::filesystem::path probe = dir / fmt::format(".prefs-write-probe-{}", ::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw std::runtime_error(fmt::format("preference folder {} cannot be written: {}", dir.string(),
                                             std::strerror(errno)));
    }
    ::close(fd);
    ::unlink(probe.c_str());

    // 2. Load what is there; a file that is not a readable store goes aside with what it still gave.
    store->file_ = dir / kFileName;
    std::map<std::string, Value, std::less<>> rescued;
    if (std::filesystem::exists(std::filesystem::symlink_status(store->file_, ec))) {
        try {
            store->Load();
        } catch (const BadFile& e) {
            rescued = std::move(store->cache_);
            store->cache_.clear();
            store->MoveAside(e.what());
        }
    }

    // 3. Open for writing (creating the file if needed) and put the rescued entries back.
    store->OpenDatabase();
    size_t kept = 0;
    for (const auto& [key, value] : rescued) kept += store->Write(key, value) ? 1 : 0;
    if (kept > 0) {
        store->Complain(fmt::format("{}: carried {} readable entries over from the old file",
                                    store->file_.string(), kept));
    }
    return store;
}

PrefStore::~PrefStore() { CloseDatabase(); }

void PrefStore::OpenDatabase() {
    const int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = fmt::format("{}: cannot open for writing: {}", file_.string(),
                                                db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        CloseDatabase();
        throw std::runtime_error(message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        CloseDatabase();
        throw std::runtime_error(fmt::format("{}: the file is read-only; make it writable", file_.string()));
    }

    auto fail = [&](int r, const char* what) {
        throw std::runtime_error(fmt::format("{}: {}: {} (SQLite code {})", file_.string(), what,
                                             sqlite3_errmsg(db_), r));
    };
    auto exec = [&](const char* sql) {
        if (const int r = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); r != SQLITE_OK) fail(r, sql);
    };
    // One synced write-ahead-log append per set: the cheapest mode that is durable at every commit.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");

    auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        const int r = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (r != SQLITE_OK) fail(r, sql);
    };
    prepare("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
            &upsert_);
    prepare("DELETE FROM prefs WHERE key = ?1", &delete_);
    prepare("DELETE FROM prefs", &deleteAll_);
    SyncFolder(file_.parent_path());
}

void PrefStore::Load() {
    // A read-only connection: one that can write would, on closing, fold the write-ahead log into a
    // possibly damaged file and delete it; this one leaves a bad file and its log exactly as found.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    struct Closer {
        sqlite3* db;
        ~Closer() { sqlite3_close(db); }
    } closer{db};
    struct Statement {
        sqlite3_stmt* stmt = nullptr;
        ~Statement() { sqlite3_finalize(stmt); }
    };
    if (rc != SQLITE_OK) Fail(db, rc, file_, "cannot open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    const std::string file = file_.string();

    {
        // A valid database without the table (an empty file, say) simply has no entries yet.
        Statement probe;
        rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                                -1, &probe.stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(probe.stmt);
        if (rc != SQLITE_ROW) Fail(db, rc, file_, "reading the schema");
        if (sqlite3_column_int(probe.stmt, 0) == 0) return;
    }

    Statement rows;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &rows.stmt, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc, file_, "reading the prefs table");
    while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) LoadRow(rows.stmt);
    if (rc != SQLITE_DONE) Fail(db, rc, file_, "reading the prefs table");

    // A damaged page elsewhere (an index, the free list) does not show in the scan above.
    Statement check;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check.stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check.stmt);
    if (rc != SQLITE_ROW) Fail(db, rc, file_, "checking the file");
    const std::string_view verdict = ColumnText(check.stmt, 0);
    if (verdict != "ok") throw BadFile(fmt::format("{}: damaged: {}", file, verdict));
}

void PrefStore::LoadRow(sqlite3_stmt* row) {
    const std::string file = file_.string();
    if (sqlite3_column_type(row, 0) == SQLITE_NULL) {
        Complain(fmt::format("{}: a row without a key (type {}, value {}); skipped", file,
                             Describe(row, 1), Describe(row, 2)));
        return;
    }
    const std::string key(ColumnText(row, 0));
    const std::string_view type = ColumnText(row, 1);
    const int valueType = sqlite3_column_type(row, 2);
    std::string expected;
    if (type == "string") {
        if (valueType == SQLITE_TEXT) {
            cache_.insert_or_assign(key, Value(std::string(ColumnText(row, 2))));
            return;
        }
        expected = "TEXT";
    } else if (type == "int") {
        const sqlite3_int64 n = sqlite3_column_int64(row, 2);
        if (valueType == SQLITE_INTEGER && n >= std::numeric_limits<int>::min() &&
            n <= std::numeric_limits<int>::max()) {
            cache_.insert_or_assign(key, Value(static_cast<int>(n)));
            return;
        }
        expected = "an INTEGER in -2147483648..2147483647";
    } else if (type == "float") {
        const double d = sqlite3_column_double(row, 2);
        if ((valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER) &&
            (std::isinf(d) || std::fabs(d) <= std::numeric_limits<float>::max())) {
            cache_.insert_or_assign(key, Value(static_cast<float>(d)));
            return;
        }
        expected = "a REAL within the range of a 32-bit float";
    } else {
        Complain(fmt::format("{}: key '{}' has unknown type {} (expected 'string', 'int' or 'float'); "
                             "skipped", file, key, Describe(row, 1)));
        return;
    }
    Complain(fmt::format("{}: key '{}' of type {} expects {}, found {}; skipped", file, key, type,
                         expected, Describe(row, 2)));
}

void PrefStore::MoveAside(const std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file_, ec))) {
        throw std::runtime_error(fmt::format("{} (and there is no file to move aside)", why));
    }
    const DateTime now = SystemClock().Now();
    const std::string stem = fmt::format("{}.corrupt-{:04}{:02}{:02}-{:02}{:02}{:02}", file_.string(),
                                         now.year, now.month, now.day, now.hour, now.minute, now.second);
    fs::path aside = stem;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = fmt::format("{}-{}", stem, n);

    fs::rename(file_, aside, ec);
    if (ec) {
        throw std::runtime_error(fmt::format("{}; moving it to {} failed too: {}", why, aside.string(),
                                             ec.message()));
    }
    // Its log files go with it: a stale log next to a fresh store would be replayed into it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path from = file_.string() + suffix;
        if (fs::exists(fs::symlink_status(from, ec))) fs::rename(from, aside.string() + suffix, ec);
    }
    SyncFolder(file_.parent_path());
    Complain(fmt::format("{}; moved it to {} and started a fresh preference store", why, aside.string()));
}

void PrefStore::CloseDatabase() {
    for (sqlite3_stmt** stmt : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void PrefStore::Complain(const std::string& line) const {
    if (report_) {
        report_(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

bool PrefStore::HasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = cache_.find(key);
    const auto* s = it == cache_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return s ? *s : std::string(fallback);
}

int PrefStore::GetInt(std::string_view key, int fallback) const {
    const auto it = cache_.find(key);
    const auto* n = it == cache_.end() ? nullptr : std::get_if<int>(&it->second);
    return n ? *n : fallback;
}

float PrefStore::GetFloat(std::string_view key, float fallback) const {
    const auto it = cache_.find(key);
    const auto* f = it == cache_.end() ? nullptr : std::get_if<float>(&it->second);
    return f ? *f : fallback;
}

bool PrefStore::SetString(std::string_view key, std::string_view value, Sync sync) {
    return Write(key, Value(std::string(value)), sync);
}

bool PrefStore::SetInt(std::string_view key, int value) { return Write(key, Value(value)); }

bool PrefStore::SetFloat(std::string_view key, float value) { return Write(key, Value(value)); }

// In write-ahead-log mode a synced commit flushes the whole log, relaxed commits before it
// included; the connection stays in the mode of its last write.
void PrefStore::UseSync(Sync sync) {
    if (!db_ || sync == sync_) return;
    const char* sql = sync == Sync::Relaxed ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL";
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) sync_ = sync;
    else Complain(fmt::format("{}: {} failed: {}", file_.string(), sql, sqlite3_errmsg(db_)));
}

bool PrefStore::Write(std::string_view key, const Value& value, Sync sync) {
    if (const auto* f = std::get_if<float>(&value); f && std::isnan(*f)) {
        Complain(fmt::format("preference '{}': NaN cannot be stored; it keeps its previous value", key));
        return false;
    }
    if (db_) {
        UseSync(sync);
        BindText(upsert_, 1, key);
        if (const auto* s = std::get_if<std::string>(&value)) {
            sqlite3_bind_text(upsert_, 2, "string", -1, SQLITE_STATIC);
            BindText(upsert_, 3, *s);
        } else if (const auto* n = std::get_if<int>(&value)) {
            sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 3, *n);
        } else {
            sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
            sqlite3_bind_double(upsert_, 3, static_cast<double>(std::get<float>(value)));
        }
        std::string error;
        if (!Step(db_, upsert_, error)) {
            Complain(fmt::format("{}: could not save preference '{}': {}; it keeps its previous value",
                                 file_.string(), key, error));
            return false;
        }
    }
    cache_.insert_or_assign(std::string(key), value);
    return true;
}

void PrefStore::DeleteKey(std::string_view key) {
    if (db_) {
        // Runs even for a key the cache lacks: a skipped hand-edited row goes too.
        UseSync(Sync::Synced);
        BindText(delete_, 1, key);
        std::string error;
        if (!Step(db_, delete_, error)) {
            Complain(fmt::format("{}: could not delete preference '{}': {}; it keeps its value",
                                 file_.string(), key, error));
            return;
        }
    }
    if (const auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
}

void PrefStore::DeleteAll() {
    if (db_) {
        UseSync(Sync::Synced);
        std::string error;
        if (!Step(db_, deleteAll_, error)) {
            Complain(fmt::format("{}: could not delete the preferences: {}; they keep their values",
                                 file_.string(), error));
            return;
        }
    }
    cache_.clear();
}

std::vector<std::string> PrefStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(cache_.size());
    for (const auto& entry : cache_) keys.push_back(entry.first);
    return keys;  // std::map keeps them sorted
}

}  // namespace rh
