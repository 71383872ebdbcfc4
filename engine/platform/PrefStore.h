#pragma once

// The backing store of the game's key-value preferences: each key holds one typed value (a text,
// a 32-bit integer or a 32-bit float), kept in memory for reads and written through to disk at once.
//
// On-disk format: one SQLite 3 file DIR/prefs.sqlite3 that the `sqlite3` shell reads and edits:
//
//     CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);
//
//     type      value holds
//     'string'  TEXT (UTF-8)
//     'int'     INTEGER in -2147483648..2147483647
//     'float'   REAL, or an INTEGER, within the range of a 32-bit float
//
// e.g.  sqlite3 prefs.sqlite3 "UPDATE prefs SET value = 500 WHERE key = 'signNumString'"
// Quit the game before editing: it keeps what it loaded in memory and would not see the edit.
// The file runs in write-ahead-log mode, so prefs.sqlite3-wal and prefs.sqlite3-shm may sit beside
// it while the game runs; they belong to it (the shell reads all three together).
//
// Loading: a 'string' row whose value is a BLOB holding UTF-8 reads as the text it holds. Any
// other row that cannot be read as its type (an unknown type, a NULL or BLOB key, a value that does
// not match its type) is reported and left out of the answers, but never lost: it stays in the file
// as it is, no DeleteAll removes it, and before a set or delete of its key replaces it, the row is
// copied byte for byte to KEY.unreadable.<yyyy-MM-dd HH:mm:ss> (the same form the game uses for a
// record it cannot read). A hand-edit mistake can so always be fixed with the shell.
// A file that is not a readable preference store (not a database, damaged, or a prefs table or
// view of another shape) is renamed to prefs.sqlite3.corrupt-YYYYmmdd-HHMMSS (never deleted),
// reported, and a fresh store starts with whatever rows could still be read from it.
//
// Types: a getter answers its fallback when the key is missing or holds another type (GetInt of a
// key stored as a string or a float answers the fallback, and GetString of an int does too; no
// conversion). A setter replaces both the type and the value.
//
// Durability: a set that returns true is on disk (the SQLite commit is synced, synchronous=FULL):
// a crash or power cut right after it loses nothing acknowledged. A set that cannot be written
// (disk full, I/O error, the file locked by another program, a trigger that refuses it) returns
// false and is reported in a player's words; the previous value then stays, in memory and on disk.
// A string set may ask for Sync::Relaxed instead, for frequent writes of little worth (the play
// time counted every few seconds): it is written to the file at once, so a crash of the game
// loses nothing, but the flush to the disk waits for the next synced write or the store's
// closing; a power cut or system crash before then may take it back (never the store's
// soundness, never an earlier synced write). It costs a write, not a wait for the disk.
// Deletes behave the same way, without the return value. Health() tells whether writes are
// failing, so that the game can say that progress cannot be saved.
//
// A store over a Backing (the browser's storage, where no SQLite file can be kept durably) holds
// the same keys, types and values as rows of text and follows the same rules: its rows load with
// the same checks, and a change counts only once the backing has made it durable.
//
// One process at a time is expected. A second one that opens the same folder does not corrupt it
// (SQLite locks, with a busy timeout of 2 s), but neither sees the other's later changes. Once a
// write has found the file locked by another program, the next ones wait 0.1 s only until one goes
// through, so that the game stays responsive while it cannot save.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/Clock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rh {

class PrefStore {
public:
    using Report = std::function<void(const std::string&)>;  // one line per problem, no newline

    // Opens (creating if needed) DIR/prefs.sqlite3. Problems with the file are handled as the
    // format note above says and reported through `report` (stderr when it is empty). Throws
    // std::runtime_error saying in a player's words what is wrong (and naming the path) when the
    // folder cannot be created or written, a folder stands where the file should be, the disk is
    // full, or another program holds the file's lock past the busy timeout.
    static std::unique_ptr<PrefStore> OpenFolder(const std::filesystem::path& dir, Report report);
    // A store that lives only as long as the object (tests, the simulator).
    static std::unique_ptr<PrefStore> InMemory(Report report = {});

    // One entry as text: `type` is "string", "int" or "float" as in the file, `value` the text, or
    // the number in decimal (a float with the digits that read back as the same float).
    struct Row {
        std::string key, type, value;
        friend bool operator==(const Row&, const Row&) = default;
    };
    // Where a store without a file of its own writes every change before it counts. Each call
    // answers "" once the change is durable, or why it is not; the change is then refused and
    // reported as a failed disk write is.
    class Backing {
    public:
        virtual ~Backing() = default;
        virtual std::string Put(const Row& row) = 0;
        virtual std::string Erase(std::string_view key) = 0;
    };
    // A store over `backing`, starting from `rows` (what the backing holds). A row whose type or
    // value does not read is reported (with `where` naming the backing), skipped and kept as the
    // file keeps such rows: as it is, and aside before its key is set.
    static std::unique_ptr<PrefStore> OverBacking(std::unique_ptr<Backing> backing, const std::vector<Row>& rows,
                                                  std::string where, Report report = {});

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;

