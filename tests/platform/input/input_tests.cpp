/*
 * Checks the Input state, the text scripts that feed it and the recorder that writes such scripts.
 * Events pushed into Input become visible through Frame, which also ends the one-frame states such
 * as key down and scroll. ParseInputScript turns text into timed events, ScriptPlayer applies them
 * as the runtime's clock reaches them, and InputRecorder captures a live session in a file. The
 * last test closes that circle by recording, loading and replaying a session and comparing the two
 * frame by frame.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"

using namespace eng;

namespace {

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes Frame advance the input. Without it a pressed key would not go through its down,
        // held and up states.
        rt.AddSystem(&input);
        rt.SetService<Input>(&input);
    }
    Runtime rt;
    Input input;
};

TEST_F(InputFixture, KeyDownAndUpLastOneFrame) {
    input.PressKey(Key::W);
    rt.Frame(0.02);
    EXPECT_TRUE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetKey(Key::W));
    rt.Frame(0.02);
    EXPECT_FALSE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetKey(Key::W));
    input.ReleaseKey(Key::W);
    rt.Frame(0.02);
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    EXPECT_FALSE(input.GetKey(Key::W));
    rt.Frame(0.02);
    EXPECT_FALSE(input.GetKeyUp(Key::W));
}

TEST_F(InputFixture, KeyboardAxisRampsAndSnapsThroughZero) {
    input.PressKey(Key::UpArrow);
    rt.Frame(0.1);
    // The axis climbs by 3 per second, so 0.1 s gives 0.3, while the raw axis jumps straight to 1.
    EXPECT_NEAR(input.GetAxis("Vertical"), 0.3f, 1e-5f);
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    rt.Simulate(1.0, 0.1);
    EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);
    // Up arrow and S drive the same axis in opposite directions. Ramping down from 1 would give
    // 0.7 after 0.1 s; the axis drops to zero first and reaches -0.3.
    input.ReleaseKey(Key::UpArrow);
    input.PressKey(Key::S);
    rt.Frame(0.1);
    EXPECT_NEAR(input.GetAxis("Vertical"), -0.3f, 1e-5f) << "reversing starts from zero";
    input.ReleaseKey(Key::S);
    rt.Simulate(1.0, 0.1);
    // Compared exactly: the release must settle on zero and not swing around it.
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
}

TEST_F(InputFixture, OnScreenAxisWinsWhileHeldAndJoysticksReadByName) {
    input.SetVirtualAxis("Horizontal", -0.5f);
    input.PressKey(Key::D);
    rt.Frame(0.02);
    EXPECT_EQ(input.GetAxis("Horizontal"), -0.5f);
    // Zero counts as letting go of the on-screen control, after which the held D key takes over
    // again.
    input.SetVirtualAxis("Horizontal", 0);
    rt.Frame(0.02);
    EXPECT_GT(input.GetAxis("Horizontal"), 0.0f);
    input.SetJoystick("vincana", {2.0f, -0.4f});
    EXPECT_EQ(input.Joystick("vincana"), Vec2(1.0f, -0.4f)) << "clamped to -1..1";
    // Unknown joystick and axis names read as zero and are not an error.
    EXPECT_EQ(input.Joystick("nobody"), Vec2(0));
    EXPECT_EQ(input.GetAxis("Nonsense"), 0.0f);
}

TEST_F(InputFixture, MouseAndScrollLastOneFrame) {
    input.AddMouseMotion(10, -20);
    input.AddScroll(1);
    rt.Frame(0.02);
    // Motion is scaled by 0.1 on its way to the axis, so 10 reads as 1.0 and -20 as -2.0; one
    // scroll notch likewise gives 0.1.
    EXPECT_NEAR(input.GetAxis("Mouse X"), 1.0f, 1e-6f);
    EXPECT_NEAR(input.GetAxis("Mouse Y"), -2.0f, 1e-6f);
    EXPECT_NEAR(input.GetAxis("Mouse ScrollWheel"), 0.1f, 1e-6f);
    rt.Frame(0.02);
    EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST(InputScript, ParsesEveryEvent) {
    std::string err;
    auto s = ParseInputScript(R"(# a comment
0.5 key down LeftShift
+0.5 key up LeftShift   # trailing comment
1 axis Vertical -1
1 joystick vincana 0.5 -0.25
2 button down Canvas/Crane/Up
2.1 button up Canvas/Crane/Up
2.1 pointer down 100 200
2.2 mouse 5 -5
2.2 scroll -2
3 screenshot out/a.png
3 log reached the zone
4 stop
)", "s.txt", err);
    ASSERT_TRUE(s) << err;
    // The opening comment line yields no event, and a trailing comment is cut off its line.
    ASSERT_EQ(s->events.size(), 12u);
    // A leading plus counts from the event before, so "+0.5" after 0.5 means 1.0.
    EXPECT_EQ(s->events[1].time, 1.0);
    EXPECT_EQ(s->events[1].key, Key::LeftShift);
    EXPECT_EQ(s->events[3].value, Vec2(0.5f, -0.25f));
    EXPECT_EQ(s->events[4].name, "Canvas/Crane/Up");
    // A log event takes the rest of its line, spaces included, as its text.
    EXPECT_EQ(s->events[10].name, "reached the zone");
    EXPECT_EQ(s->events[11].kind, ScriptEvent::Kind::Stop);
}

struct BadScript {
    const char* text;
    // Only part of the message has to match, so cases may leave out the file and line prefix.
    const char* expect;
};
TEST(InputScript, RefusesBadLinesWithFileAndLine) {
    const BadScript cases[] = {
        {"0 key down Shift", "s.txt:1: unknown key 'Shift'"},
        {"0 key press W", "s.txt:1: key needs 'down' or 'up'"},
        {"x key down W", "s.txt:1: bad time 'x'"},
        {"\n2 stop\n1 stop", "s.txt:3: time goes back"},
        {"0 axis Vertical fast", "bad axis value"},
        {"0 jump", "unknown event 'jump'"},
        {"0 joystick vincana 1", "joystick takes 3 argument(s)"},
        // Numbers must be finite and in range: a nan time would hold back every later event.
        {"nan key down W", "s.txt:1: bad time 'nan'"},
        {"+inf stop", "s.txt:1: bad time '+inf'"},
        {"1e999 stop", "bad time '1e999'"},
        {"2000000 stop", "is past the longest run"},
        {"0 axis Vertical nan", "bad axis value 'nan' (-1..1)"},
        {"0 axis Vertical 1.5", "bad axis value '1.5' (-1..1)"},
        {"0 joystick vincana 0 -inf", "bad joystick values"},
        {"0 pointer down 1e30 5", "bad pointer position"},
        {"0 mouse nan 0", "bad mouse motion"},
        {"0 scroll 1e9", "bad scroll notches"},
    };
    for (auto& c : cases) {
        std::string err;
        EXPECT_FALSE(ParseInputScript(c.text, "s.txt", err)) << c.text;
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    }
}

TEST(InputScript, RefusedMessagesQuoteAnExcerpt) {
    std::string err;
    // The unknown word is one mebibyte long. The message may quote only its beginning, or a broken
    // file would flood the log.
    EXPECT_FALSE(ParseInputScript("0 " + std::string(1u << 20, 'j'), "s.txt", err));
    EXPECT_NE(err.find("s.txt:1: unknown event 'jjjj"), std::string::npos) << err.substr(0, 200);
    EXPECT_LT(err.size(), 200u);
}

TEST(InputScript, OnlyRegularFilesAreRead) {
    std::string dir = ::testing::TempDir() + "input_script_files";
    std::string fifo = dir + "/fifo.txt";
    mkdir(dir.c_str(), 0700);
    // mkfifo fails if the name exists, so a pipe left by an earlier run that was cut short is
    // removed first.
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A plain read of these would go wrong in different ways: /dev/zero has no end, opening a pipe
    // waits for a writer, and a directory has no text. The loader has to look at the kind of file
    // first.
    for (const std::string& path : {std::string("/dev/zero"), fifo, dir}) {
        std::string err;
        EXPECT_FALSE(LoadInputScript(path, err)) << path;
        EXPECT_NE(err.find(path + ": is "), std::string::npos) << err;
    }
    // The pipe goes first because rmdir removes only an empty directory.
    unlink(fifo.c_str());
    rmdir(dir.c_str());
}

TEST_F(InputFixture, PlayerAppliesEventsAtTheirFrame) {
    std::string err;
    auto s = ParseInputScript("0.1 key down Space\n0.2 key up Space\n0.2 joystick vincyan 0 1\n0.3 stop\n", "s", err);
    ASSERT_TRUE(s);
    Runtime rt2;
    Input in2;
    ScriptPlayer player(rt2, in2, *s);
    // The player is added ahead of the input, and the frame numbers below expect an event to show
    // in the very frame that reaches its time.
    rt2.AddSystem(&player);
    rt2.AddSystem(&in2);
    int downFrame = -1, upFrame = -1;
    // The stop event at 0.3 falls in frame 6 and ends the loop; the limit of 20 keeps a lost stop
    // from hanging the test.
    for (int f = 1; f <= 20 && !rt2.QuitRequested(); ++f) {
        rt2.Frame(0.05);
        if (in2.GetKeyDown(Key::Space)) downFrame = f;
        if (in2.GetKeyUp(Key::Space)) upFrame = f;
    }
    EXPECT_EQ(downFrame, 2);  // time 0.10
    EXPECT_EQ(upFrame, 4);    // time 0.20
    EXPECT_EQ(in2.Joystick("vincyan"), Vec2(0, 1));
    EXPECT_TRUE(rt2.QuitRequested());
    EXPECT_TRUE(player.Finished());
}

}  // namespace

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/input/input_recorder.h"

namespace {

TEST(InputRecorder, ARecordedSessionPlaysBackTheSame) {
    // The process id keeps test runs that overlap on one machine from sharing a file.
    std::string path = (std::filesystem::temp_directory_path() / ("recorded_" + std::to_string(getpid()) + ".txt")).string();
    // What the keys and the mouse did, frame by frame, while playing.
    std::vector<std::string> live;
    std::vector<Vec2> pointer;
    {
        // The recorder lives only in this block, so it is destroyed before the file is loaded
        // below.
        Runtime rt;
        Input input;
        InputRecorder rec(rt, input, path);
        ASSERT_TRUE(rec.Ok());
        rt.AddSystem(&rec);
        rt.AddSystem(&input);
        for (int f = 1; f <= 40; ++f) {
            if (f == 3) input.PressKey(Key::W);
            if (f == 5) input.AddMouseMotion(12, -4);
            if (f == 8) rec.OnPointer({100, 200}, PointerPhase::Down);
            if (f == 9) rec.OnPointer({130, 200}, PointerPhase::Move);
            // A second move within frame 9. Only this one is expected back, so a drag is recorded
            // with at most one move for that frame.
            if (f == 9) rec.OnPointer({150, 210}, PointerPhase::Move);
            if (f == 12) rec.OnPointer({150, 210}, PointerPhase::Up);
            if (f == 20) input.ReleaseKey(Key::W);
            if (f == 25) input.AddScroll(2);
            rt.Frame(0.02);
            // Joins the key state and two axes into one string, so that a single comparison per
            // frame covers them all.
            live.push_back(std::to_string(input.GetKey(Key::W)) + std::to_string(input.GetAxis("Mouse X")) +
                           std::to_string(input.GetAxis("Mouse ScrollWheel")));
        }
    }
    std::string err;
    auto script = LoadInputScript(path, err);
    ASSERT_TRUE(script) << err;
    ASSERT_FALSE(script->events.empty());
    // The session never asks for a stop; the recorder adds one as the final event.
    EXPECT_EQ(script->events.back().kind, ScriptEvent::Kind::Stop);

    Runtime rt;
    Input input;
    ScriptPlayer player(rt, input, *script);
    player.onPointer = [&](Vec2 p, PointerPhase) { pointer.push_back(p); };
    rt.AddSystem(&player);
    rt.AddSystem(&input);
    std::vector<std::string> replayed;
    // The same number of frames with the same step as in the recording, so that events fall due in
    // the frames they came from.
    for (int f = 1; f <= 40; ++f) {
        rt.Frame(0.02);
        replayed.push_back(std::to_string(input.GetKey(Key::W)) + std::to_string(input.GetAxis("Mouse X")) +
                           std::to_string(input.GetAxis("Mouse ScrollWheel")));
    }
    EXPECT_EQ(replayed, live);
    // Down, the last move of the drag's frame, up.
    EXPECT_EQ(pointer, (std::vector<Vec2>{{100, 200}, {150, 210}, {150, 210}}));
    std::filesystem::remove(path);
}

}  // namespace
