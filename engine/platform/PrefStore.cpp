#include "engine/platform/PrefStore.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/platform/Clock.h"

namespace rh {
namespace {

constexpr const char* kFileName = "prefs.sqlite3";
constexpr int kBusyTimeoutMs = 2000;
// While another program holds the write lock, a write waits this long only: each failed save
// would otherwise freeze the game for the whole busy timeout.
constexpr int kBusyRetryMs = 100;
// Below this much free space an I/O error is taken to mean a full disk (SQLite reports a full
// disk as an I/O error when it grows its shared-memory or log file).
constexpr uint64_t kLowSpaceBytes = 1u << 20;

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
        case SQLITE_ERROR:
        case SQLITE_FORMAT:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

uint64_t FreeBytes(const std::filesystem::path& dir) {
    struct statvfs fs {};
    if (::statvfs(dir.c_str(), &fs) != 0) return UINT64_MAX;
    return static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
}

// What went wrong, in a player's words first, then SQLite's own words for whoever digs deeper.
std::string Reason(sqlite3* db, int rc, int osError, const std::filesystem::path& dir) {
    const int primary = rc & 0xff;
    std::string detail = fmt::format("{}, SQLite code {}", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc);
    if (osError != 0) detail += fmt::format(", {}", std::strerror(osError));
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        return fmt::format("another program is using the save file (is the game running twice?) ({})", detail);
    }
    if (primary == SQLITE_FULL || osError == ENOSPC || osError == EDQUOT ||
        (primary == SQLITE_IOERR && FreeBytes(dir) < kLowSpaceBytes)) {
        return fmt::format("no space left on the disk that holds {} ({})", dir.string(), detail);
    }
    if (primary == SQLITE_READONLY || osError == EROFS || osError == EACCES || osError == EPERM) {
        return fmt::format("the save file cannot be written: the file, its folder or the disk is read-only ({})", detail);
    }
    return detail;
}

[[noreturn]] void Fail(sqlite3* db, int rc, int osError, const std::filesystem::path& file, std::string_view what) {
    const std::string message = fmt::format("{}: {}: {}", file.string(), what, Reason(db, rc, osError, file.parent_path()));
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

std::string_view ColumnBytes(sqlite3_stmt* row, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, column));
    return bytes ? std::string_view(bytes, static_cast<size_t>(sqlite3_column_bytes(row, column))) : std::string_view();
}

std::string_view ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(row, column)))
                : std::string_view();
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past
// U+10FFFF. NUL bytes are allowed (the store keeps texts with NULs).
bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        uint32_t cp = 0;
        if (c < 0x80) { ++i; continue; }
        if (c >= 0xc2 && c <= 0xdf) { n = 1; cp = c & 0x1fu; }
        else if (c >= 0xe0 && c <= 0xef) { n = 2; cp = c & 0x0fu; }
        else if (c >= 0xf0 && c <= 0xf4) { n = 3; cp = c & 0x07u; }
        else return false;
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3fu);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += n + 1;
    }
    return true;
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

struct StepResult {
    bool ok = true;
    int rc = SQLITE_DONE;
    int osError = 0;
};

// Runs a write statement and resets it. The operating system's reason for an I/O failure is kept
// (this SQLite leaves sqlite3_system_errno() at 0 for write errors, so errno is read at once).
StepResult Step(sqlite3_stmt* stmt) {
    errno = 0;
    StepResult r;
    r.rc = sqlite3_step(stmt);
    r.osError = errno;
    r.ok = r.rc == SQLITE_DONE || r.rc == SQLITE_ROW;
    if (r.ok) r.osError = 0;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return r;
}

// Inside a transaction: one statement, with the reason in `error` when it fails.
bool Run(sqlite3* db, sqlite3_stmt* stmt, const std::filesystem::path& dir, std::string& error) {
    const StepResult r = Step(stmt);
    if (!r.ok) error = Reason(db, r.rc, r.osError, dir);
    return r.ok;
}

