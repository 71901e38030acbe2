#pragma once
// The SQLite side of the progress store (internal to platform/store).
// One table of key -> value rows; the value's SQLite type tells int (INTEGER) from float (REAL).
// The file carries an application id and a format version so foreign and newer files are recognised.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng::store_detail {

using StoredValue = std::variant<int, float>;
using Row = std::pair<std::string, StoredValue>;
/// Changes to write, by key: a value or nullopt for a deletion.
using ChangeMap = std::map<std::string, std::optional<StoredValue>>;

class StoreFile {
public:
    StoreFile() = default;
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    /// Opens or creates the file at `path` and reads its rows into `rows`. A file that cannot be a
    /// progress file of this build (damaged, foreign, newer format) is moved aside with a log line
    /// and a fresh file takes its place. Returns false with `error` set when the file could not be
    /// opened or read (nothing is moved in that case); the store is then closed.
    ///
    /// A file that is not an SQLite database at all (or not a regular file) is never used nor
    /// moved: Open returns false with `refused` set. A database that opens but fails the schema
    /// check or a write probe counts as damaged.
    bool Open(const std::string& path, std::vector<Row>& rows, std::string& error, bool& refused);
    /// Applies `changes` (after deleting every row when `clearAll`) in one transaction, synced to
    /// disk before it returns. Returns false with `error` set when the disk refused; nothing of
    /// this call is then in the file.
    bool Write(bool clearAll, const ChangeMap& changes, std::string& error);
    /// Closes the connection; the next Open starts afresh.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

private:
    enum class Verdict { Ours, Fresh, Damaged, Foreign, Newer, Unreadable };
    struct Inspection {
        Verdict verdict;
        std::string detail;
    };

    bool OpenConnection(const std::string& path, std::string& error);
    Inspection Inspect();
    Inspection MakeReady(Verdict verdict, std::vector<Row>& rows);
    Inspection ReadRows(std::vector<Row>& rows);
    Inspection ProbeWrite();
    bool SetAside(const std::string& path, const Inspection& found, std::string& error);
    bool CreateSchema(std::string& error);
    bool SetJournal(std::string& error);
    bool Exec(const char* sql, std::string& error);
    bool Prepare(const char* sql, sqlite3_stmt** stmt, std::string& error);
    std::string LastError() const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    bool wal_ = false;  // the file is on the write-ahead log while open
};

/// Renames `path` (and its journal) to the first free "<path>.damaged-<n>", n from 1. Returns the new
/// name, or nullopt with `error` set when the rename failed (the file is then left where it was).
std::optional<std::string> MoveAside(const std::string& path, std::string& error);

/// What the start of the file at `path` is: nothing yet (absent or empty), an SQLite database,
/// one whose header forbids writing, or anything else. `detail` says what was found.
enum class FileKind { Fresh, Sqlite, SqliteUnwritable, NotSqlite, NotRegular, Unknown };
FileKind InspectFileStart(const std::string& path, std::string& detail);

}  // namespace eng::store_detail
