/*
 * Checks where elements end up on the screen and which of them count as shown or hit. The tests
 * set anchors, offsets and sizes in canvas units, run ui.Layout() and read back rectangles in
 * screen pixels, with the canvas scale factor joining the two. Layout has to run again after a
 * change, before the results are read. Screen y grows upwards, so anchor (1, 0) is the bottom
 * right corner.
 */
#include "tests/platform/ui/ui_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {

struct ScreenCase {
    Vec2 screen;
};

class LayoutOnScreens : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

// Desktop window, full HD, a 20:9 phone held sideways, a 4:3 tablet, a tiny window.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutOnScreens,
                         ::testing::Values(ScreenCase{{1280, 720}}, ScreenCase{{1920, 1080}}, ScreenCase{{2400, 1080}},
                                           ScreenCase{{1024, 768}}, ScreenCase{{640, 360}}),
                         [](const auto& info) {
                             // The cast to int gives names like "1280x720". std::to_string on a
                             // float would add a decimal point, which GoogleTest does not allow in
                             // a test name.
                             return std::to_string(int(info.param.screen.x)) + "x" + std::to_string(int(info.param.screen.y));
                         });

TEST_P(LayoutOnScreens, CornerControlsStayInTheirCornersAndOnScreen) {
    // Set before Layout, which places everything for this size.
    settings.screenSize = GetParam().screen;
    Vec2 s = GetParam().screen;
    auto& br = AddElement("BottomRight", {1, 0}, {-100, 90}, {160, 120});
    auto& tl = AddElement("TopLeft", {0, 1}, {100, -60}, {160, 80});
    ui.Layout();
    ScreenRect a = ui.ScreenRectOf(br), b = ui.ScreenRectOf(tl);
    for (const ScreenRect& r : {a, b}) {
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        // The small margin allows for float rounding when a scaled edge lies close to the screen's
        // border.
        EXPECT_LE(r.x + r.width, s.x + 0.01f);
        EXPECT_LE(r.y + r.height, s.y + 0.01f);
    }
    EXPECT_GT(a.center().x, s.x * 0.75f);
    EXPECT_LT(a.center().y, s.y * 0.3f);
    EXPECT_LT(b.center().x, s.x * 0.25f);
    EXPECT_GT(b.center().y, s.y * 0.7f);
    // Same shape on every screen: the canvas scales uniformly.
    EXPECT_NEAR(a.width / a.height, 160.0f / 120.0f, 1e-3f);
}

TEST_F(UiFixture, StretchedAnchorsFollowTheParentAndSizeDeltaInsets) {
    auto& panel = AddElement("Panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
    auto& fill = panel.CreateChild("Fill");
    auto& r = fill.AddComponent<UiRect>();
    r.SetAnchors({0, 0}, {1, 1}, {0.5f, 0.5f});
    // With anchors at the parent's corners, sizeDelta is added to the parent's size: 400 - 20 =
    // 380 by 200 - 20 = 180 units.
    r.sizeDelta = {-20, -20};
    ui.Layout();
    ScreenRect p = ui.ScreenRectOf(panel), f = ui.ScreenRectOf(fill);
    float scale = canvas->ScaleFactor(settings.screenSize);
    EXPECT_NEAR(f.width, p.width - 20 * scale, 1e-3f);
    EXPECT_NEAR(f.height, p.height - 20 * scale, 1e-3f);
    // The inset is shared by both sides, 10 units each, so the centre does not move.
    EXPECT_NEAR(f.center().x, p.center().x, 1e-3f);
}

TEST_F(UiFixture, ScaleFactorBlendsWidthAndHeight) {
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0;
    // Width gives 2560 / 1280 = 2 and height 720 / 720 = 1. A match of 0 takes the width and a
    // match of 1 the height.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor({2560, 720}), 2.0f);
    canvas->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor({2560, 720}), 1.0f);
    canvas->matchWidthOrHeight = 0.5f;
    // The blend is geometric: 2^0.5 * 1^0.5 = 1.414. A plain average would give 1.5.
    EXPECT_NEAR(canvas->ScaleFactor({2560, 720}), std::sqrt(2.0f), 1e-5f);
    canvas->scaleWithScreen = false;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor({2560, 720}), 1.0f);
}

TEST_F(UiFixture, RotatedElementIsHitWhereItIsDrawn) {
    // A long thin bar turned a quarter: it now stands upright.
    auto& bar = AddElement("Bar", {0.5f, 0.5f}, {0, 0}, {300, 20});
    bar.AddComponent<Image>();
    bar.transform().SetLocalEulerAngles({0, 0, 90});
    ui.Layout();
    Vec2 c = ui.ScreenRectOf(bar).center();
    float scale = canvas->ScaleFactor(settings.screenSize);
    // Turned upright, the bar reaches 150 units up and down but 10 to each side. 120 up is a hit,
    // and 120 to the right, which the unturned bar would cover, is a miss.
    EXPECT_EQ(ui.HitTest(c + Vec2(0, 120 * scale)), &bar);
    EXPECT_EQ(ui.HitTest(c + Vec2(120 * scale, 0)), nullptr);
}

TEST_F(UiFixture, NestedCanvasAndInactiveParentHideTheirElements) {
    auto& group = AddElement("Group", {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto& inner = group.AddComponent<Canvas>();
    auto& img = AddElement("Pic", {0.5f, 0.5f}, {0, 0}, {50, 50}, &group).AddComponent<Image>();
    ui.Layout();
    EXPECT_TRUE(ui.IsShown(img));
    inner.SetEnabled(false);
    ui.Layout();
    EXPECT_FALSE(ui.IsShown(img));
    // Switched on again, so that the next check depends on the inactive group alone.
    inner.SetEnabled(true);
    group.SetActive(false);
    ui.Layout();
    EXPECT_FALSE(ui.IsShown(img));
}

}  // namespace