    // True once the value is durable. False (and reported) when it could not be written; also for
    // a NaN float, which SQLite cannot store (it would read back as NULL).
    enum class Sync : uint8_t { Synced, Relaxed };
    bool SetString(std::string_view key, std::string_view value, Sync sync = Sync::Synced);
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    // Deletes every readable entry except those `keep` answers true for, in one transaction.
    // Unreadable rows stay (see above).
    void DeleteAll(const std::function<bool(std::string_view key)>& keep = {});

    // True when the file holds a row for `key` that could not be read (so HasKey is false).
    bool IsUnreadable(std::string_view key) const;
    // Copies the row of `key` exactly as it is stored (readable or not) under `asideKey`, or under
    // asideKey + ".2", ".3", ... when asideKey holds something else already (a copy of the same row
    // is reused). Answers the key it went to; nullopt (and reported) when there is no such row or
    // the copy could not be written. A kept unreadable row is no longer copied when its key is set.
    std::optional<std::string> KeepAside(std::string_view key, std::string_view asideKey);
    // The key an unreadable row of `key` is kept under before it is replaced: KEY.unreadable.<now>.
    std::string AsideKey(std::string_view key) const;
    // Where "now" comes from for AsideKey and the name of a file moved aside (the machine's clock
    // unless the game installs its own).
    void SetClock(std::function<DateTime()> now) { now_ = std::move(now); }

    // Told of every write: with done = false before it is made, with done = true once it is
    // durable (never for one that failed). `value` is "s:<text>", "i:<integer>", "f:<float>" or "-"
    // for a delete. Crash tests use it to know what was acknowledged.
    using WriteObserver = std::function<void(std::string_view key, const std::string& value, bool done)>;
    void SetWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }
    // The value of a readable key rendered as the observer sees it; nullopt for a missing key.
    std::optional<std::string> Rendering(std::string_view key) const;

    struct WriteHealth {
        uint64_t failed = 0;     // writes (sets, deletes) that could not be made since the store opened
        bool failing = false;    // the last write failed
    };
    const WriteHealth& Health() const { return health_; }

    std::vector<std::string> Keys() const;  // sorted by byte value, for tools and tests
    std::vector<Row> Rows() const;          // every entry, sorted by key (copying a store)
    // Sets the entry a row describes; false (and reported) when the row does not read or the
    // value cannot be written.
    bool SetRow(const Row& row);
    // The file behind the store; empty for an in-memory one.
    const std::filesystem::path& FilePath() const { return file_; }

private:
    using Value = std::variant<std::string, int, float>;

    PrefStore() = default;
    void Load();                         // into cache_; throws BadFile for a file to move aside
    void LoadRow(sqlite3_stmt* row);
    void OpenDatabase();                 // the connection that writes
    void MoveAside(const std::string& why);
    void CloseDatabase();
    bool Write(std::string_view key, const Value* value, Sync sync = Sync::Synced);   // null value: delete the key
    void UseSync(Sync sync);             // switches the connection's synchronous mode when it differs
    // Runs `change` inside one transaction; false (rolled back, `error` set) if any step failed.
    bool Transaction(const std::function<bool(std::string& error)>& change, std::string& error);
    bool CopyRow(std::string_view from, std::string_view to, std::string& error);
    std::optional<std::string> FreeAsideKey(std::string_view key, std::string_view asideKey);
    void Complain(const std::string& line) const;
    static std::string Render(const Value* value);   // null: a delete
    void Wrote(bool ok, int rc);         // keeps health_ and the lock wait up to date
    // The row's value, or nullopt with `problem` saying what was expected.
    static std::optional<Value> ReadRow(const Row& row, std::string& problem);
    static Row ToRow(std::string_view key, const Value& value);

    std::filesystem::path file_;
    std::string where_;                                      // the backing, in reports
    std::unique_ptr<Backing> backing_;                       // set for a store over a backing
    std::map<std::string, Row, std::less<>> backingRows_;    // its unreadable rows as stored (to keep aside)
    Report report_;
    std::function<DateTime()> now_;
    WriteObserver observer_;
    std::map<std::string, Value, std::less<>> cache_;        // every readable row; reads come from here
    // Rows that could not be read: key -> what the row holds (for reports); "" once kept aside.
    std::map<std::string, std::string, std::less<>> unreadable_;
    WriteHealth health_;
    sqlite3* db_ = nullptr;                                  // null for an in-memory store
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* copy_ = nullptr;
    sqlite3_stmt* same_ = nullptr;
    Sync sync_ = Sync::Synced;                               // the connection's mode now
};

}  // namespace rh