// The columns of the game's table: key (its primary key), type and value; "" when it has them.
std::string ShapeProblem(sqlite3* db) {
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &info, nullptr) != SQLITE_OK) {
        return "its table 'prefs' cannot be read";
    }
    std::vector<std::string> columns;
    bool keyIsPrimary = false, otherPrimary = false;
    while (sqlite3_step(info) == SQLITE_ROW) {
        std::string name(ColumnText(info, 1));
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const bool pk = sqlite3_column_int(info, 5) != 0;
        if (name == "key") keyIsPrimary = pk;
        else if (pk) otherPrimary = true;
        columns.push_back(std::move(name));
    }
    sqlite3_finalize(info);
    std::vector<std::string> sorted = columns;
    std::sort(sorted.begin(), sorted.end());
    if (sorted == std::vector<std::string>{"key", "type", "value"} && keyIsPrimary && !otherPrimary) return {};
    return fmt::format("its table 'prefs' has another shape than the game's (columns {}; expected key, its primary "
                       "key, type and value)", fmt::join(columns, ", "));
}

}  // namespace

std::unique_ptr<PrefStore> PrefStore::InMemory(Report report) {
    std::unique_ptr<PrefStore> store(new PrefStore());
    store->report_ = std::move(report);
    return store;
}

std::unique_ptr<PrefStore> PrefStore::OverBacking(std::unique_ptr<Backing> backing, const std::vector<Row>& rows,
                                                  std::string where, Report report) {
    std::unique_ptr<PrefStore> store(new PrefStore());
    store->report_ = std::move(report);
    store->where_ = std::move(where);
    for (const Row& row : rows) {
        std::string problem;
        if (std::optional<Value> value = ReadRow(row, problem)) {
            store->cache_.insert_or_assign(row.key, std::move(*value));
            continue;
        }
        store->Complain(fmt::format("{}: key '{}' has {}; skipped, and kept as it is", store->where_, row.key, problem));
        store->unreadable_.insert_or_assign(row.key, std::move(problem));
        store->backingRows_.insert_or_assign(row.key, row);
    }
    store->backing_ = std::move(backing);
    return store;
}

std::optional<PrefStore::Value> PrefStore::ReadRow(const Row& row, std::string& problem) {
    const std::string& text = row.value;
    if (row.type == "string") return Value(text);
    if (row.type == "int") {
        int n = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return Value(n);
        problem = fmt::format("type int expects a whole number in -2147483648..2147483647, found '{}'", text);
        return std::nullopt;
    }
    if (row.type == "float") {
        // strtof rather than from_chars: not every standard library reads floating point with it.
        char* end = nullptr;
        errno = 0;
        const float f = std::strtof(text.c_str(), &end);
        const bool whole = !text.empty() && !std::isspace(static_cast<unsigned char>(text[0])) && end == text.c_str() + text.size();
        const bool overflow = std::isinf(f) && errno == ERANGE;   // "inf" itself is a float
        if (whole && !std::isnan(f) && !overflow) return Value(f);
        problem = fmt::format("type float expects a number within the range of a 32-bit float, found '{}'", text);
        return std::nullopt;
    }
    problem = fmt::format("unknown type '{}' (expected 'string', 'int' or 'float')", row.type);
    return std::nullopt;
}

PrefStore::Row PrefStore::ToRow(std::string_view key, const Value& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return {std::string(key), "string", *s};
    if (const auto* n = std::get_if<int>(&value)) return {std::string(key), "int", std::to_string(*n)};
    return {std::string(key), "float", fmt::format("{}", std::get<float>(value))};   // shortest text that reads back exactly
}

std::vector<PrefStore::Row> PrefStore::Rows() const {
    std::vector<Row> rows;
    rows.reserve(cache_.size());
    for (const auto& [key, value] : cache_) rows.push_back(ToRow(key, value));
    return rows;
}

bool PrefStore::SetRow(const Row& row) {
    std::string problem;
    std::optional<Value> value = ReadRow(row, problem);
    if (!value) {
        Complain(fmt::format("preference '{}' not set: it has {}", row.key, problem));
        return false;
    }
    return Write(row.key, &*value);
}

