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
// Loading: a row with an unknown type, a NULL key, or a value that does not match its type is
// reported (key, type and what was expected) and skipped; the rest loads. A skipped row stays in
// the file untouched until the game sets or deletes that key, so a hand-edit mistake can be fixed.
// A file that is not a readable preference store is renamed to
// prefs.sqlite3.corrupt-YYYYmmdd-HHMMSS (never deleted), reported, and a fresh store starts with
// whatever rows could still be read from it.
//
// Types: a getter answers its fallback when the key is missing or holds another type (GetInt of a
// key stored as a string or a float answers the fallback, and GetString of an int does too; no
// conversion). A setter replaces both the type and the value.
//
// Durability: a set that returns true is on disk (the SQLite commit is synced, synchronous=FULL):
// a crash or power cut right after it loses nothing acknowledged. A set that cannot be written
// (disk full, I/O error) returns false and is reported; the previous value then stays, in memory
// and on disk. Deletes behave the same way, without the return value.
// A string set may ask for Sync::Relaxed instead, for frequent writes of little worth (the play
// time counted every few seconds): it is written to the file at once, so a crash of the game
// loses nothing, but the flush to the disk waits for the next synced write or the store's
// closing; a power cut or system crash before then may take it back (never the store's
// soundness, never an earlier synced write). It costs a write, not a wait for the disk.
//
// One process at a time is expected. A second one that opens the same folder does not corrupt it
// (SQLite locks, with a busy timeout), but neither sees the other's later changes.
// Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rh {

class PrefStore {
public:
    using Report = std::function<void(const std::string&)>;  // one line per problem, no newline

    // Opens (creating if needed) DIR/prefs.sqlite3. Problems with the file are handled as the
    // format note above says and reported through `report` (stderr when it is empty). Throws
    // std::runtime_error naming the folder if the folder cannot be created or written, or the file
    // is locked by another process past the busy timeout.
    static std::unique_ptr<PrefStore> OpenFolder(const std::filesystem::path& dir, Report report);
    // A store that lives only as long as the object (tests, the simulator).
    static std::unique_ptr<PrefStore> InMemory(Report report = {});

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
    void DeleteAll();

    std::vector<std::string> Keys() const;  // sorted by byte value, for tools and tests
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
    bool Write(std::string_view key, const Value& value, Sync sync = Sync::Synced);
    void UseSync(Sync sync);             // switches the connection's synchronous mode when it differs
    void Complain(const std::string& line) const;

    std::filesystem::path file_;
    Report report_;
    std::map<std::string, Value, std::less<>> cache_;  // every readable row; reads come from here
    sqlite3* db_ = nullptr;                            // null for an in-memory store
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    Sync sync_ = Sync::Synced;                         // the connection's mode now
};

}  // namespace rh
