// The crane truck prefab and its canvas as a level places them: they load, the
// interlock thresholds are reachable with their values, the display reads 0 home
// and 113 fully out, and the on-screen controls call the crane's operations.
#include <gtest/gtest.h>

#include "tests/game/crane/prefab_scene.h"

namespace {

using crane_test::CranePrefab;

TEST_F(CranePrefab, ValuesMakeTheInterlocksReachable) {
    EXPECT_GT(crane->maxValuearrowCabin, 9.35f);
    EXPECT_LT(crane->AF_min.z, 2.62f);
    EXPECT_GE(crane->AF_max.z, 2.62f);
    EXPECT_EQ(crane->arrowCabinFor->localPosition(), crane->AF_max);  // the cabin starts home
    EXPECT_EQ(crane->hookC1->GetComponent<eng::Rigidbody>(), nullptr);  // the hook starts stowed
    EXPECT_EQ(crane->lightCrane.size(), 2u);
    EXPECT_EQ(crane->panelCrane.size(), 3u);
}

TEST_F(CranePrefab, DisplayReadsZeroHomeAndOneHundredThirteenOut) {
    rt.Simulate(0.5);
    Press("CraneTruck/CraneCanvas/Power", 0.1);
    ASSERT_TRUE(crane->onCraneCom_Bool);
    EXPECT_EQ(crane->disArrowInt, 0);
    EXPECT_EQ(crane->distanceArrow->text, "0");
    crane->hookC1->AddComponent<eng::Rigidbody>().isKinematic = true;  // released, as the winch does
    HoldKeys({crane->backArrowKey, crane->aBKeyArrowFor}, 12);
    EXPECT_EQ(crane->disArrowInt, 113);
    HoldKeys({crane->forArrowKey, crane->aBKeyArrowFor}, 12);
    EXPECT_EQ(crane->disArrowInt, 0);
}

TEST_F(CranePrefab, CanvasControlsDriveTheCrane) {
    rt.Simulate(0.5);
    Press("CraneTruck/CraneCanvas/Power", 0.1);
    ASSERT_TRUE(crane->onCraneCom_Bool);
    EXPECT_EQ(crane->powerCrane->color, shared::kPowerOn);
    Press("CraneTruck/CraneCanvas/Open", 2.0);
    EXPECT_NEAR(support->disFloat_FL, 1.6f, 1e-3f);
    EXPECT_FLOAT_EQ(support->liftBR->localPosition().y, -0.4f);
    Press("CraneTruck/CraneCanvas/Corners/ButtonFR", 0.02);
    EXPECT_EQ(support->lightFR->color, shared::kIdle);
    Press("CraneTruck/CraneCanvas/StandButton", 0.02);  // deselecting made this a placing action
    EXPECT_EQ(support->supportDetFL->gameObject().parent(), &support->pointLiftFL->gameObject());
    EXPECT_EQ(support->supportDetFR->gameObject().parent(), &support->pointCraneFR->gameObject());
    float& dial = crane_test::FieldOf<float>(*crane, "rotationImage");
    // A finger holds the slew button: the crane turns every frame it is held, as with the stick
    // held out (the stick's one frame of delay at each end), and needs neither cabin nor hook.
    const eng::ScreenRect slew = ui->ScreenRectOf(*rt.Find("CraneTruck/CraneCanvas/Motion/Govdesag"));
    ui->PointerDown(1, slew.center());
    rt.Simulate(1.0);
    ui->PointerUp(1, slew.center());
    rt.Simulate(0.1);
    EXPECT_NEAR(dial, -crane->speedRot * 1.0f, crane->speedRot * 0.02f * 1.5f);
    EXPECT_EQ(crane->displayRot->text, "NO");
    const float slewed = dial;
    rt.Simulate(1.0);
    EXPECT_EQ(dial, slewed) << "let go, it stops";
    // The cabin buttons hold the cabin's keys: raised past the slewing threshold in 1.5 s.
    float& cabin = crane_test::FieldOf<float>(*crane, "arrow_FloatCabin");
    Press("CraneTruck/CraneCanvas/Motion/KabinKaldir", 1.5);
    EXPECT_GT(cabin, 9.35f);
    Press("CraneTruck/CraneCanvas/Motion/KabinIndir", 3.0);
    EXPECT_EQ(cabin, 0.0f);
    EXPECT_FALSE(eng::Log::CapturedContains("missing reference"));
}

}  // namespace