std::unique_ptr<PrefStore> PrefStore::OpenFolder(const std::filesystem::path& dir, Report report) {
    namespace fs = std::filesystem;
    std::unique_ptr<PrefStore> store(new PrefStore());
    store->report_ = std::move(report);

    // 1. The folder must exist and take new files (SQLite keeps its log files beside the store).
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        throw std::runtime_error(fmt::format("preference folder {} cannot be created: {}", dir.string(),
                                             ec ? ec.message() : "a file of that name is in the way"));
    }
    const fs::path probe = dir / fmt::format(".prefs-write-probe-{}", ::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        throw std::runtime_error(fmt::format("preference folder {} cannot be written: {}", dir.string(),
                                             err == ENOSPC ? "no space left on its disk" : std::strerror(err)));
    }
    ::close(fd);
    ::unlink(probe.c_str());
    store->file_ = dir / kFileName;
    if (fs::is_directory(store->file_, ec)) {
        throw std::runtime_error(fmt::format("{} is a folder, where the game keeps its save file: move that folder "
                                             "away (or choose another data folder) and start again",
                                             store->file_.string()));
    }

    // 2. Load what is there; a file that is not a readable store goes aside with what it still gave.
    std::map<std::string, Value, std::less<>> rescued;
    if (fs::exists(fs::symlink_status(store->file_, ec))) {
        try {
            store->Load();
        } catch (const BadFile& e) {
            rescued = std::move(store->cache_);
            store->cache_.clear();
            store->unreadable_.clear();   // rows of a file moved aside stay in it
            store->MoveAside(e.what());
        }
    }

    // 3. Open for writing (creating the file if needed) and put the rescued entries back.
    store->OpenDatabase();
    size_t kept = 0;
    for (const auto& [key, value] : rescued) kept += store->Write(key, &value) ? 1 : 0;
    if (kept > 0) {
        store->Complain(fmt::format("{}: carried {} readable entries over from the old file",
                                    store->file_.string(), kept));
    }
    return store;
}

PrefStore::~PrefStore() { CloseDatabase(); }

void PrefStore::OpenDatabase() {
    errno = 0;
    const int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = fmt::format("{}: cannot open for writing: {}", file_.string(),
                                                Reason(db_, rc, errno, file_.parent_path()));
        CloseDatabase();
        throw std::runtime_error(message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        CloseDatabase();
        throw std::runtime_error(fmt::format("{}: the save file is read-only; make it writable", file_.string()));
    }

    auto fail = [&](int r, int osError, const char* what) {
        const std::string message = fmt::format("{}: {}: {}", file_.string(), what, Reason(db_, r, osError, file_.parent_path()));
        CloseDatabase();
        throw std::runtime_error(message);
    };
    auto exec = [&](const char* sql) {
        errno = 0;
        if (const int r = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); r != SQLITE_OK) fail(r, errno, sql);
    };
    // One synced write-ahead-log append per set: the cheapest mode that is durable at every commit.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");

    auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        const int r = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (r != SQLITE_OK) fail(r, 0, sql);
    };
    prepare("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
            &upsert_);
    prepare("DELETE FROM prefs WHERE key = ?1", &delete_);
    prepare("INSERT INTO prefs(key, type, value) SELECT ?2, type, value FROM prefs WHERE key = ?1", &copy_);
    prepare("SELECT a.type IS b.type AND a.value IS b.value AND typeof(a.value) = typeof(b.value) "
            "FROM prefs a, prefs b WHERE a.key = ?1 AND b.key = ?2",
            &same_);
    SyncFolder(file_.parent_path());
}

void PrefStore::Load() {
    // A read-only connection: one that can write would, on closing, fold the write-ahead log into a
    // possibly damaged file and delete it; this one leaves a bad file and its log exactly as found.
    sqlite3* db = nullptr;
    errno = 0;
    int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    struct Closer {
        sqlite3* db;
        ~Closer() { sqlite3_close(db); }
    } closer{db};
    struct Statement {
        sqlite3_stmt* stmt = nullptr;
        ~Statement() { sqlite3_finalize(stmt); }
    };
    if (rc != SQLITE_OK) Fail(db, rc, errno, file_, "cannot open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    const std::string file = file_.string();

    // 1. What "prefs" is. A valid database without it (an empty file, say) has no entries yet.
    std::string shape;   // what is wrong with its shape; empty for the game's table
    {
        Statement probe;
        errno = 0;
        rc = sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE", -1,
                                &probe.stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(probe.stmt);
        if (rc == SQLITE_DONE) return;
        if (rc != SQLITE_ROW) Fail(db, rc, errno, file_, "reading the schema");
        const std::string kind(ColumnText(probe.stmt, 0));
        shape = kind == "table" ? ShapeProblem(db)
                                : fmt::format("'prefs' is a {}, not the table the game keeps its values in", kind);
    }

    // 2. Every row it gives; a foreign shape still gives what it can, to be carried over.
    Statement rows;
    errno = 0;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &rows.stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) LoadRow(rows.stmt);
    }
    if (!shape.empty()) throw BadFile(fmt::format("{}: {}", file, shape));
    if (rc != SQLITE_DONE) Fail(db, rc, errno, file_, "reading the prefs table");

    // 3. A damaged page elsewhere (an index, the free list) does not show in the scan above.
    Statement check;
    errno = 0;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check.stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check.stmt);
    if (rc != SQLITE_ROW) Fail(db, rc, errno, file_, "checking the file");
    const std::string_view verdict = ColumnText(check.stmt, 0);
    if (verdict != "ok") throw BadFile(fmt::format("{}: damaged: {}", file, verdict));
}

