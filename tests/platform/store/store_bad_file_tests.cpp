// Files the store cannot use: damaged, foreign and newer databases are moved aside; files that are not
// databases at all are refused and left untouched; a read-only location or a full disk keeps the
// values in memory and a later Flush writes them.

#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>

#include "platform/store/store.h"
#include "tests/platform/store/store_test_support.h"

namespace {

using eng::Log;
using eng::ProgressStore;
using store_test::ExecSql;
using store_test::FileRows;
using store_test::ReadBytes;
using store_test::StoreTest;
// ctest names read "store.<Behaviour>".
using store = StoreTest;
using store_test::WriteBytes;
namespace fs = std::filesystem;

// The local store is destroyed on return, so its destructor has written the rows and the callers
// can edit the bytes or run SQL on a finished file. With levels = 3 the file holds six rows: Star0
// to Star2, all 3, and TruckSeconds0 to TruckSeconds2 as 0.5, 1.5 and 2.5.
void WriteStoreWithLevels(const std::string& path, int levels) {
    ProgressStore store(path);
    for (int level = 0; level < levels; ++level) {
        store.SetInt(eng::CompositeKey("Star", level), 3);
        store.SetFloat(eng::CompositeKey("TruckSeconds", level), float(level) + 0.5f);
    }
}

// Damage starts at byte 4096, SQLite's default page size, so the header stays valid and the file
// still passes for a database; the fault shows only when later pages are read. The size check
// demands more than 12288 bytes, so that there are such pages to hit.
void CorruptTablePages(const std::string& path) {
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = char(0xA5);
    WriteBytes(path, bytes);
}

struct BadFileCase {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

const BadFileCase kBadFiles[] = {
    {"GarbageAfterTheHeader",
     [](const std::string& p) { WriteBytes(p, std::string("SQLite format 3\0", 16) + std::string(3000, 'x')); },
     "is damaged"},
    {"CorruptPages",
     [](const std::string& p) {
         // 200 levels make 400 rows, enough to spread the table over the pages that
         // CorruptTablePages requires.
         WriteStoreWithLevels(p, 200);
         CorruptTablePages(p);
     },
     "is damaged"},
    {"ForeignDatabase",
     [](const std::string& p) { ExecSql(p, "CREATE TABLE users(name TEXT); INSERT INTO users VALUES('ayse');"); },
     "is not a progress file of this game"},
    {"NewerFormat",
     [](const std::string& p) {
         WriteStoreWithLevels(p, 3);
         // Only the version number in the header changes. The rows stay perfectly readable, so the
         // store has to reject the file by that number alone.
         ExecSql(p, "PRAGMA user_version=2");
     },
     "newer version of the game"},
    {"ProgressTableMissing",
     [](const std::string& p) {
         WriteStoreWithLevels(p, 3);
         ExecSql(p, "DROP TABLE progress");
     },
     "is damaged"},
    // Files that open and read but could never take a write: every session's progress would be lost.
    {"ExtraNotNullColumn",
     [](const std::string& p) {
         WriteStoreWithLevels(p, 3);
         // SQLite cannot add a NOT NULL column without a default to an existing table, so the
         // table is rebuilt and its rows are copied with extra = 1. Reading key and value still
         // works, but an insert that gives only those two fails.
         ExecSql(p, "ALTER TABLE progress RENAME TO old; CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value NOT NULL,"
                    " extra NOT NULL) WITHOUT ROWID; INSERT INTO progress SELECT key, value, 1 FROM old; DROP TABLE old;");
     },
     "its tables are not the ones this game writes"},
    {"CheckConstraint",
     [](const std::string& p) {
         WriteStoreWithLevels(p, 3);
         // The old rows are not copied, because values such as 3 and 0.5 would break CHECK(value <
         // 0) themselves. The new table is empty and reads without error, so only its definition
         // gives the problem away before the first write.
         ExecSql(p, "ALTER TABLE progress RENAME TO old; CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value NOT NULL"
                    " CHECK(value < 0)) WITHOUT ROWID; DROP TABLE old;");
     },
     "its tables are not the ones this game writes"},
    {"ViewInsteadOfTable",
     [](const std::string& p) {
         WriteStoreWithLevels(p, 3);
         // A SELECT of key and value succeeds on the view and returns Coins = 5, while SQLite
         // refuses inserts into a view that has no INSTEAD OF trigger.
         ExecSql(p, "DROP TABLE progress; CREATE VIEW progress(key, value) AS SELECT 'Coins', 5;");
     },
     "its tables are not the ones this game writes"},
    {"TriggerThatRefusesWrites",
     [](const std::string& p) {
         WriteStoreWithLevels(p, 3);
         // The definition of the progress table itself is unchanged here. A trigger is a separate
         // schema entry, so comparing the table's SQL alone would miss it.
         ExecSql(p, "CREATE TRIGGER no BEFORE INSERT ON progress BEGIN SELECT RAISE(ABORT, 'no'); END;");
     },
     "its tables are not the ones this game writes"},
    {"FlippedWriteVersionByte",
     [](const std::string& p) {
         WriteStoreWithLevels(p, 3);
         std::string bytes = ReadBytes(p);
         // Offset 18 of the SQLite header is the write version and offset 19 the read version. The
         // second stays 1, which is why the expected reason ends in 3/1.
         bytes[18] = char(3);  // SQLite then opens the file read-only
         WriteBytes(p, bytes);
     },
     "file format versions 3/1"},
};

class StoreBadFileTest : public StoreTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(StoreBadFileTest, MovedAsideAndGameStartsEmpty) {
    GetParam().make(Store());
    // Taken before any store opens the bad file, so the comparison at the end proves that the move
    // kept every byte.
    const std::string original = ReadBytes(Store());
    Log::BeginCapture();

