/*
 * Checks how coroutine sequences started by a component wait, resume, stop and end as the Runtime
 * advances. Seq's sequences write a label and the current game time into marks, and the tests read
 * order and timing from that list. A sequence runs up to its first wait inside StartSequence;
 * after that only Frame or Simulate moves it on. The last test covers a pause, in which frames
 * continue while game time stands still.
 */
#include <gtest/gtest.h>

#include "platform/core/core.h"
#include "tests/support/quiet_log.h"

using namespace eng;

namespace {

class Seq : public Component {
    ENG_COMPONENT(Seq)
public:
    std::vector<std::pair<std::string, double>> marks;
    // Stamps the label with game time, not real time, so a mark shows the clock of the frame in
    // which the sequence resumed.
    void Mark(const std::string& m) { marks.push_back({m, time().time}); }

    Sequence Waits(double seconds) {
        Mark("begin");
        co_await WaitSeconds(seconds);
        Mark("after wait");
    }
    Sequence Frames() {
        Mark("f0");
        co_await NextFrame();
        Mark("f1");
        co_await NextFrame();
        Mark("f2");
    }
    Sequence EndOf() {
        co_await EndOfFrame();
        Mark("end of frame");
    }
    Ref<Transform> missing;
    void Bind(FieldVisitor& f) override { ENG_FIELD(f, missing); }
    Sequence UsesMissing() {
        co_await NextFrame();
        // missing is never assigned, so the sequence ends here and the mark below is not reached.
        missing->SetPosition({});
        Mark("never");
    }
    // Leaves a marker in each frame, which lets a test tell whether a sequence resumed before or
    // after this call point.
    void OnAfterFrame() override { Mark("after-frames"); }
};

class SequenceFixture : public ::testing::Test {
protected:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    void SetUp() override {
        obj = &rt.CreateObject("S");
        s = &obj->AddComponent<Seq>();
        // Runs one frame up front and drops its marks, so the tests begin with the clock at 0.02
        // and an empty list.
        rt.Frame(0.02);
        s->marks.clear();
    }
    // Gives the time of the first mark with that label, or -1 if there is none; game time is not
    // negative in these tests.
    double TimeOf(const std::string& m) {
        for (auto& [k, t] : s->marks)
            if (k == m) return t;
        return -1;
    }
    Runtime rt;
    GameObject* obj = nullptr;
    Seq* s = nullptr;
};

TEST_F(SequenceFixture, SecondsAcrossUnevenFrames) {
    s->StartSequence("w", s->Waits(1.0));
    EXPECT_EQ(s->marks.front().first, "begin") << "runs at once up to its first wait";
    // The clock passes 0.32, 0.37, 0.77, 0.97 and 0.98, which are all short of 1.02, before the
    // last frame takes it to 1.28.
    const double dts[] = {0.3, 0.05, 0.4, 0.2, 0.01, 0.3};
    for (double dt : dts) rt.Frame(dt);
    // Started at 0.02; 0.02 + 1.0 is first reached in the frame at 1.28.
    EXPECT_NEAR(TimeOf("after wait"), 1.28, 1e-9);
}

TEST_F(SequenceFixture, NextFrameResumesOncePerFrameAfterFrameSteps) {
    s->StartSequence("f", s->Frames());
    rt.Frame(0.02);
    rt.Frame(0.02);
    std::vector<std::string> order;
    for (auto& [k, t] : s->marks) order.push_back(k);
    // f0 comes from StartSequence itself. Each frame then resumes the sequence once, ahead of that
    // frame's OnAfterFrame.
    EXPECT_EQ(order, (std::vector<std::string>{"f0", "f1", "after-frames", "f2", "after-frames"}));
}

TEST_F(SequenceFixture, EndOfFrameResumesInTheSameFrame) {
    s->StartSequence("e", s->EndOf());
    rt.Frame(0.02);
    ASSERT_GE(s->marks.size(), 2u);
    EXPECT_EQ(s->marks[0].first, "after-frames");
    EXPECT_EQ(s->marks[1].first, "end of frame");
    // Equal times prove that the resume belongs to the same frame and not to the start of the
    // next.
    EXPECT_DOUBLE_EQ(s->marks[1].second, s->marks[0].second);
}

TEST_F(SequenceFixture, StopByNameStopsEveryOneOfThatName) {
    s->StartSequence("w", s->Waits(0.1));
    s->StartSequence("w", s->Waits(0.1));
    s->StartSequence("other", s->Waits(0.1));
    EXPECT_EQ(s->RunningSequences("w"), 2);
    s->StopSequence("w");
    EXPECT_EQ(s->RunningSequences("w"), 0);
    // Long enough for the 0.1 wait to finish, so a sequence that had survived the stop would add a
    // second mark.
    rt.Simulate(0.2);
    int done = 0;
    for (auto& [k, t] : s->marks) done += k == "after wait";
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceFixture, EndsWithItsObject) {
    s->StartSequence("w", s->Waits(0.1));
    rt.Destroy(*obj);
    // The object is freed at the end of this frame, so obj and s dangle from here on and must not
    // be used.
    rt.Frame(0.02);
    rt.Simulate(0.3);  // must not resume into a freed component (ASan would tell)
    SUCCEED();
}

TEST_F(SequenceFixture, PausesWhileItsObjectIsInactive) {
    s->StartSequence("w", s->Waits(0.1));
    obj->SetActive(false);
    rt.Simulate(0.5);
    EXPECT_EQ(TimeOf("after wait"), -1);
    obj->SetActive(true);
    rt.Frame(0.02);
    // The wait was due at 0.12, while the object was inactive. Game time still went on to 0.52, so
    // the sequence resumes in the first frame after reactivation, at 0.54.
    EXPECT_GT(TimeOf("after wait"), 0.5);
}

TEST_F(SequenceFixture, DisabledComponentKeepsItsSequencesRunning) {
    s->StartSequence("w", s->Waits(0.1));
    // Disabling only the component is weaker than deactivating its object: the sequence still
    // finishes.
    s->SetEnabled(false);
    rt.Simulate(0.2);
    EXPECT_GT(TimeOf("after wait"), 0);
}

TEST_F(SequenceFixture, MissingReferenceEndsTheSequence) {
    s->StartSequence("m", s->UsesMissing());
    rt.Simulate(0.1);
    EXPECT_EQ(TimeOf("never"), -1);
    EXPECT_EQ(s->RunningSequences("m"), 0);
    EXPECT_TRUE(Log::CapturedContains("field 'missing'"));
}

}  // namespace

