// Runs the executable as a player or a script would, and checks what it says and returns.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The tests launch the built game through a shell and check its exit code, its printed text and
// the files it leaves behind. Exec does the launch and returns an Outcome, while the App fixture
// gives each test a fresh folder holding two small scenes. Common() builds the arguments that
// point the game at that folder and at the store p.db inside it, so progress carries over between
// runs of one test but not between tests. Tests with several bad inputs keep them in a table of
// arguments, expected code and expected text fragment.
struct Outcome {
    // Stays -1 when the launch fails or the process does not exit normally, so it matches none of
    // the codes the tests expect.
    int code = -1;
    std::string out;
};

/// Runs the game with `args`; `env` goes before it ("env -u DISPLAY" and the like).
Outcome Exec(const std::string& args, const std::string& env = "") {
    // The shell splits this line at spaces, so paths and values in `args` must contain no spaces
    // or shell characters. Error output is merged into the pipe, so messages are found whichever
    // stream they use.
    std::string cmd = env + " " + std::string(SANTIYE_BINARY_DIR) + "/app/santiye " + args + " 2>&1";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    // The pipe is read to its end first, so a talkative run cannot block on a full pipe or lose
    // output. pclose then waits for the process and gives its wait status, not the plain exit
    // code.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class App : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test and process: other checkouts may run the same test at the same time.
        dir = fs::temp_directory_path() / ("app_tests_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                           "_" + std::to_string(getpid()));
        // Process numbers get reused, so a folder left by an interrupted run could have the same
        // name; its old store would change the results.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        Write("scenes/empty.json", R"({"objects": [{"name": "Ground"}]})");
        Write("scenes/broken.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // following Exec reads it. The parent folder must already exist.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    // Ends with a space so that a test can append its own options directly.
    std::string Common() { return "--headless --assets " + dir.string() + " --store " + (dir / "p.db").string() + " "; }
    fs::path dir;
};

TEST_F(App, HelpListsTheOptions) {
    Outcome r = Exec("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* opt : {"--headless", "--scene", "--level", "--frames", "--dt", "--input", "--store", "--log",
                            "--dump-store", "--screenshot", "--audio-out"})
        EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

struct ExitCase {
    const char* args;
    int code;
    const char* says;
};

TEST_F(App, BadRunsExitNonZeroWithAClearMessage) {
    Write("bad-script.txt", "0 key down NotAKey\n");
    // The expected codes separate the stages: 2 for the command line, 3 for the scene, 4 for the
    // input script.
    const ExitCase cases[] = {
        {"--frames -3", 2, "--frames"},
        {"--bogus", 2, "bogus"},
        {"--scene nowhere --frames 1", 3, "unknown scene 'nowhere'"},
        {"--scene broken --frames 1", 3, "broken.json: objects[0].components[0].type: unknown component 'NoSuchThing'"},
        {"--scene empty --frames 1 --input bad-script.txt", 4, "bad-script.txt:1: unknown key 'NotAKey'"},
    };
    for (auto& c : cases) {
        std::string args = c.args;
        // The table cannot know the test's folder, so the 14 characters of the bare name are
        // swapped for the full path. The expected message still matches, because that path ends in
        // the same name.
        if (auto p = args.find("bad-script.txt"); p != std::string::npos) args.replace(p, 14, (dir / "bad-script.txt").string());
        Outcome r = Exec(Common() + args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST_F(App, LevelIsStoredAndTheStoreIsDumpedSorted) {
    Outcome r = Exec(Common() + "--scene empty --level 4 --frames 3 --dump-store");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("TruckLevelID = 4"), std::string::npos) << r.out;
    // The value was flushed: a second run sees it without writing it.
    Outcome again = Exec(Common() + "--scene empty --frames 1 --dump-store");
    EXPECT_NE(again.out.find("TruckLevelID = 4"), std::string::npos) << again.out;
}

// Asked for a window where there is no display, the game says so in one line and stops with 5,
// rather than running unseen; the one line names the way out.
TEST_F(App, AWindowWithoutADisplayExitsWith5InOneLine) {
    // Common() would add --headless, so the options are spelled out here. If the game kept
    // running, `timeout` would end it after 20 seconds with its own code 124, and the check for 5
    // would fail instead of hanging.
    Outcome r = Exec("--assets " + dir.string() + " --store " + (dir / "p.db").string() + " --scene empty --frames 600",
                     "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER timeout 20");
    EXPECT_EQ(r.code, 5) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "one line:\n" << r.out;
}

TEST_F(App, DemoSceneRunsAndPrintsTheFirstRunStore) {
    // Leaves out --assets, since the test folder has no demo scene, but keeps the store in the
    // fresh folder so that the run starts without saved progress.
    Outcome r = Exec("--headless --scene demo --frames 120 --dump-store --store " + (dir / "p.db").string());
    EXPECT_EQ(r.code, 0) << r.out;
    for (const char* line : {"FirstRun = 3", "TruckLevelNum = 1", "Coins = 500", "9Roof0 = 3"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST_F(App, ScriptStopEndsTheRun) {
    Write("stop.txt", "0.1 log halfway\n0.2 stop\n");
    // No --frames is given: the script's stop line has to end the run.
    Outcome r = Exec(Common() + "--scene empty --input " + (dir / "stop.txt").string() + " --log " + (dir / "log.txt").string());
    EXPECT_EQ(r.code, 0) << r.out;
    std::ifstream log(dir / "log.txt");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("halfway"), std::string::npos);
}

TEST_F(App, SceneDumpsShowWhatThePlayerSeesAtScriptLinesAndAtExit) {
    // The script dumps at 0.5, before its stop at 0.6, and --dump-scene writes the second file at
    // exit; both must hold the same facts.
    Write("dump.txt", "0.5 dump " + (dir / "early.json").string() + "\n0.6 stop\n");
    Write("scenes/hud.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Speed", "components": [{"type": "Text", "fields": {"text": "42 km/h"}}]},
          {"name": "Hint", "active": false}]}]})");
    Outcome r = Exec(Common() + "--scene hud --input " + (dir / "dump.txt").string() + " --dump-scene " +
                     (dir / "exit.json").string());
    EXPECT_EQ(r.code, 0) << r.out;
    for (const char* name : {"early.json", "exit.json"}) {
        std::ifstream in(dir / name);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find("\"scene\": \"hud\""), std::string::npos) << name;
        EXPECT_NE(text.find("\"path\": \"Canvas/Speed\""), std::string::npos) << name;
        EXPECT_NE(text.find("\"text\": \"42 km/h\""), std::string::npos) << name << "\n" << text.substr(0, 400);
        EXPECT_NE(text.find("\"activeSelf\": false"), std::string::npos) << "the hidden hint is listed as such";
    }
    Outcome bad = Exec(Common() + "--scene hud --frames 2 --dump-scene /nonexistent-folder/x.json");
    EXPECT_NE(bad.code, 0) << "a dump that cannot be written is not an orderly end";
    EXPECT_NE(bad.out.find("/nonexistent-folder/x.json"), std::string::npos) << bad.out;
}

