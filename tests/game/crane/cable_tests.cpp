// The crane cables, the hook-height readout and the boom-tip camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "game/crane/zelk_compact_cable.h"
#include "game/crane/hook_view.h"
#include "tests/game/crane/hook_rig.h"

using namespace crane;

using eng::Vec3;
using hook_test::HookRig;

namespace {

// Hangs the cable component on a hook rig with points for six lines: two runs from the upper
// structure to the boom head, and four falls between the head and the hook. The tests move the rig
// and compare the drawn lines with the points' new positions.
class Cables : public ::testing::Test {
protected:
    void SetUp() override {
        cable = &r.craneObj->AddComponent<ZelkCompactCable>();
        ZelkCompactCable& c = *cable;
        eng::GameObject& upper = r.upper->gameObject();
        c.lineA1 = &Point(upper, "RunA1", {0, 1.2f, -1});
        c.lineA2 = &Point(*r.head, "RunA2", {0, 0.3f, 0});
        c.lineB1 = &Point(upper, "RunB1", {0.2f, 1.2f, -1});
        c.lineB2 = &Point(*r.head, "RunB2", {0.2f, 0.3f, 0});
        c.lineMat = eng::MakeMaterial(eng::Colors::Black, "Unlit");
        // Tables of pointers to the numbered fields let one loop fill both ends of each fall. Top
        // and bottom share the same x and z offsets: fall 1 goes from (-0.1, -0.3, 0.1) on the
        // head to (-0.1, 1.1, 0.1) on the hook, and the four together form the corners of a
        // square.
        eng::Ref<eng::Transform>* tops[] = {&c.lineArrow1, &c.lineArrow2, &c.lineArrow3, &c.lineArrow4};
        eng::Ref<eng::Transform>* bottoms[] = {&c.lineHook1, &c.lineHook2, &c.lineHook3, &c.lineHook4};
        const float sx[] = {-0.1f, 0.1f, 0.1f, -0.1f}, sz[] = {0.1f, 0.1f, -0.1f, -0.1f};
        for (int i = 0; i < 4; ++i) {
            *tops[i] = &Point(*r.head, "Fall" + std::to_string(i + 1), {sx[i], -0.3f, sz[i]});
            *bottoms[i] = &Point(*r.hookObj, "Sheave" + std::to_string(i + 1), {sx[i], 1.1f, sz[i]});
        }
        // A child of the crane object and not of the head, so moving the head does not carry it
        // along.
        sheave = &Point(*r.craneObj, "SheaveBlock", r.head->transform().position());
        c.lookAtLineArrow = sheave;
        // Centred between the four lower fall ends, at their height of 1.1.
        c.lookAtLineHook = &Point(*r.hookObj, "Top", {0, 1.1f, 0});
    }

    // The position is local, so the point travels with its parent. The tests rely on this when
    // they swing the hook or move the head.
    static eng::Transform& Point(eng::GameObject& parent, const std::string& name, Vec3 local) {
        auto& o = parent.CreateChild(name);
        o.transform().SetLocalPosition(local);
        return o.transform();
    }

    /// Every line drawn between the current world positions of its ends, at its width.
    void ExpectLinesOnTheirEnds() {
        ZelkCompactCable& c = *cable;
        // The from end is the object that carries the renderer. For the falls that is the hook
        // side, so their first point is the lower one; swapping the ends here would make the
        // lookup fail.
        struct Line {
            eng::Transform *from, *to;
            float width;
        } lines[] = {{&*c.lineA1, &*c.lineA2, 0.037f},     {&*c.lineB1, &*c.lineB2, 0.017f},
                     {&*c.lineHook1, &*c.lineArrow1, 0.037f}, {&*c.lineHook2, &*c.lineArrow2, 0.037f},
                     {&*c.lineHook3, &*c.lineArrow3, 0.037f}, {&*c.lineHook4, &*c.lineArrow4, 0.037f}};
        for (const Line& l : lines) {
            auto* lr = l.from->gameObject().GetComponent<eng::LineRenderer>();
            // A failed ASSERT leaves this helper but not the test that called it, so the caller's
            // later steps would still run.
            ASSERT_NE(lr, nullptr) << l.from->gameObject().name;
            ASSERT_EQ(lr->positionCount(), 2);
            EXPECT_LT(eng::Distance(lr->GetPosition(0), l.from->position()), 1e-4f) << l.from->gameObject().name;
            EXPECT_LT(eng::Distance(lr->GetPosition(1), l.to->position()), 1e-4f) << l.from->gameObject().name;
            EXPECT_FLOAT_EQ(lr->startWidth, l.width);
            EXPECT_FLOAT_EQ(lr->endWidth, l.width);
            // Compared by identity: the lines must use the very material given to the component,
            // not an equal copy.
            EXPECT_EQ(lr->material.get(), c.lineMat.get());
        }
    }

