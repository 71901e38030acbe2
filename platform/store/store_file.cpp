#include "platform/store/store_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/log.h"

namespace eng::store_detail {

namespace {

// "SANT": marks a file as this game's progress file.
constexpr int kApplicationId = 0x53414E54;
// Bump when the table layout changes; files with a higher number are refused.
constexpr int kFormatVersion = 1;
// How long a write waits for another process holding the file before giving up (ms).
constexpr int kBusyTimeoutMs = 250;

constexpr const char* kSidecarSuffixes[] = {"-journal", "-wal", "-shm"};

// The one table of a progress file, exactly as this build creates it.
constexpr const char* kCreateTable = "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
// The first 16 bytes of every SQLite database.
constexpr char kSqliteMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes

bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

StoreFile::~StoreFile() { Close(); }

void StoreFile::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = nullptr;
    erase_ = nullptr;
    // Back to the rollback journal while closed: the file then reads as before in a folder that has
    // become read-only, and no log or index files stay behind.
    if (db_ && wal_) sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    wal_ = false;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string StoreFile::LastError() const {
    std::string text = db_ ? sqlite3_errmsg(db_) : "out of memory";
    int sysErrno = db_ ? sqlite3_system_errno(db_) : 0;
    if (sysErrno != 0) text += std::string(" (") + std::strerror(sysErrno) + ")";
    return text;
}

bool StoreFile::Exec(const char* sql, std::string& error) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = LastError();
    return false;
}

bool StoreFile::Prepare(const char* sql, sqlite3_stmt** stmt, std::string& error) {
    if (sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr) == SQLITE_OK) return true;
    error = LastError();
    return false;
}

bool StoreFile::OpenConnection(const std::string& path, std::string& error) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = LastError();
        Close();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return true;
}