void PrefStore::LoadRow(sqlite3_stmt* row) {
    const std::string file = file_.string();
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
        // Not reachable by any key the game asks for, so never replaced: it simply stays.
        Complain(fmt::format("{}: a row whose key is {} (type {}, value {}); skipped, and left in the file", file,
                             Describe(row, 0), Describe(row, 1), Describe(row, 2)));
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
        if (valueType == SQLITE_BLOB && IsUtf8(ColumnBytes(row, 2))) {
            // What the shell's readfile() writes: the text is all there, only its storage class differs.
            cache_.insert_or_assign(key, Value(std::string(ColumnBytes(row, 2))));
            Complain(fmt::format("{}: key '{}' holds its text as a BLOB; read as the text it holds", file, key));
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
    }
    std::string what = expected.empty()
        ? fmt::format("unknown type {} (expected 'string', 'int' or 'float')", Describe(row, 1))
        : fmt::format("type {} expects {}, found {}", type, expected, Describe(row, 2));
    Complain(fmt::format("{}: key '{}' has {}; skipped, and kept in the file as it is", file, key, what));
    unreadable_.insert_or_assign(key, std::move(what));
}

void PrefStore::MoveAside(const std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file_, ec))) {
        throw std::runtime_error(fmt::format("{} (and there is no file to move aside)", why));
    }
    const DateTime now = now_ ? now_() : SystemClock().Now();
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
    Complain(fmt::format("{}; kept it as {} (as a corrupt file is) and started a fresh preference store", why,
                         aside.string()));
}