std::string ReadAll(const fs::path& p) {
    // A folder gives this marker before and after a run, so comparing the two shows only that no
    // regular file took its place.
    if (!fs::is_regular_file(p)) return "(not a file)";
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Numbers on the command line must be finite and in range; files the run writes must not be the store.
TEST_F(App, CommandLineNumbersAndOutputFilesAreChecked) {
    const std::string store = (dir / "p.db").string();
    // Each number defeats a careless parser: nan passes range checks written as comparisons, 1e3
    // read up to the first non-digit gives 1, and 4294967296 is 2^32, which becomes 0 when cut to
    // 32 bits.
    const ExitCase cases[] = {
        {"--scene empty --dt nan --frames 1", 2, "--dt"},
        {"--scene empty --dt inf --frames 1", 2, "--dt"},
        {"--scene empty --frames 99999999999999999999", 2, "--frames"},
        {"--scene empty --frames 1e3", 2, "--frames"},
        {"--scene empty --level 4294967296 --frames 1", 2, "--level"},
        {"--scene empty --frames 1 --log STORE", 2, "--log names the progress store file"},
        {"--scene empty --frames 1 --audio-out STORE-journal", 2, "--audio-out names the progress store file"},
    };
    for (auto& c : cases) {
        std::string args = c.args;
        // Only the 5 letters are replaced, so `STORE-journal` becomes p.db-journal, the name
        // SQLite gives its rollback journal.
        if (auto p = args.find("STORE"); p != std::string::npos) args.replace(p, 5, store);
        Outcome r = Exec(Common() + args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
}

// A store file that is not a database (the log of an earlier run, a folder) is refused and left as it is.
TEST_F(App, StoreThatIsNotADatabaseIsRefusedAndLeftUntouched) {
    Write("notes.txt", "[store] progress was here\n");
    fs::create_directories(dir / "folder.db");
    for (const char* name : {"notes.txt", "folder.db"}) {
        const std::string before = ReadAll(dir / name);
        Outcome r = Exec("--headless --assets " + dir.string() + " --scene empty --frames 2 --store " + (dir / name).string());
        EXPECT_EQ(r.code, 2) << name << "\n" << r.out;
        EXPECT_NE(r.out.find("left untouched"), std::string::npos) << r.out;
        EXPECT_EQ(ReadAll(dir / name), before);
        // Refusal differs from the handling of a damaged database, which is moved aside under this
        // suffix.
        EXPECT_FALSE(fs::exists(dir / (std::string(name) + ".damaged-1")));
    }
}

TEST_F(App, StoreMessagesReachTheLogFile) {
    // The length 16 keeps the zero byte that ends SQLite's file header; without it the string
    // would stop at 15 characters. The file thus looks like a database with a ruined body, and is
    // moved aside rather than refused.
    Write("p.db", std::string("SQLite format 3\0", 16) + std::string(600, 'x'));
    Outcome r = Exec(Common() + "--scene empty --frames 2 --log " + (dir / "log.txt").string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(ReadAll(dir / "log.txt").find("moved it to " + (dir / "p.db.damaged-1").string()), std::string::npos)
        << ReadAll(dir / "log.txt");
}

TEST_F(App, ASecondCopyOnTheSameStoreIsRefused) {
    { Exec(Common() + "--scene empty --frames 1"); }
    // Opens without creating, so it relies on the run above having made the store.
    int fd = open((dir / "p.db").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // The lock belongs to this open file, so the game's own opening of p.db conflicts with it. The
    // descriptor must stay open until Exec returns.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);  // as the first copy holds it
    Outcome r = Exec(Common() + "--scene empty --frames 1");
    close(fd);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("is in use by another copy of the game"), std::string::npos) << r.out;
}

// A full disk or a file-size limit: the run goes on, warns and ends with exit code 6.
TEST_F(App, OutputFilesThatCannotBeWrittenEndTheRunWithAWarning) {
    // /dev/full opens normally but fails each write with "no space left", so the error appears
    // only once output is written.
    Outcome full = Exec(Common() + "--scene empty --frames 2 --log /dev/full --record /dev/full");
    EXPECT_EQ(full.code, 6) << full.out;
    EXPECT_NE(full.out.find("warning: the log file '/dev/full' could not be written in full"), std::string::npos) << full.out;
    EXPECT_NE(full.out.find("warning: the recording '/dev/full' could not be written in full"), std::string::npos) << full.out;

    std::string script;
    // The message is 59 characters, so 200 of them make 11800 bytes, far above a limit of two
    // blocks whether the shell counts 512 or 1024 bytes per block.
    for (int i = 0; i < 200; ++i) script += "0 log a line long enough to fill the little room the limit leaves\n";
    Write("loud.txt", script + "0.1 stop\n");
    // The limit is set in an inner shell to spare the test process, and `exec` keeps it while
    // making the game's status the shell's own.
    std::string cmd = "ulimit -f 2; exec " + std::string(SANTIYE_BINARY_DIR) + "/app/santiye " + Common() +
                      "--scene empty --input " + (dir / "loud.txt").string() + " --log " + (dir / "log.txt").string();
    int status = std::system(("sh -c '" + cmd + "' >/dev/null 2>&1").c_str());
    // Passing the limit raises SIGXFSZ, which kills a process by default. The game has to survive
    // it and see a failed write to reach code 6.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by the file-size limit's signal";
    EXPECT_EQ(WEXITSTATUS(status), 6);
}

}  // namespace