namespace {

// Runs a statement that yields one integer. Returns the SQLite result code.
int QueryInt(sqlite3* db, const char* sql, long long& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            out = sqlite3_column_int64(stmt, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

// PRAGMA quick_check: "ok" for a sound file, else its first few findings joined by "; ".
int QuickCheck(sqlite3* db, std::string& result) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(4)", -1, &stmt, nullptr);
    result.clear();
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (!result.empty()) result += "; ";
        result += text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(stmt);
    if (result.size() > 300) result = result.substr(0, 300) + "...";
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A failed test write that means the file itself is bad, not the disk or the folder.
bool IsSchemaOrDamageCode(int rc) {
    int primary = rc & 0xff;
    return IsDamageCode(rc) || primary == SQLITE_CONSTRAINT || primary == SQLITE_ERROR || primary == SQLITE_MISMATCH ||
           primary == SQLITE_SCHEMA || primary == SQLITE_FORMAT;
}

}  // namespace

StoreFile::Inspection StoreFile::Inspect() {
    long long appId = 0, version = 0, objects = 0, ourTable = 0;
    const std::string sameTable =
        std::string("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'progress' AND sql = '") +
        kCreateTable + "'";
    const std::pair<const char*, long long*> queries[] = {
        {"PRAGMA application_id", &appId},
        {"PRAGMA user_version", &version},
        {"SELECT count(*) FROM sqlite_master", &objects},
        {sameTable.c_str(), &ourTable},
    };
    for (const auto& [sql, out] : queries) {
        int rc = QueryInt(db_, sql, *out);
        if (rc != SQLITE_OK) return {IsDamageCode(rc) ? Verdict::Damaged : Verdict::Unreadable, LastError()};
    }
    if (appId == 0 && version == 0 && objects == 0) return {Verdict::Fresh, ""};
    if (appId != kApplicationId)
        return {Verdict::Foreign, "it holds " + std::to_string(objects) + " tables or indexes of another program"};
    if (version > kFormatVersion)
        return {Verdict::Newer, "format " + std::to_string(version) + ", this build reads format " +
                                    std::to_string(kFormatVersion)};
    if (version != kFormatVersion) return {Verdict::Damaged, "unknown format " + std::to_string(version)};
    if (objects == 0) return {Verdict::Damaged, "its progress table is missing"};
    // Any other column, constraint, view, trigger or index could make every later write fail.
    if (ourTable != 1 || objects != 1)
        return {Verdict::Damaged, "its tables are not the ones this game writes"};
    std::string check;
    int rc = QuickCheck(db_, check);
    if (rc != SQLITE_OK) return {IsDamageCode(rc) ? Verdict::Damaged : Verdict::Unreadable, LastError()};
    if (check != "ok") return {Verdict::Damaged, check};
    return {Verdict::Ours, ""};
}

StoreFile::Inspection StoreFile::ReadRows(std::vector<Row>& rows) {
    rows.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM progress", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string name(key ? key : "", size_t(sqlite3_column_bytes(stmt, 0)));
        int type = sqlite3_column_type(stmt, 1);
        long long i = type == SQLITE_INTEGER ? sqlite3_column_int64(stmt, 1) : 0;
        bool fitsInt = i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
        if (type == SQLITE_INTEGER && fitsInt)
            rows.emplace_back(std::move(name), int(i));
        else if (type == SQLITE_FLOAT)
            rows.emplace_back(std::move(name), float(sqlite3_column_double(stmt, 1)));
        else
            Log::Warn("store", "ignored key \"" + name + "\": its stored value is not a 32-bit int or float");
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_DONE) return {Verdict::Ours, ""};
    rows.clear();
    return {IsDamageCode(rc) ? Verdict::Damaged : Verdict::Unreadable, LastError()};
}

StoreFile::Inspection StoreFile::ProbeWrite() {
    // Writes and deletes a row the way Write does, then rolls it all back: a file that opens but can
    // never take a write is found now, not after a whole session of progress.
    std::string error;
    if (!Exec("SAVEPOINT probe", error)) return {Verdict::Ours, ""};
    int rc = SQLITE_OK;
    static const char kProbeKey[] = "\x01probe";
    for (sqlite3_stmt* stmt : {upsert_, erase_}) {
        sqlite3_bind_text(stmt, 1, kProbeKey, -1, SQLITE_STATIC);
        if (stmt == upsert_) sqlite3_bind_int(stmt, 2, 0);
        int step = sqlite3_step(stmt);
        if (step != SQLITE_DONE && rc == SQLITE_OK) {
            rc = sqlite3_extended_errcode(db_);
            error = LastError();
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    sqlite3_exec(db_, "ROLLBACK TO probe; RELEASE probe", nullptr, nullptr, nullptr);
    // A read-only file, folder or full disk is not the file's fault: it stays, and the values are
    // kept in memory until a flush succeeds.
    if (rc != SQLITE_OK && IsSchemaOrDamageCode(rc)) return {Verdict::Damaged, "a test write failed: " + error};
    return {Verdict::Ours, ""};
}

bool StoreFile::CreateSchema(std::string& error) {
    const std::string sql =
        "BEGIN IMMEDIATE;" + std::string(kCreateTable) + ";"
        "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
        "PRAGMA user_version=" + std::to_string(kFormatVersion) + ";"
        "COMMIT;";
    if (Exec(sql.c_str(), error)) return true;
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool StoreFile::SetJournal(std::string& error) {
    // Every commit is synced before it returns and is all-or-nothing. A write-ahead log needs one
    // sync a commit instead of the rollback journal's four. The browser's file system has no shared
    // memory for the log's index, so the web build keeps the rollback journal; so does a file in a
    // folder where the log cannot be made (just as safe, only slower).
#ifndef __EMSCRIPTEN__
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr) == SQLITE_OK) {
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* mode = sqlite3_column_text(stmt, 0);
            wal_ = mode && std::strcmp(reinterpret_cast<const char*>(mode), "wal") == 0;
        }
    }
    sqlite3_finalize(stmt);
#endif
    return Exec("PRAGMA synchronous=FULL", error);
}

StoreFile::Inspection StoreFile::MakeReady(Verdict verdict, std::vector<Row>& rows) {
    std::string error;
    bool ready = SetJournal(error) &&
                 (verdict == Verdict::Ours || CreateSchema(error)) &&
                 Prepare("INSERT OR REPLACE INTO progress(key, value) VALUES(?1, ?2)", &upsert_, error) &&
                 Prepare("DELETE FROM progress WHERE key = ?1", &erase_, error);
    if (!ready) return {Verdict::Unreadable, error};
    Inspection probe = ProbeWrite();
    return probe.verdict == Verdict::Ours ? ReadRows(rows) : probe;
}

bool StoreFile::SetAside(const std::string& path, const Inspection& found, std::string& error) {
    std::string why = found.verdict == Verdict::Foreign ? "is not a progress file of this game"
                      : found.verdict == Verdict::Newer ? "was written by a newer version of the game"
                                                        : "is damaged";
    why = "progress file " + path + " " + why + " (" + found.detail + ")";
    std::optional<std::string> movedTo = MoveAside(path, error);
    if (!movedTo) {
        error = why + "; it could not be moved aside: " + error;
        return false;
    }
    Log::Warn("store", why + "; moved it to " + *movedTo + " and started with an empty store");
    return true;
}

bool StoreFile::Open(const std::string& path, std::vector<Row>& rows, std::string& error, bool& refused) {
    Close();
    refused = false;
    // A bad file is moved aside once; the second round must then find a fresh file.
    for (int round = 0; round < 2; ++round) {
        std::string detail;
        FileKind kind = InspectFileStart(path, detail);
        if (kind == FileKind::NotSqlite || kind == FileKind::NotRegular) {
            // Not ours to move or overwrite: it may be any file at all.
            refused = true;
            error = "progress file " + path + " " + detail + "; it is left untouched";
            return false;
        }
        if (!OpenConnection(path, error)) return false;
        Inspection found = kind == FileKind::SqliteUnwritable ? Inspection{Verdict::Damaged, detail} : Inspect();
        if (found.verdict == Verdict::Ours || found.verdict == Verdict::Fresh) found = MakeReady(found.verdict, rows);
        if (found.verdict == Verdict::Ours) return true;
        Close();
        if (found.verdict == Verdict::Unreadable) {
            error = found.detail;
            return false;
        }
        if (!SetAside(path, found, error)) return false;
    }
    error = "the file is still unusable after moving the bad one aside";
    return false;
}

bool StoreFile::Write(bool clearAll, const ChangeMap& changes, std::string& error) {
    if (!db_) {
        error = "the file is not open";
        return false;
    }
    if (!Exec("BEGIN IMMEDIATE", error)) return false;
    bool ok = !clearAll || Exec("DELETE FROM progress", error);
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* stmt = value ? upsert_ : erase_;
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (value && std::holds_alternative<int>(*value)) sqlite3_bind_int(stmt, 2, std::get<int>(*value));
        if (value && std::holds_alternative<float>(*value)) sqlite3_bind_double(stmt, 2, std::get<float>(*value));
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        if (!ok) error = LastError();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    ok = ok && Exec("COMMIT", error);
    if (!ok && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
    std::string target;
    for (int n = 1;; ++n) {
        target = path + ".damaged-" + std::to_string(n);
        bool taken = Exists(target);
        for (const char* suffix : kSidecarSuffixes) taken = taken || Exists(target + suffix);
        if (!taken) break;
    }
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // A journal left behind belongs to the moved file; it goes with it.
    for (const char* suffix : kSidecarSuffixes)
        if (Exists(path + suffix)) std::filesystem::rename(path + suffix, target + suffix, ec);
    return target;
}

FileKind InspectFileStart(const std::string& path, std::string& detail) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return FileKind::Fresh;
        return FileKind::Unknown;  // SQLite reports why it cannot open it
    }
    struct stat st {};
    unsigned char head[100] = {};
    ssize_t got = 0;
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular) got = ::pread(fd, head, sizeof head, 0);
    ::close(fd);
    if (!regular) {
        detail = "is not a regular file";
        return FileKind::NotRegular;
    }
    if (got == 0) return FileKind::Fresh;
    if (got < 16 || std::memcmp(head, kSqliteMagic, 16) != 0) {
        detail = "is not an SQLite database (it does not start with the SQLite header)";
        return FileKind::NotSqlite;
    }
    // Bytes 18 and 19: the file format versions for writing and reading; above 2 SQLite opens the
    // file read-only and every write would fail.
    if (got >= 20 && (head[18] < 1 || head[18] > 2 || head[19] < 1 || head[19] > 2)) {
        detail = "its header declares file format versions " + std::to_string(head[18]) + "/" +
                 std::to_string(head[19]) + " (1 or 2 expected)";
        return FileKind::SqliteUnwritable;
    }
    return FileKind::Sqlite;
}

}  // namespace eng::store_detail