    const std::string aside = Store() + ".damaged-1";
    {
        ProgressStore store(Store());
        EXPECT_TRUE(store.All().empty());
        ASSERT_EQ(Log::CapturedCount("[store]"), 1) << StoreLog();
        EXPECT_TRUE(Log::CapturedContains(GetParam().reason)) << StoreLog();
        EXPECT_TRUE(Log::CapturedContains("moved it to " + aside)) << StoreLog();
        store.SetInt("TruckLevelNum", 1);
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_EQ(ReadBytes(aside), original);
    // A new store reads the value back, so a fresh database has taken the old name. The log count
    // after it is still 1: neither the flush nor this second opening had anything to report.
    EXPECT_EQ(ProgressStore(Store()).GetInt("TruckLevelNum"), 1);
    EXPECT_EQ(Log::CapturedCount("[store]"), 1) << StoreLog();
}

INSTANTIATE_TEST_SUITE_P(store, StoreBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(store, SecondBadFileDoesNotReplaceTheFirst) {
    // The explicit length keeps the NUL byte that ends the SQLite header; built from the literal
    // alone, the string would stop after 15 characters.
    const std::string header("SQLite format 3\0", 16);
    WriteBytes(Store(), header + std::string(2048, '1'));
    // The temporary store is gone at the end of this statement and the bad file has been moved, so
    // the next WriteBytes creates a new file instead of truncating the first one. The different
    // fill characters show which file got which number.
    ProgressStore(Store()).All();
    WriteBytes(Store(), header + std::string(2048, '2'));
    ProgressStore(Store()).All();
    EXPECT_EQ(ReadBytes(Store() + ".damaged-1"), header + std::string(2048, '1'));
    EXPECT_EQ(ReadBytes(Store() + ".damaged-2"), header + std::string(2048, '2'));
}

// A file that is not an SQLite database may be anything (the log of the same run, a document): it is
// never moved, renamed or written, and the store says why.
struct ForeignFileCase {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
};

void PrintTo(const ForeignFileCase& c, std::ostream* os) { *os << c.name; }

// "SQLit" is a true prefix of the SQLite header, so a comparison limited to the bytes present
// would accept it. The Fifo case needs the file type checked before opening: opening a pipe for
// reading blocks until a writer comes.
const ForeignFileCase kForeignFiles[] = {
    {"LogText", [](const std::string& p) { WriteBytes(p, "[store] cannot write progress\nKargo Bırakıldı1\n"); },
     "is not an SQLite database"},
    {"ShorterThanTheHeader", [](const std::string& p) { WriteBytes(p, "SQLit"); }, "is not an SQLite database"},
    {"Folder", [](const std::string& p) { fs::create_directory(p); }, "is not a regular file"},
    {"Fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "is not a regular file"},
};

class StoreForeignFileTest : public StoreTest, public ::testing::WithParamInterface<ForeignFileCase> {};

TEST_P(StoreForeignFileTest, RefusedAndLeftUntouched) {
    GetParam().make(Store());
    // Contents are compared for regular files only; reading the pipe here would hang the test,
    // since nothing writes to it.
    const bool regular = fs::is_regular_file(Store());
    const std::string before = regular ? ReadBytes(Store()) : "";
    {
        ProgressStore store(Store());
        EXPECT_TRUE(store.Refused());
        EXPECT_NE(store.RefusalReason().find(GetParam().reason), std::string::npos) << store.RefusalReason();
        EXPECT_NE(store.RefusalReason().find("left untouched"), std::string::npos) << store.RefusalReason();
        store.SetInt("Coins", 5);
        EXPECT_EQ(store.GetInt("Coins"), 5) << "values still live in memory";
        EXPECT_FALSE(store.Flush());
    }
    if (regular) {
        // Checked after the block, so it covers the destructor as well as the explicit Flush:
        // neither may write the pending Coins value.
        EXPECT_EQ(ReadBytes(Store()), before);
    }
    EXPECT_FALSE(fs::exists(Store() + ".damaged-1"));
    // SQLite puts its rollback journal beside the database when it writes, so a leftover would
    // betray an attempted transaction.
    EXPECT_FALSE(fs::exists(Store() + "-journal"));
}

INSTANTIATE_TEST_SUITE_P(store, StoreForeignFileTest, ::testing::ValuesIn(kForeignFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(store, RowsOfNoStoreTypeAreSkipped) {
    WriteStoreWithLevels(Store(), 1);
    // 4294967296 is 2^32, one past the largest unsigned 32-bit value, so it fits no int. Together
    // with the text and the blob that makes three ignored keys, while Star0 and TruckSeconds0 load
    // as usual: unusable rows do not condemn the whole file.
    ExecSql(Store(), "INSERT INTO progress VALUES('name', 'text'), ('big', 4294967296), ('blob', x'00');");
    ProgressStore store(Store());
    EXPECT_EQ(store.GetInt("Star0"), 3);
    EXPECT_EQ(store.All().size(), 2u);
    EXPECT_EQ(Log::CapturedCount("ignored key"), 3) << StoreLog();
    EXPECT_FALSE(fs::exists(Store() + ".damaged-1"));
}

// Root ignores file modes; while this lives the process must obey them like any player's account.
class ObeyFileModes {
public:
    ObeyFileModes() {
        // Without root, or if the capabilities cannot be read, nothing changes and dropped_ stays
        // false, so the destructor has nothing to restore. Tests therefore still probe whether the
        // modes really bind.
        if (geteuid() != 0 || syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        // Only the effective set is reduced. The permitted set keeps these capabilities, which is
        // what lets the destructor raise them again. All three have numbers below 32 and so sit in
        // the first of the two structs that version 3 uses.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~ObeyFileModes() {
        if (dropped_) syscall(SYS_capset, &header_, saved_);
    }
    ObeyFileModes(const ObeyFileModes&) = delete;
    ObeyFileModes& operator=(const ObeyFileModes&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

bool CanCreateFileIn(const std::string& dir) {
    std::string probe = dir + "/probe";
    FILE* f = std::fopen(probe.c_str(), "w");
    if (f) {
        std::fclose(f);
        std::remove(probe.c_str());
    }
    return f != nullptr;
}

// Mode "r+" neither creates nor truncates, so the probe leaves the progress file as it was.
bool CanOpenForWriting(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "r+");
    if (f) std::fclose(f);
    return f != nullptr;
}

void SetMode(const std::string& path, fs::perms mode) { fs::permissions(path, mode, fs::perm_options::replace); }

struct ReadOnlyCase {
    const char* name;
    bool fileExists;
    bool lockDir;
    bool lockFile;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

// In the first case the file itself stays writable; what the folder forbids is creating anything
// beside it, such as a journal. The second case is the reverse, and in the third the database
// cannot be created at all.
const ReadOnlyCase kReadOnly[] = {
    {"ReadOnlyDirectory", true, true, false},
    {"ReadOnlyFile", true, false, true},
    {"ReadOnlyDirectoryNoFileYet", false, true, false},
};

class StoreReadOnlyTest : public StoreTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(StoreReadOnlyTest, FlushFailsLoudlyAndValuesStayInMemory) {
    const ReadOnlyCase& c = GetParam();
    const std::string dir = dir_.File("data");
    const std::string path = dir + "/progress.db";
    fs::create_directory(dir);
    if (c.fileExists) {
        ProgressStore store(path);
        store.SetInt("Coins", 10);
        store.SetInt("sayi", 2);
    }
    const std::string before = c.fileExists ? ReadBytes(path) : "";
    // Must come before the probes below, which would otherwise succeed for root and skip the test.
    ObeyFileModes obey;
    if (c.lockDir) SetMode(dir, fs::perms::owner_read | fs::perms::owner_exec);
    if (c.lockFile) SetMode(path, fs::perms::owner_read);
    if ((c.lockDir && CanCreateFileIn(dir)) || (c.lockFile && CanOpenForWriting(path)))
        GTEST_SKIP() << "this process can write to read-only files and folders";
    Log::BeginCapture();

    ProgressStore store(path);
    EXPECT_EQ(store.GetInt("Coins"), c.fileExists ? 10 : 0);
    store.SetInt("Coins", 20);
    store.DeleteKey("sayi");
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(Log::CapturedContains("cannot write progress to " + path)) << StoreLog();
    EXPECT_EQ(store.GetInt("Coins"), 20);
    EXPECT_EQ(store.GetInt("sayi"), 0);
    EXPECT_TRUE(store.HasPendingChanges());
    // Still the bytes from before the locks: the failed flush left no partial change.
    EXPECT_EQ(c.fileExists ? ReadBytes(path) : "", before);
    EXPECT_FALSE(fs::exists(path + ".damaged-1"));

    SetMode(dir, fs::perms::owner_all);
    if (c.fileExists) SetMode(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(store.Flush()) << StoreLog();
    // Both kinds of pending change survived the failure: Coins went from 10 to 20 and the deletion
    // of sayi removed its row. Without an earlier file the result is the same, as sayi never had a
    // row.
    EXPECT_EQ(FileRows(path), (std::map<std::string, std::string>{{"Coins", "int:20"}}));
}

INSTANTIATE_TEST_SUITE_P(store, StoreReadOnlyTest, ::testing::ValuesIn(kReadOnly),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(store, TickRetriesAFailedFlushOneIntervalLater) {
    const std::string dir = dir_.File("data");
    fs::create_directory(dir);
    ObeyFileModes obey;
    SetMode(dir, fs::perms::owner_read | fs::perms::owner_exec);
    if (CanCreateFileIn(dir)) GTEST_SKIP() << "this process can write to read-only folders";
    ProgressStore store(dir + "/progress.db", 2.0);
    store.SetInt("TruckLevelID", 3);
    store.Tick(2.0);
    EXPECT_EQ(Log::CapturedCount("cannot write progress"), 1) << StoreLog();
    SetMode(dir, fs::perms::owner_all);
    // The folder is writable again, but only 1.5 of the 2.0 interval has passed since the failure,
    // so the change must stay pending. The next 0.5 completes the interval and triggers the retry.
    store.Tick(1.5);
    EXPECT_TRUE(store.HasPendingChanges());
    store.Tick(0.5);
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(FileRows(dir + "/progress.db").at("TruckLevelID"), "int:3");
}

// A file that could not be read at start still holds the player's progress: once it can be opened,
// its keys come back under the ones this run wrote instead of being overwritten.
TEST_F(store, FileUnreadableAtStartIsMergedLater) {
    {
        ProgressStore store(Store());
        store.SetInt("Coins", 300);
        store.SetInt("TruckLevelNum", 5);
    }
    ObeyFileModes obey;
    SetMode(Store(), fs::perms::none);
    if (std::FILE* f = std::fopen(Store().c_str(), "r")) {
        std::fclose(f);
        GTEST_SKIP() << "this process can read unreadable files";
    }
    ProgressStore store(Store());
    EXPECT_TRUE(Log::CapturedContains("cannot open progress file")) << StoreLog();
    store.SetInt("TruckLevelNum", 6);
    SetMode(Store(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(store.Flush()) << StoreLog();
    // Coins was never set in this run, so 300 can only come from the file. TruckLevelNum exists on
    // both sides, and this run's 6 wins over the stored 5.
    EXPECT_EQ(store.GetInt("Coins"), 300);
    EXPECT_EQ(store.GetInt("TruckLevelNum"), 6);
    EXPECT_EQ(FileRows(Store()), (std::map<std::string, std::string>{{"Coins", "int:300"}, {"TruckLevelNum", "int:6"}}));
}

// The disk refuses to let files grow (as when it is full) while the store writes a lot at once.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Only the soft limit is lowered. An unprivileged process could not raise a lowered hard
        // limit again, and the destructor needs to.
        rlimit limited{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
        // By default SIGXFSZ ends the process. With it ignored, a write past the limit fails with
        // an error that the store can handle.
        savedHandler_ = signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the old handler returns, so the signal's default action is
        // never in force together with the small limit.
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, savedHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    sighandler_t savedHandler_ = SIG_DFL;
};

TEST_F(store, DiskThatRefusesGrowthKeepsTheOldFileWhole) {
    ProgressStore store(Store());
    store.SetInt("Coins", 1);
    ASSERT_TRUE(store.Flush());
    const auto before = FileRows(Store());
    // Room for the journal and part of the new rows, not for all of them.
    for (int level = 0; level < 5000; ++level) store.SetInt(eng::CompositeKey("Star", level), 3);
    {
        FileSizeLimit limit(fs::file_size(Store()) + 32 * 1024);
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_TRUE(Log::CapturedContains("cannot write progress to " + Store())) << StoreLog();
    EXPECT_EQ(store.GetInt("Star4999"), 3);
    EXPECT_EQ(FileRows(Store()), before);
    // This second store opens while the first still holds its 5000 unsaved values, and it sees
    // only Coins: the failed transaction left nothing behind.
    EXPECT_EQ(ProgressStore(Store()).All().size(), 1u);
    EXPECT_FALSE(fs::exists(Store() + ".damaged-1"));

    ASSERT_TRUE(store.Flush()) << StoreLog();
    // 5000 Star keys plus Coins. The failed flush dropped none of the pending values, so one retry
    // writes them all.
    EXPECT_EQ(ProgressStore(Store()).All().size(), 5001u);
}

}  // namespace
