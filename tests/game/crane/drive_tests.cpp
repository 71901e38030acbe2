// The input script assets/scripts/crane_job.txt plays the crane truck prefab through
// a whole job: drive to a spot, open the outriggers, power the crane, raise the
// cabin, slew, luff and extend the boom, bring everything home, switch off, drive on.
#include <gtest/gtest.h>

#include "platform/input/input_script.h"
#include "tests/game/crane/prefab_scene.h"

namespace {

using crane_test::CranePrefab;

// Plays the input script against the whole truck prefab and stops at fixed script times to compare
// the state with what the keys so far should have caused. The checkpoints depend on the script's
// timing: shifting a key in the script means moving the times here too.
TEST_F(CranePrefab, ScriptedJobFromDriveToDriveOn) {
    std::string error;
    auto script = eng::LoadInputScript(std::string(SANTIYE_SOURCE_DIR) + "/assets/scripts/crane_job.txt", error);
    ASSERT_TRUE(script) << error;
    eng::ScriptPlayer player(rt, input, *script);
    rt.AddSystem(&player);
    ui->Connect(player);
    // References into the crane's own fields, found by name, so they show the current value after
    // each run without another lookup.
    float& dial = crane_test::FieldOf<float>(*crane, "rotationImage");
    float& cabinAngle = crane_test::FieldOf<float>(*crane, "arrow_FloatCabin");
    // Takes an absolute time on the runtime clock and simulates what is left until then, so
    // checkpoints must come in ascending order: runTo(9.4) after runTo(7.0) simulates 2.4 s.
    auto runTo = [&](double t) { rt.Simulate(t - rt.time().time); };
    // How far the front left beam has slid out from its stowed |x| of 1; a reading of 1.6 means
    // |x| is 2.6, whichever side it is on.
    auto beamDistance = [&] { return std::fabs(support->supportFL->localPosition().x) - 1.0f; };

    const float z0 = truck->transform().position().z;
    runTo(7.0);
    const float spot = truck->transform().position().z;
    EXPECT_GT(spot - z0, 10.0f) << "drove to the spot";
    EXPECT_LT(eng::Length(car->rigCrane->velocity()), 0.2f) << "and stopped";

    runTo(9.4);
    EXPECT_TRUE(crane->onCraneCom_Bool);
    EXPECT_FALSE(car->powerCarBool);
    EXPECT_FLOAT_EQ(beamDistance(), 1.6f);
    EXPECT_FLOAT_EQ(support->liftBR->localPosition().y, -0.4f);
    // The body is put on by hand and destroyed again once the boom is home, before the script's
    // switch-off is checked.
    crane->hookC1->AddComponent<eng::Rigidbody>().isKinematic = true;  // the winch releases the hook

    runTo(11.6);
    EXPECT_NEAR(cabinAngle, 16, 0.2f);
    runTo(14.6);
    EXPECT_NEAR(dial, -36, 0.3f);
    EXPECT_EQ(crane->displayRot->text, "NO");
    runTo(17.7);
    EXPECT_NEAR(crane->arrowUp_Float, 24, 0.2f);
    runTo(29.7);
    EXPECT_EQ(crane->disArrowInt, 113);
    EXPECT_EQ(crane->distanceArrow->text, "113");

    runTo(54.1);
    EXPECT_EQ(crane->disArrowInt, 0);
    EXPECT_FLOAT_EQ(crane->displayArrow, 0);
    EXPECT_FLOAT_EQ(crane->arrowUp_Float, 0);
    EXPECT_EQ(crane->displayRot->text, "CENTER");
    EXPECT_FLOAT_EQ(cabinAngle, 0);
    EXPECT_FLOAT_EQ(beamDistance(), 0.0f);
    EXPECT_FLOAT_EQ(support->liftBR->localPosition().y, 0.0f);
    crane->hookC1->GetComponent<eng::Rigidbody>()->Destroy();  // stowed again

    runTo(58.0);
    EXPECT_FALSE(crane->onCraneCom_Bool) << "the power key switched off with the boom home";
    EXPECT_TRUE(car->powerCarBool);
    EXPECT_GT(truck->transform().position().z - spot, 5.0f) << "drove on after switching off";
    // Checked last so that it covers the log of the whole job.
    EXPECT_FALSE(eng::Log::CapturedContains("missing reference"));
}

}  // namespace
