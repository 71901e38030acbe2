// Feedback while parking: the ground marks and the HUD's zone map show which trigger sees the truck, and
// the hold fills while it stands in the zone.
#include <gtest/gtest.h>

#include "game/flow/parking_marks.h"
#include "platform/ui/ui.h"
#include "tests/app/levels/level_run.h"

namespace hud {
namespace {

const std::string kZone = "Levels/Level0/Zone/";
const std::string kMap = "Levels/Level0/LevelUI/ParkMap/";

bool MarkSeen(levels::LevelRun& run, const std::string& mark) {
    auto* m = run.rt().Find(kZone + mark)->GetComponent<flow::ParkingMark>();
    return m->Seen();
}

eng::Color LampColor(levels::LevelRun& run, const std::string& lamp) {
    return run.rt().Find(kMap + lamp)->GetComponent<eng::Image>()->color;
}

// Parked 2 m short of the centre: the nose misses the front trigger and the front of the body misses the
// two front spots; the marks and the map say so, and the level is not won.
TEST(ParkingFeedback, TwoMetresShortShowsWhichTriggersMiss) {
    levels::LevelRun run("park_short");
    ASSERT_TRUE(run.Start("dozer", 0, "assets/scripts/level0-short.txt")) << run.error;
    run.Simulate(14.2);
    const float z = run.rt().Find("Levels/Level0/Truck")->transform().position().z;
    EXPECT_NEAR(40.0f - z, 2.0f, 0.3f) << "the script stops the truck 2 m short";
    struct Expect {
        const char* mark;
        const char* lamp;
        bool seen;
    };
    for (const Expect& e : {Expect{"Mark1", "Park1", false}, Expect{"Mark2", "Park2", false},
                            Expect{"Mark3", "Park3", true}, Expect{"Mark4", "Park4", true},
                            Expect{"MarkFront", "Front", false}, Expect{"MarkBack", "Back", false}}) {
        EXPECT_EQ(MarkSeen(run, e.mark), e.seen) << e.mark;
        auto* mark = run.rt().Find(kZone + e.mark)->GetComponent<flow::ParkingMark>();
        auto* lamp = run.rt().Find(kMap + e.lamp)->GetComponent<flow::ParkingMark>();
        EXPECT_EQ(LampColor(run, e.lamp), e.seen ? lamp->seen : lamp->missing) << e.lamp;
        EXPECT_EQ(mark->mark->material()->color, e.seen ? mark->seen : mark->missing) << e.mark;
    }
    EXPECT_FALSE(run.Manager()->FinisheD);
    EXPECT_FALSE(run.rt().Find("UI/Countdown")->activeSelf()) << "no hold starts";
}

// Parked in the middle: every mark green, the hold bar fills over the 4 seconds, and the level is won.
TEST(ParkingFeedback, TheHoldFillsWhileEveryTriggerSeesTheTruck) {
    levels::LevelRun run("park_hold");
    ASSERT_TRUE(run.Start("dozer", 0, "assets/scripts/level0.txt")) << run.error;
    run.Simulate(0.1);
    ASSERT_NE(run.Manager(), nullptr);
    float last = -1;
    bool filled = false;
    for (int i = 0; i < 900 && !run.Manager()->FinisheD; ++i) {
        run.Simulate(0.02);
        if (!run.rt().Find("UI/Countdown")->activeSelf()) continue;
        for (const char* m : {"Mark1", "Mark2", "Mark3", "Mark4", "MarkFront", "MarkBack"}) ASSERT_TRUE(MarkSeen(run, m)) << m;
        float w = run.rt().Find("UI/Countdown/Bar/Fill")->GetComponent<eng::UiRect>()->sizeDelta.x;
        EXPECT_GE(w, last) << "the bar only grows while the truck stands";
        last = w;
        filled = filled || w > 250;
    }
    EXPECT_TRUE(run.Manager()->FinisheD);
    EXPECT_TRUE(filled) << "the bar came near full before the win";
}

}  // namespace
}  // namespace hud