void PrefStore::CloseDatabase() {
    for (sqlite3_stmt** stmt : {&upsert_, &delete_, &copy_, &same_}) {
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

bool PrefStore::IsUnreadable(std::string_view key) const { return unreadable_.find(key) != unreadable_.end(); }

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
    const Value v(std::string{value});
    return Write(key, &v, sync);
}

bool PrefStore::SetInt(std::string_view key, int value) {
    const Value v(value);
    return Write(key, &v);
}

bool PrefStore::SetFloat(std::string_view key, float value) {
    const Value v(value);
    return Write(key, &v);
}

void PrefStore::DeleteKey(std::string_view key) { Write(key, nullptr); }

std::string PrefStore::AsideKey(std::string_view key) const {
    return fmt::format("{}.unreadable.{}", key, FormatDateTime(now_ ? now_() : SystemClock().Now()));
}

bool PrefStore::Transaction(const std::function<bool(std::string& error)>& change, std::string& error) {
    StepResult r;
    auto exec = [&](const char* sql) {
        errno = 0;
        r.rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        r.osError = errno;
        return r.rc == SQLITE_OK;
    };
    if (!exec("BEGIN IMMEDIATE")) {
        error = Reason(db_, r.rc, r.osError, file_.parent_path());
        Wrote(false, r.rc);
        return false;
    }
    if (change(error) && exec("COMMIT")) {
        Wrote(true, SQLITE_OK);
        return true;
    }
    if (error.empty()) error = Reason(db_, r.rc, r.osError, file_.parent_path());
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Wrote(false, r.rc);
    return false;
}

std::optional<std::string> PrefStore::FreeAsideKey(std::string_view key, std::string_view asideKey) {
    for (int n = 1;; ++n) {
        std::string candidate = n == 1 ? std::string(asideKey) : fmt::format("{}.{}", asideKey, n);
        if (!HasKey(candidate) && !IsUnreadable(candidate)) return candidate;
        bool same = false;
        if (db_) {
            BindText(same_, 1, key);
            BindText(same_, 2, candidate);
            same = sqlite3_step(same_) == SQLITE_ROW && sqlite3_column_int(same_, 0) == 1;
            sqlite3_reset(same_);
            sqlite3_clear_bindings(same_);
        } else {
            const auto a = cache_.find(key), b = cache_.find(candidate);
            same = a != cache_.end() && b != cache_.end() && a->second == b->second;
        }
        if (same) return candidate;   // this very row was kept here already
    }
}

bool PrefStore::CopyRow(std::string_view from, std::string_view to, std::string& error) {
    if (HasKey(to) || IsUnreadable(to)) return true;   // FreeAsideKey found the same row there
    BindText(copy_, 1, from);
    BindText(copy_, 2, to);
    return Run(db_, copy_, file_.parent_path(), error);
}

std::optional<std::string> PrefStore::KeepAside(std::string_view key, std::string_view asideKey) {
    const auto readable = cache_.find(key);
    const auto unreadable = unreadable_.find(key);
    if (readable == cache_.end() && unreadable == unreadable_.end()) {
        Complain(fmt::format("preference '{}': nothing to keep aside", key));
        return std::nullopt;
    }
    std::optional<std::string> aside = FreeAsideKey(key, asideKey);
    if (db_) {
        UseSync(Sync::Synced);
        std::string error;
        if (!Transaction([&](std::string& e) { return CopyRow(key, *aside, e); }, error)) {
            Complain(fmt::format("{}: could not keep preference '{}' aside as '{}': {}", file_.string(), key, *aside, error));
            return std::nullopt;
        }
    } else if (backing_ && !HasKey(*aside) && !IsUnreadable(*aside)) {   // else the same row is there already
        Row copy = readable != cache_.end() ? ToRow(*aside, readable->second) : backingRows_.at(std::string(key));
        copy.key = *aside;
        const std::string why = backing_->Put(copy);
        Wrote(why.empty(), SQLITE_OK);
        if (!why.empty()) {
            Complain(fmt::format("{}: could not keep preference '{}' aside as '{}': {}", where_, key, *aside, why));
            return std::nullopt;
        }
        if (readable == cache_.end()) backingRows_.insert_or_assign(*aside, copy);
    }
    if (readable != cache_.end()) {
        cache_.insert_or_assign(*aside, readable->second);
    } else {
        unreadable_.insert_or_assign(*aside, unreadable->second);
        unreadable->second.clear();   // kept: a set of this key no longer copies it
    }
    return aside;
}

// In write-ahead-log mode a synced commit flushes the whole log, relaxed commits before it
// included; the connection stays in the mode of its last write.
void PrefStore::UseSync(Sync sync) {
    if (!db_ || sync == sync_) return;
    const char* sql = sync == Sync::Relaxed ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL";
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) sync_ = sync;
    else Complain(fmt::format("{}: {} failed: {}", file_.string(), sql, sqlite3_errmsg(db_)));
}