    HookRig r;
    ZelkCompactCable* cable = nullptr;
    eng::Transform* sheave = nullptr;
};

}  // namespace

// Calls AddLineRen_A again after a step and expects one renderer per starting end, so the call
// must be repeatable without stacking renderers. Four of the six starting ends are sampled.
TEST_F(Cables, SixRenderersOnceHoweverOftenAdded) {
    r.Step();
    cable->AddLineRen_A();
    for (auto* end : {&cable->lineA1, &cable->lineB1, &cable->lineHook1, &cable->lineHook4})
        EXPECT_EQ((*end)->gameObject().GetComponents<eng::LineRenderer>().size(), 1u);
    // The far ends carry no renderer, since a single one at the starting end draws the whole line.
    EXPECT_EQ(cable->lineA2->gameObject().GetComponent<eng::LineRenderer>(), nullptr);
    EXPECT_EQ(cable->lineArrow1->gameObject().GetComponent<eng::LineRenderer>(), nullptr);
}

TEST_F(Cables, FallsFollowTheSwingingHook) {
    r.Rope() = 3.0f;
    r.ReleaseHook();
    r.Run(0.5);
    const Vec3 hanging = r.hookObj->transform().position();
    // At 2.5 units a second for 0.3 s the hook can travel about 0.75, comfortably over the 0.3
    // asked for below. Without that guard, a hook that hung still would let the line check pass
    // while proving nothing.
    r.HookBody()->SetVelocity({2.5f, 0, 0});
    r.Run(0.3);
    ASSERT_GT(eng::Distance(r.hookObj->transform().position(), hanging), 0.3f) << "the hook did not swing";
    ExpectLinesOnTheirEnds();
}

TEST_F(Cables, RunsFollowTheSlewingAndTelescopingBoom) {
    r.ReleaseHook();
    r.Run(0.2);
    const Vec3 tip = r.head->transform().position();
    // Each slew call is followed by a step, so the turn builds up over 15 steps.
    for (int i = 0; i < 15; ++i) {
        r.crane->kod_sag();
        r.Step();
    }
    // Stands in for telescoping by pushing the head 3 units along its parent's z axis.
    r.head->transform().SetLocalPosition(r.head->transform().localPosition() + Vec3(0, 0, 3));
    r.Step();
    // The push alone accounts for a distance of 3, so a larger one shows that the slewing moved
    // the tip too.
    ASSERT_GT(eng::Distance(r.head->transform().position(), tip), 3.0f);
    ExpectLinesOnTheirEnds();
}

TEST_F(Cables, SheaveBlockFacesTheHookAndStaysValidStraightAbove) {
    r.Rope() = 2.0f;
    r.ReleaseHook();
    r.Run(1.0);
    const Vec3 toHook = eng::Normalize(cable->lookAtLineHook->position() - sheave->position());
    // A dot product above 0.9999 means the two directions are less than about 0.8 degrees apart.
    EXPECT_GT(eng::Dot(sheave->forward(), toHook), 0.9999f);
    r.HookBody()->SetVelocity({0, 0, 2});
    r.Run(0.4);
    const Vec3 swung = eng::Normalize(cable->lookAtLineHook->position() - sheave->position());
    EXPECT_GT(eng::Dot(sheave->forward(), swung), 0.9999f);
    // Straight above the hook: the world-left up hint is horizontal, so the turn is still whole.
    sheave->SetPosition(cable->lookAtLineHook->position() + Vec3(0, 3, 0));
    // Stopping the hook keeps it under the block during the next step, so the look direction stays
    // close to straight down.
    r.HookBody()->SetVelocity({0, 0, 0});
    r.Step();
    const eng::Quat q = sheave->localRotation();
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    // Looser than the checks above, about 8 degrees, which leaves room for the hook to shift a
    // little during the step.
    EXPECT_GT(eng::Dot(sheave->forward(), -eng::Dir::Up), 0.99f);
    // A look rotation breaks down when its up hint is parallel to the view direction; the finite
    // values and unit length show that this did not happen.
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-4f);
}

