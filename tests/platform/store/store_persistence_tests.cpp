// When values reach the file: Flush, the destructor, Tick's interval, and a process killed outright.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/store/store.h"
#include "tests/platform/store/store_test_support.h"

namespace {

using eng::ProgressStore;
using store_test::FileRows;
using store_test::StoreTest;
// ctest names read "store.<Behaviour>".
using store = StoreTest;

TEST_F(store, WritesReachTheFileOnlyOnFlush) {
    ProgressStore store(Store());
    store.SetInt("TruckLevelID", 4);
    store.SetFloat("TruckSeconds4", 12.5f);
    // FileRows gives an empty map both for a missing table and for one without rows, so this holds
    // whether or not the store has already created its file.
    EXPECT_TRUE(FileRows(Store()).empty());
    EXPECT_EQ(ProgressStore(Store()).GetInt("TruckLevelID"), 0);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(FileRows(Store()), (std::map<std::string, std::string>{{"TruckLevelID", "int:4"},
                                                                       {"TruckSeconds4", "float:12.500000"}}));
    EXPECT_FALSE(store.HasPendingChanges());
}

TEST_F(store, DestructorFlushes) {
    {
        ProgressStore store(Store());
        store.SetInt("Coins", 250);
        // Deleting a key that was never set must not keep Coins from being written.
        store.DeleteKey("sayi");
    }
    EXPECT_EQ(ProgressStore(Store()).GetInt("Coins"), 250);
}

TEST_F(store, RewritingTheSameValueLeavesNothingPending) {
    ProgressStore store(Store());
    store.SetInt("sayi", 2);
    ASSERT_TRUE(store.Flush());
    store.SetInt("sayi", 2);
    EXPECT_FALSE(store.HasPendingChanges());
    // The number is equal but the type is not. Rows keep int and float apart, so this counts as a
    // change.
    store.SetFloat("sayi", 2.0f);
    EXPECT_TRUE(store.HasPendingChanges());
}

struct TickCase {
    const char* name;
    double interval;
    double idleBefore;       // ticked with nothing pending, before the write
    double ticks[3];         // frame times after the write
    bool onDiskAfter[3];
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

// In the first case 2.0 + 2.9 = 4.9 is short of 5.0 and the last 0.2 passes it. In the third the
// idle 100 is not counted: 1.0 + 3.0 = 4.0 waits and 5.5 flushes. In the last, adding -5.0 would
// delay the flush and adding NaN would make every later comparison false, so both must be dropped
// for 1.0 alone to reach the interval.
const TickCase kTickCases[] = {
    {"BeforeTheInterval", 5.0, 0.0, {2.0, 2.9, 0.2}, {false, false, true}},
    {"OneLongFrame", 5.0, 0.0, {6.0, 0.0, 0.0}, {true, true, true}},
    {"IdleTimeDoesNotCount", 5.0, 100.0, {1.0, 3.0, 1.5}, {false, false, true}},
    {"ZeroIntervalFlushesEachTick", 0.0, 0.0, {0.0, 0.0, 0.0}, {true, true, true}},
    {"NegativeAndNaNFramesAreIgnored", 1.0, 0.0, {-5.0, NAN, 1.0}, {false, false, true}},
};

class StoreTickTest : public StoreTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(StoreTickTest, FlushesOnceTheChangeIsOneIntervalOld) {
    const TickCase& c = GetParam();
    ProgressStore store(Store(), c.interval);
    store.Tick(c.idleBefore);
    store.SetInt("TruckLevelNum", 9);
    for (int frame = 0; frame < 3; ++frame) {
        store.Tick(c.ticks[frame]);
        EXPECT_EQ(FileRows(Store()).contains("TruckLevelNum"), c.onDiskAfter[frame]) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(store, StoreTickTest, ::testing::ValuesIn(kTickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(store, TickTimerRestartsAfterAFlush) {
    ProgressStore store(Store(), 5.0);
    store.SetInt("a", 1);
    store.Tick(5.0);
    store.SetInt("b", 2);
    // Time from before the flush must not carry over: b is only 4.0 old here, and the following
    // 1.0 makes it due.
    store.Tick(4.0);
    EXPECT_FALSE(FileRows(Store()).contains("b"));
    store.Tick(1.0);
    EXPECT_TRUE(FileRows(Store()).contains("b"));
}

// Child process side: runs `body` with the write end of a pipe, then waits to be killed.
template <typename Body>
pid_t ForkWriter(int& readFd, Body body) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        body(fds[1]);
        // Keeps a body that returns from running on into the parent's test code, and keeps the
        // child alive so that SIGKILL is what ends it.
        for (;;) pause();
    }
    // With the parent's copy of the write end closed, a read reports end of file if the child dies
    // early instead of blocking forever.
    close(fds[1]);
    readFd = fds[0];
    return pid;
}

// SIGKILL cannot be caught, so no destructor gets to flush. Waiting for the child matters too: its
// file locks are gone by the time the test reopens the store. The status check rules out a child
// that had already ended some other way.
void KillAndReap(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST_F(store, FlushedValueSurvivesSigkill) {
    int readFd = -1;
    pid_t pid = ForkWriter(readFd, [&](int writeFd) {
        auto* store = new ProgressStore(Store());  // never destroyed: the process dies first
        store->SetInt("sayi", 7);
        store->SetFloat("TruckSeconds3", 45.25f);
        char ok = store->Flush() ? '1' : '0';
        // Set before the byte is sent, so once the parent has read that byte the unflushed value
        // is known to exist in the child.
        store->SetInt("Coins", 500);  // written after the flush: must be lost
        (void)!write(writeFd, &ok, 1);
    });
    ASSERT_GT(pid, 0);
    char ok = 0;
    ASSERT_EQ(read(readFd, &ok, 1), 1);
    close(readFd);
    KillAndReap(pid);
    // Checked only after the child is reaped, so a failed flush does not leave it running.
    ASSERT_EQ(ok, '1');

    ProgressStore store(Store());
    EXPECT_EQ(store.GetInt("sayi"), 7);
    EXPECT_EQ(store.GetFloat("TruckSeconds3"), 45.25f);
    EXPECT_EQ(store.GetInt("Coins"), 0);
    EXPECT_EQ(eng::Log::CapturedCount("[store]"), 0) << StoreLog();
}

// A writer flushing as fast as it can is killed mid-transaction: every reopen must find a sound
// file whose keys all come from one flush, no older than the last flush the writer reported.
TEST_F(store, KilledDuringFlushLeavesAWholeTransaction) {
    constexpr int kKeys = 60;
    int lastSeen = 0;
    for (int round = 1; round <= 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int readFd = -1;
        pid_t pid = ForkWriter(readFd, [&](int writeFd) {
            auto* store = new ProgressStore(Store());
            // Counting goes on from the stored value, so numbers keep rising across rounds. All 60
            // keys get the same k, which makes a mix of two flushes visible as unequal values.
            for (int k = store->GetInt("Star0") + 1;; ++k) {
                for (int i = 0; i < kKeys; ++i) store->SetInt(eng::CompositeKey("Star", i), k);
                // k is reported only after its flush succeeded, so the file can be ahead of the
                // last report but not behind it.
                if (store->Flush() && write(writeFd, &k, sizeof k) != sizeof k) return;
            }
        });
        ASSERT_GT(pid, 0);
        int reported = 0;
        for (int n = 0; n < 3; ++n) ASSERT_EQ(read(readFd, &reported, sizeof reported), int(sizeof reported));
        // The wait grows from 150 microseconds in round 1 to 9600 in round 8.
        usleep(useconds_t(round * round * 150));  // lands at different points of the next flush
        KillAndReap(pid);
        // Closed only after the kill: a write to a pipe without a reader would raise SIGPIPE, and
        // KillAndReap insists on SIGKILL.
        close(readFd);

        ProgressStore store(Store());
        int value = store.GetInt("Star0");
        EXPECT_GE(value, reported);
        EXPECT_GT(value, lastSeen);
        for (int i = 1; i < kKeys; ++i) ASSERT_EQ(store.GetInt(eng::CompositeKey("Star", i)), value) << i;
        lastSeen = value;
    }
    EXPECT_EQ(eng::Log::CapturedCount("[store]"), 0) << StoreLog();
}

}  // namespace