namespace {

class StepCount : public Component {
    ENG_COMPONENT(StepCount)
public:
    int physics = 0, frames = 0;
    void OnPhysicsStep() override { ++physics; }
    void OnFrame() override { ++frames; }
};

// A pause (time scale 0) holds game time, physics steps and every waiting sequence; real time and the
// frame steps go on, and a scene load starts unpaused.
TEST(Pause, HoldsGameTimePhysicsAndSequences) {
    Runtime rt;
    auto& o = rt.CreateObject("O");
    auto& s = o.AddComponent<Seq>();
    auto& steps = o.AddComponent<StepCount>();
    rt.Frame(0.02);
    s.StartSequence("frames", s.Frames());
    s.StartSequence("wait", s.Waits(0.1));
    // Leaves out "after-frames", which keeps growing during a pause because OnAfterFrame still
    // runs.
    auto sequenceMarks = [&] {
        std::vector<std::string> m;
        for (auto& [name, t] : s.marks)
            if (name != "after-frames") m.push_back(name);
        return m;
    };
    // Both sequences are in the middle of a wait at this point, one for a frame and one for
    // seconds.
    rt.mutableTime().timeScale = 0;
    const double game = rt.time().time;
    const auto marks = sequenceMarks();
    const int physics = steps.physics, frames = steps.frames;
    for (int i = 0; i < 50; ++i) rt.Frame(0.02);
    EXPECT_EQ(steps.physics, physics) << "no physics step while paused";
    EXPECT_EQ(steps.frames, frames + 50) << "frame steps go on (menus, the camera)";
    EXPECT_DOUBLE_EQ(rt.time().time, game);
    // One frame of 0.02 before the pause and 50 during it add up to 1.02.
    EXPECT_NEAR(rt.time().realTime, 1.02, 1e-9);
    EXPECT_EQ(rt.time().deltaTime, 0.0f);
    EXPECT_EQ(sequenceMarks(), marks) << "no sequence moved on while paused";
    rt.mutableTime().timeScale = 1;
    // Six frames give 0.12 of game time, just over the 0.1 wait, of which nothing was used up
    // during the pause.
    for (int i = 0; i < 6; ++i) rt.Frame(0.02);
    EXPECT_EQ(sequenceMarks().back(), "after wait") << "the wait ends 0.1 s of game time after it began";
    rt.RegisterScene("next", [](Runtime&, std::vector<std::unique_ptr<GameObject>>&, std::string&) { return true; });
    rt.mutableTime().timeScale = 0;
    // The load replaces the scene that holds o, so s and steps are not touched after it.
    ASSERT_TRUE(rt.LoadSceneNow("next"));
    EXPECT_EQ(rt.time().timeScale, 1.0f);
}

}  // namespace