// --- Hook height and the boom-tip camera ---

TEST(HookHeightReadout, MetresFromTheRopePointToTheGround) {
    HookRig r;
    auto& textObj = r.craneCanvas->gameObject().CreateChild("HookHeight");
    auto& text = textObj.AddComponent<eng::Text>();
    auto& readout = textObj.AddComponent<HookHeight>();
    readout.hook = r.hook;
    readout.heightText = &text;
    r.Step();
    // With the hook not yet released there is no height to show, so the readout holds a
    // placeholder.
    EXPECT_EQ(text.text, "--");
    r.Rope() = 2.5f;
    r.ReleaseHook();
    r.Run(1.5);
    const float height = r.ropePoint->position().y;
    // Formatted to one decimal like the readout, so the comparison is on the exact text.
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.1f m", double(height));
    EXPECT_EQ(text.text, expected);
    // Checks the rig itself: 11 - 2.89 - 2.5 gives 5.61, so the text is not merely compared with a
    // height that is wrong in the same way.
    EXPECT_NEAR(height, 11 - 2.89f - 2.5f, 0.05f);
    // With a stand placed 1.3 below the rope point, the readout must drop from about 5.6 to 1.3.
    // It therefore measures down to what lies beneath and not to height zero.
    r.AddStand("Stand", r.ropePoint->position() - Vec3(0, 1.3f, 0));
    r.Step();
    EXPECT_EQ(text.text, "1.3 m");
}

TEST(HookCameraToggle, LooksDownFromTheBoomTipWhileTheCraneIsStarted) {
    HookRig r;
    auto& camObj = r.rt.CreateObject("HookCam");
    auto& cam = camObj.AddComponent<eng::Camera>();
    cam.SetEnabled(false);
    auto& view = r.craneObj->AddComponent<HookCamera>();
    view.hook = r.hook;
    view.boomTip = &r.head->transform();
    view.hookView = &cam;
    view.cameraKey = eng::Key::V;
    r.Rope() = 3.0f;
    r.ReleaseHook();
    r.Run(1.0);
    // Press, step, release, step: the camera must still be on after the release, so the key
    // toggles the view and need not be held.
    r.Hold({eng::Key::V});
    r.Step();
    r.Let({eng::Key::V});
    r.Step();
    ASSERT_TRUE(cam.enabled());
    const Vec3 eye = camObj.transform().position();
    // The eye sits 0.4 below the boom head, measured straight down in world space.
    EXPECT_LT(eng::Distance(eye, r.head->transform().position() - Vec3(0, 0.4f, 0)), 1e-4f);
    const Vec3 toHook = eng::Normalize(r.ropePoint->position() - eye);
    EXPECT_GT(eng::Dot(camObj.transform().forward(), toHook), 0.9999f);
    // Looking almost straight down leaves the roll open, so the picture's up side must lean
    // towards the boom's forward direction. Checking the sign is enough to catch an upside-down
    // view.
    EXPECT_GT(eng::Dot(camObj.transform().up(), r.head->transform().forward()), 0.0f);
    r.hook->blockRay_Bool = false;  // the player left the crane
    r.Step();
    EXPECT_FALSE(cam.enabled());
    // While the flag is off the toggle must do nothing, or the view could be opened with no one in
    // the crane.
    view.kancakamera();
    EXPECT_FALSE(cam.enabled());
    r.hook->blockRay_Bool = true;
    // No step runs between these calls, so the toggle has to take effect at once: the first call
    // turns the camera on, the second off.
    view.kancakamera();
    EXPECT_TRUE(cam.enabled());
    view.kancakamera();
    EXPECT_FALSE(cam.enabled());
}