bool PrefStore::Write(std::string_view key, const Value* value, Sync sync) {
    if (const auto* f = value ? std::get_if<float>(value) : nullptr; f && std::isnan(*f)) {
        Complain(fmt::format("preference '{}': NaN cannot be stored; it keeps its previous value", key));
        return false;
    }
    const std::string observed = observer_ ? Render(value) : std::string();
    if (observer_) observer_(key, observed, false);
    // A row that could not be read is copied aside before it is replaced, in the same transaction.
    const auto unreadable = unreadable_.find(key);
    const bool keep = unreadable != unreadable_.end() && !unreadable->second.empty();
    std::string aside;
    if (db_) {
        UseSync(keep ? Sync::Synced : sync);   // a row kept aside is worth a synced write
        if (keep) aside = *FreeAsideKey(key, AsideKey(key));
        auto change = [&](std::string& error) {
            if (keep && !CopyRow(key, aside, error)) return false;
            sqlite3_stmt* stmt = value ? upsert_ : delete_;
            BindText(stmt, 1, key);
            if (const auto* s = value ? std::get_if<std::string>(value) : nullptr) {
                sqlite3_bind_text(stmt, 2, "string", -1, SQLITE_STATIC);
                BindText(stmt, 3, *s);
            } else if (const auto* n = value ? std::get_if<int>(value) : nullptr) {
                sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
                sqlite3_bind_int(stmt, 3, *n);
            } else if (value) {
                sqlite3_bind_text(stmt, 2, "float", -1, SQLITE_STATIC);
                sqlite3_bind_double(stmt, 3, static_cast<double>(std::get<float>(*value)));
            }
            return Run(db_, stmt, file_.parent_path(), error);
        };
        std::string error;
        if (!Transaction(change, error)) {
            Complain(value ? fmt::format("{}: could not save preference '{}': {}; it keeps its previous value",
                                         file_.string(), key, error)
                           : fmt::format("{}: could not delete preference '{}': {}; it keeps its value",
                                         file_.string(), key, error));
            return false;
        }
        if (keep) {
            Complain(fmt::format("{}: key '{}' had {}; that row is kept as '{}'", file_.string(), key,
                                 unreadable->second, aside));
            unreadable_.insert_or_assign(aside, unreadable->second);
        }
    } else if (backing_) {
        // The backing has no transactions: the copy goes first, so a failure keeps both rows.
        std::string why;
        Row kept;
        if (keep) {
            aside = *FreeAsideKey(key, AsideKey(key));
            kept = backingRows_.at(std::string(key));
            kept.key = aside;
            why = backing_->Put(kept);
        }
        if (why.empty()) why = value ? backing_->Put(ToRow(key, *value)) : backing_->Erase(key);
        Wrote(why.empty(), SQLITE_OK);
        if (!why.empty()) {
            Complain(value ? fmt::format("{}: could not save preference '{}': {}; it keeps its previous value", where_, key, why)
                           : fmt::format("{}: could not delete preference '{}': {}; it keeps its value", where_, key, why));
            return false;
        }
        if (keep) {
            Complain(fmt::format("{}: key '{}' had {}; that row is kept as '{}'", where_, key, unreadable->second, aside));
            unreadable_.insert_or_assign(aside, unreadable->second);
            backingRows_.insert_or_assign(aside, kept);
        }
        backingRows_.erase(std::string(key));
    }
    if (unreadable != unreadable_.end()) unreadable_.erase(unreadable);
    if (value) {
        cache_.insert_or_assign(std::string(key), *value);
    } else if (const auto it = cache_.find(key); it != cache_.end()) {
        cache_.erase(it);
    }
    if (observer_) observer_(key, observed, true);
    return true;
}

std::string PrefStore::Render(const Value* value) {
    if (!value) return "-";
    if (const auto* s = std::get_if<std::string>(value)) return "s:" + *s;
    if (const auto* n = std::get_if<int>(value)) return fmt::format("i:{}", *n);
    return fmt::format("f:{}", std::get<float>(*value));
}

std::optional<std::string> PrefStore::Rendering(std::string_view key) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return Render(&it->second);
}

void PrefStore::DeleteAll(const std::function<bool(std::string_view key)>& keep) {
    std::vector<std::string> doomed;
    for (const auto& entry : cache_)
        if (!keep || !keep(entry.first)) doomed.push_back(entry.first);
    if (observer_)
        for (const std::string& key : doomed) observer_(key, "-", false);
    if (db_) {
        UseSync(Sync::Synced);
        auto change = [&](std::string& error) {
            for (const std::string& key : doomed) {
                BindText(delete_, 1, key);
                if (!Run(db_, delete_, file_.parent_path(), error)) return false;
            }
            return true;
        };
        std::string error;
        if (!Transaction(change, error)) {
            Complain(fmt::format("{}: could not delete the preferences: {}; they keep their values",
                                 file_.string(), error));
            return;
        }
    } else if (backing_) {
        // One key at a time: a failure keeps that key and the ones after it.
        for (size_t i = 0; i < doomed.size(); ++i) {
            const std::string why = backing_->Erase(doomed[i]);
            Wrote(why.empty(), SQLITE_OK);
            if (!why.empty()) {
                Complain(fmt::format("{}: could not delete the preferences from '{}' on: {}; they keep their values", where_,
                                     doomed[i], why));
                doomed.resize(i);
                break;
            }
        }
    }
    for (const std::string& key : doomed) cache_.erase(cache_.find(key));
    if (observer_)
        for (const std::string& key : doomed) observer_(key, "-", true);
}

void PrefStore::Wrote(bool ok, int rc) {
    if (ok) {
        if (health_.failing && db_) sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        health_.failing = false;
        return;
    }
    ++health_.failed;
    health_.failing = true;
    const int primary = rc & 0xff;
    if (db_ && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)) sqlite3_busy_timeout(db_, kBusyRetryMs);
}

std::vector<std::string> PrefStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(cache_.size());
    for (const auto& entry : cache_) keys.push_back(entry.first);
    return keys;  // std::map keeps them sorted
}

}  // namespace rh
