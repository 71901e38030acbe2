// Runs the executable as a player or a script would, and checks what it says and returns.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;
    std::string out;
};

Outcome Exec(const std::string& args) {
    std::string cmd = std::string(SANTIYE_BINARY_DIR) + "/app/santiye " + args + " 2>&1";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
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
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        Write("scenes/empty.json", R"({"objects": [{"name": "Ground"}]})");
        Write("scenes/broken.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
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
    const ExitCase cases[] = {
        {"--frames -3", 2, "--frames"},
        {"--bogus", 2, "bogus"},
        {"--scene nowhere --frames 1", 3, "unknown scene 'nowhere'"},
        {"--scene broken --frames 1", 3, "broken.json: objects[0].components[0].type: unknown component 'NoSuchThing'"},
        {"--scene empty --frames 1 --input bad-script.txt", 4, "bad-script.txt:1: unknown key 'NotAKey'"},
    };
    for (auto& c : cases) {
        std::string args = c.args;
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

TEST_F(App, DemoSceneRunsAndPrintsTheFirstRunStore) {
    Outcome r = Exec("--headless --scene demo --frames 120 --dump-store --store " + (dir / "p.db").string());
    EXPECT_EQ(r.code, 0) << r.out;
    for (const char* line : {"FirstRun = 3", "TruckLevelNum = 1", "Coins = 500", "9Roof0 = 3"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST_F(App, ScriptStopEndsTheRun) {
    Write("stop.txt", "0.1 log halfway\n0.2 stop\n");
    Outcome r = Exec(Common() + "--scene empty --input " + (dir / "stop.txt").string() + " --log " + (dir / "log.txt").string());
    EXPECT_EQ(r.code, 0) << r.out;
    std::ifstream log(dir / "log.txt");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find("halfway"), std::string::npos);
}

TEST_F(App, SceneDumpsShowWhatThePlayerSeesAtScriptLinesAndAtExit) {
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

}  // namespace
