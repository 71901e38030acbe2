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
    Press("CraneTruck/CraneCanvas/Motion/Govdesag", 1.0);  // acts until the next joystick read: one frame
    EXPECT_NEAR(dial, -crane->speedRot * 0.02f, 1e-5f);
    // A finger drags the stick "vincana" right: touch slewing needs neither cabin nor hook.
    const eng::ScreenRect stick = ui->ScreenRectOf(*rt.Find("CraneTruck/CraneCanvas/vincana"));
    ui->PointerDown(1, stick.center());
    ui->PointerMove(1, stick.center() + eng::Vec2(stick.width, 0));
    rt.Simulate(1.0);
    ui->PointerUp(1, stick.center());
    rt.Simulate(0.1);
    EXPECT_NEAR(dial, -crane->speedRot * 1.02f, 1e-3f);
    EXPECT_EQ(crane->displayRot->text, "NO");
    EXPECT_FALSE(eng::Log::CapturedContains("missing reference"));
}

}  // namespace
