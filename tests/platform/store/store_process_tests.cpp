// The store against other processes: copies of the game on one file, and a game killed at any moment.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <random>
#include <thread>

#include "platform/store/store.h"
#include "tests/platform/store/store_test_support.h"

namespace {

using eng::ProgressStore;
using store_test::FileRows;
using store_test::ReadBytes;
using store_test::StoreTest;
using store = StoreTest;
namespace fs = std::filesystem;

/// Runs `body` in a child process; returns its pid. The child never returns into the test.
template <class F> pid_t Child(F body) {
    pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    return pid;
}

int ExitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Six copies of the game finish a level on one store at the same time: every finish is counted.
TEST_F(store, CopiesOfTheGameOnOneFileTakeTurnsAndLoseNoIncrement) {
    { ProgressStore(Store()).SetInt("TotalPassed", 0); }
    std::vector<pid_t> copies;
    for (int i = 0; i < 6; ++i)
        copies.push_back(Child([&] {
            ProgressStore s(Store(), 5.0, 20.0);
            if (s.Refused()) _exit(3);
            s.AddInt("TotalPassed", 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the rest of the level
            _exit(s.Flush() ? 0 : 4);
        }));
    for (pid_t p : copies) EXPECT_EQ(ExitCode(p), 0);
    EXPECT_EQ(FileRows(Store()).at("TotalPassed"), "int:6");
}

TEST_F(store, ASecondCopyThatCannotGetTheFileIsRefusedWithAMessage) {
    { ProgressStore(Store()).SetInt("Coins", 10); }
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t holder = Child([&] {
        ProgressStore s(Store());
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(5);
        if (read(release[0], &c, 1) != 1) _exit(6);  // holds the file until the test lets go
    });
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    const std::string before = ReadBytes(Store());
    {
        ProgressStore second(Store(), 5.0, 0.2);
        EXPECT_TRUE(second.Refused());
        EXPECT_NE(second.RefusalReason().find("is in use by another copy of the game"), std::string::npos)
            << second.RefusalReason();
        EXPECT_TRUE(eng::Log::CapturedContains("in use by another copy")) << StoreLog();
        second.SetInt("Coins", 99);
    }
    EXPECT_EQ(ReadBytes(Store()), before);
    ASSERT_EQ(write(release[1], &c, 1), 1);
    EXPECT_EQ(ExitCode(holder), 0);
    // Once the first copy is gone the file is free again.
    ProgressStore third(Store(), 5.0, 0.2);
    EXPECT_FALSE(third.Refused());
    EXPECT_EQ(third.GetInt("Coins"), 10);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

// SQLite's own check of the whole file: "ok" when sound.
std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// A level's writes: the delivery counter flushed after each load, the other keys on the store's own
// flush. The game is killed at a random moment, 100 times; every time the file is whole and holds the
// last flushed count.
TEST_F(store, KilledAtRandomMomentsTheFileStaysWholeWithTheLastFlushedValue) {
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> moment(0, 12000);  // microseconds into the run
    int lastFlushed = 0;
    for (int kill = 0; kill < 100; ++kill) {
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        pid_t game = Child([&] {
            close(reports[0]);
            ProgressStore s(Store(), 0.05, 5.0);
            for (int sayi = s.GetInt("sayi") + 1;; ++sayi) {
                s.SetFloat("TruckSeconds0", float(sayi) * 0.25f);
                s.SetInt(eng::CompositeKey("Star", sayi % 8), 3);
                s.SetInt("sayi", sayi);
                if (s.Flush() && write(reports[1], &sayi, sizeof sayi) != sizeof sayi) _exit(7);
                s.Tick(0.02);
            }
        });
        close(reports[1]);
        // Every other kill comes only after the run's first flush, so a loaded machine that starts
        // the game slowly still sees kills in the middle of the writes.
        if (kill % 2 == 1) {
            int value = 0;
            if (read(reports[0], &value, sizeof value) == sizeof value) lastFlushed = value;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(game, SIGKILL);
        int status = 0;
        waitpid(game, &status, 0);
        for (int value = 0; read(reports[0], &value, sizeof value) == sizeof value;) lastFlushed = value;
        close(reports[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill;
        if (!fs::exists(Store()) || fs::file_size(Store()) == 0) {
            // Killed before the first write reached the disk.
            ASSERT_EQ(lastFlushed, 0) << "kill " << kill;
            continue;
        }

        ASSERT_EQ(IntegrityCheck(Store()), "ok") << "kill " << kill;
        auto rows = FileRows(Store());
        ASSERT_TRUE(lastFlushed == 0 || rows.count("sayi")) << "kill " << kill;
        // The flush that was under way when the kill came may have reached the file too.
        const std::string stored = rows.count("sayi") ? rows.at("sayi") : "int:0";
        EXPECT_TRUE(stored == "int:" + std::to_string(lastFlushed) || stored == "int:" + std::to_string(lastFlushed + 1))
            << "kill " << kill << ": stored " << stored << ", last flushed " << lastFlushed;
        lastFlushed = std::stoi(stored.substr(4));
    }
    EXPECT_GT(lastFlushed, 0) << "no kill came after a flush";
}

struct AddCase {
    const char* name;
    int start, delta, expect;
};

void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class StoreAddTest : public StoreTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(StoreAddTest, CountersSaturateAtThe32BitLimits) {
    const AddCase& c = GetParam();
    ProgressStore s(Store());
    s.SetInt("Coins", c.start);
    EXPECT_EQ(s.AddInt("Coins", c.delta), c.expect);
    EXPECT_EQ(s.GetInt("Coins"), c.expect);
}

INSTANTIATE_TEST_SUITE_P(store, StoreAddTest,
                         ::testing::Values(AddCase{"Plain", 40, 25, 65}, AddCase{"RewardNearTheTop", INT_MAX - 5, 500, INT_MAX},
                                           AddCase{"AtTheTop", INT_MAX, 1, INT_MAX},
                                           AddCase{"BelowTheBottom", INT_MIN + 3, -10, INT_MIN},
                                           AddCase{"BackFromTheTop", INT_MAX, -10, INT_MAX - 10}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
