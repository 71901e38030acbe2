// A headless input script plays the crane truck through a whole job: drive to a
// spot, open the outriggers, power the crane, raise the cabin, slew, luff and
// extend the boom, then bring everything home, switch off and drive on.
#include <gtest/gtest.h>

#include "platform/input/input_script.h"
#include "tests/game/crane/crane_rig.h"

using namespace crane_test;

namespace {

const char* const kJob = R"(
# drive to the spot and stop
0.5   axis Vertical 1
3.5   axis Vertical 0
3.5   key down Space
5.5   key up Space
# crane on, outriggers out
6.0   key down P
6.1   key up P
6.3   button down CraneCanvas/Open
7.8   button up CraneCanvas/Open
# cabin up, slew, luff, extend
8.0   key down LeftAlt
8.0   key down UpArrow
9.5   key up UpArrow
9.5   key up LeftAlt
9.6   key down LeftControl
9.6   key down LeftArrow
11.6  key up LeftArrow
11.6  key down UpArrow
14.6  key up UpArrow
14.6  key up LeftControl
14.7  key down LeftShift
14.7  key down UpArrow
21.7  key up UpArrow
# everything home
21.7  key down DownArrow
28.7  key up DownArrow
28.7  key up LeftShift
28.8  key down LeftControl
28.8  key down DownArrow
32.3  key up DownArrow
32.3  key down RightArrow
34.3  key up RightArrow
34.3  key up LeftControl
34.4  key down LeftAlt
34.4  key down DownArrow
36.4  key up DownArrow
36.4  key up LeftAlt
36.5  button down CraneCanvas/Close
38.0  button up CraneCanvas/Close
38.2  key down P
38.3  key up P
38.5  axis Vertical 1
40.5  axis Vertical 0
)";

float BeamDistance(CraneRig& rig) { return std::fabs(rig.support->supportFL->localPosition().x) - 1.0f; }

TEST(CraneJob, DrivesSetsUpWorksAndGoesHome) {
    CraneRig rig(true);
    std::string error;
    auto script = eng::ParseInputScript(kJob, "crane_job.txt", error);
    ASSERT_TRUE(script) << error;
    eng::ScriptPlayer player(rig.rt, rig.input, *script);
    rig.rt.AddSystem(&player);
    rig.ui->Connect(player);
    rig.ReleaseHook();  // the hook winch is not part of this rig: the hook hangs free from the start

    auto runTo = [&](double t) { rig.Run(t - rig.rt.time().time); };
    const float z0 = rig.root->transform().position().z;
    runTo(6.0);
    const float spot = rig.root->transform().position().z;
    EXPECT_GT(spot - z0, 10.0f) << "drove to the spot";
    EXPECT_LT(eng::Length(rig.body->velocity()), 0.2f) << "and stopped";

    runTo(8.0);
    EXPECT_TRUE(rig.crane->onCraneCom_Bool);
    EXPECT_FALSE(rig.car->powerCarBool);
    EXPECT_FLOAT_EQ(BeamDistance(rig), 1.5f);
    EXPECT_FLOAT_EQ(rig.support->liftBR->localPosition().y, -1.0f);

    runTo(9.6);
    EXPECT_NEAR(rig.Private("arrow_FloatCabin"), 15, 0.25f);
    runTo(11.6);
    EXPECT_NEAR(rig.Private("rotationImage"), -40, 0.5f);
    EXPECT_EQ(rig.crane->displayRot->text, "NO");
    runTo(14.7);
    EXPECT_NEAR(rig.crane->arrowUp_Float, 30, 0.25f);
    EXPECT_NEAR(rig.crane->displayArrow, 36, 0.3f);
    runTo(21.7);
    EXPECT_EQ(rig.crane->disArrowInt, 113);
    EXPECT_EQ(rig.crane->distanceArrow->text, "113");

    runTo(38.2);
    EXPECT_EQ(rig.crane->disArrowInt, 0);
    EXPECT_FLOAT_EQ(rig.crane->displayArrow, 0);
    EXPECT_FLOAT_EQ(rig.crane->arrowUp_Float, 0);
    EXPECT_EQ(rig.crane->displayRot->text, "CENTER");
    EXPECT_FLOAT_EQ(rig.Private("arrow_FloatCabin"), 0);
    EXPECT_FLOAT_EQ(BeamDistance(rig), 0.0f);
    EXPECT_FLOAT_EQ(rig.support->liftBR->localPosition().y, 0.0f);

    runTo(41.0);
    EXPECT_FALSE(rig.crane->onCraneCom_Bool);
    EXPECT_TRUE(rig.car->powerCarBool);
    EXPECT_GT(rig.root->transform().position().z - spot, 5.0f) << "drove on after switching off";
    EXPECT_FALSE(eng::Log::CapturedContains("missing reference"));
}

}  // namespace
