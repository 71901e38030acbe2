// Garage gates, warehouse doors, the look-and-press-E player, holographic props and the
// small props.

#include "game/world/gates.h"
#include "game/world/holo.h"
#include "platform/input/input.h"
#include "tests/game/world/world_fixture.h"

#include <cmath>
#include <set>

namespace {

using world_test::WorldTest;

/// An animator with the bool "open" whose one clip moves `target` from `closed` to `opened`
/// ("position" or "rotation"), forward while "open" is set and back otherwise.
eng::Animator& OpenAnimator(eng::GameObject& o, const std::string& target, const std::string& property,
                            eng::Vec3 closed, eng::Vec3 opened, float seconds) {
    auto& a = o.AddComponent<eng::Animator>();
    a.parameters.push_back({"open", "bool", 0});
    eng::AnimClip clip;
    clip.name = "Open";
    clip.length = seconds;
    eng::AnimTrack track;
    track.target = target;
    track.property = property;
    track.keys = {{0, closed}, {seconds, opened}};
    clip.tracks.push_back(track);
    a.clips.push_back(clip);
    // Both states play the same clip and differ in the sign of the speed: "Shut" runs it backwards
    // at -1, "Opened" forwards at 1. Each has a single way out, taken when the bool no longer
    // matches it. The clip's time is kept across the change, so a leaf reversed halfway turns back
    // from where it is.
    auto state = [](const char* name, float speed, const char* to, const char* mode) {
        eng::AnimState st;
        st.name = name;
        st.clip = "Open";
        st.speed = speed;
        eng::AnimTransition t;
        t.to = to;
        t.conditions.push_back({"open", mode, 0});
        t.keepTime = true;
        st.transitions.push_back(t);
        return st;
    };
    eng::AnimLayer layer;
    layer.name = "Base";
    layer.defaultState = "Shut";
    // The parameter starts at 0, and "Shut" is left only when "open" is true, so a new door stays
    // closed until something sets the bool.
    layer.states = {state("Shut", -1, "Opened", "true"), state("Opened", 1, "Shut", "false")};
    a.layers.push_back(layer);
    return a;
}

// Adds input and physics to the base runtime. Both are members of the derived class, so they are
// destroyed before rt, which belongs to the base.
class GateTest : public WorldTest {
protected:
    // The base goes first. Input is registered twice, as a system of the runtime and as the
    // service under which components can look it up by type.
    void SetUp() override {
        WorldTest::SetUp();
        rt.AddSystem(&input);
        rt.SetService<eng::Input>(&input);
        physics.Attach(rt);
    }
    /// A gate: its panel renderer, the signal light with its lamp, the orange lamp with its spot.
    world::Traffic& Gate(const std::string& name, eng::Vec3 at) {
        auto& o = rt.CreateObject(name);
        o.transform().SetPosition(at);
        // Kept inactive while it is built, so the gate's creation step runs only when the children
        // and the references below are in place.
        o.SetActive(false);
        o.AddComponent<eng::MeshRenderer>().SetSharedMaterial(0, eng::MakeMaterial(eng::Colors::White));
        o.AddComponent<eng::BoxCollider>().size = {4, 3, 0.2f};
        auto& signal = o.CreateChild("Signal");
        signal.AddComponent<eng::MeshRenderer>().SetSharedMaterial(0, eng::MakeMaterial(eng::Colors::White));
        signal.CreateChild("Lamp").AddComponent<eng::Light>();
        auto& orange = o.CreateChild("Orange");
        orange.AddComponent<eng::MeshRenderer>().SetSharedMaterial(0, eng::MakeMaterial(eng::Colors::White));
        auto& spot = orange.CreateChild("Spot").AddComponent<eng::Light>();
        spot.type = eng::LightType::Spot;
        // Off from the start, so a test that finds the spot enabled after a toggle knows that the
        // flash switched it on.
        spot.SetEnabled(false);
        o.CreateChild("Leaf");
        // The leaf needs 2.5 s to rise 3 units, less than the 2.9 s after which the toggle test
        // measures its height.
        auto& anim = OpenAnimator(o, "Leaf", "position", {0, 0, 0}, {0, 3, 0}, 2.5f);
        auto& gate = o.AddComponent<world::Traffic>();
        gate.open = world_test::Map("open");
        gate.closed = world_test::Map("closed");
        gate.trafficLight = signal;
        gate.orangeLight = orange;
        gate.garageDoor = anim;
        o.SetActive(true);
        // One frame lets the gate finish starting. The tests then read interior_unit,
        // exterior_unit, pointLight, spotLight and r_orangeLamp, which are not set here: the gate
        // fills them in itself from its own object and the two lights it was given.
        rt.Frame(0.02);
        return gate;
    }
    eng::Input input;
    eng::PhysicsWorld physics;
};

// The checks before the first Simulate run with no frame in between, so the toggle has to change
// the panels, the signal, the animator's bool and the lamp within the call itself.
TEST_F(GateTest, ToggleOpensWithRedSignalOpenPanelsAndAThreeSecondFlash) {
    auto& gate = Gate("Gate", {0, 0, 0});
    gate.ToggleGarageGates();
    EXPECT_TRUE(gate.isOpen);
    EXPECT_EQ(gate.interior_unit->material()->GetTexture("_EmissionMap"), gate.open.shared());
    EXPECT_EQ(gate.exterior_unit->material()->GetTexture("_EmissionMap"), gate.open.shared());
    EXPECT_EQ(gate.pointLight->color, eng::Color(1, 0, 0, 1)) << "red while open";
    EXPECT_TRUE(gate.garageDoor->GetBool("open"));
    EXPECT_TRUE(gate.spotLight->enabled());
    // The lamp's strength of 10 is converted as a whole: 1.055 * 10^(1/2.4) - 0.055 is about 2.70.
    // Red gets that value and green 0.92156863 of it, about 2.49, so the emission goes well above
    // 1 and must not be clamped.
    const float x = world::LinearToGammaSpace(10.0f);
    EXPECT_NEAR(gate.r_orangeLamp->material()->emissionColor.r, x, 1e-5f);
    EXPECT_NEAR(gate.r_orangeLamp->material()->emissionColor.g, 0.92156863f * x, 1e-5f);
    // The two steps bracket the end of the flash: at 2.9 s the spot is still on, at 3.1 s it is
    // off.
    rt.Simulate(2.9);
    EXPECT_TRUE(gate.spotLight->enabled());
    EXPECT_NEAR(gate.gameObject().Find("Leaf")->transform().localPosition().y, 3.0f, 1e-3f) << "the leaf has gone up";
    rt.Simulate(0.2);
    EXPECT_FALSE(gate.spotLight->enabled());
    EXPECT_LT(gate.r_orangeLamp->material()->emissionColor.r, 0.01f);

    gate.ToggleGarageGates();
    EXPECT_FALSE(gate.isOpen);
    EXPECT_EQ(gate.interior_unit->material()->GetTexture("_EmissionMap"), gate.closed.shared());
    EXPECT_EQ(gate.pointLight->color, eng::Color(0, 1, 0, 1)) << "green once closing";
}

// A second press starts another sequence beside the first instead of restarting it. The first runs
// from 0 to 3 s and the second from 1 to 4 s, so at 3.1 s one is left and at 4.1 s none. Whichever
// ends first switches the spot off for both.
TEST_F(GateTest, TwoPressesWithinThreeSecondsRunTwoFlashesAndTheFirstEndDarkensTheLamp) {
    auto& gate = Gate("Gate", {0, 0, 0});
    gate.ToggleGarageGates();
    rt.Simulate(1.0);
    gate.ToggleGarageGates();
    EXPECT_EQ(gate.RunningSequences("OrangeLight"), 2);
    rt.Simulate(2.1);  // the first flash ends
    EXPECT_FALSE(gate.spotLight->enabled()) << "although the second has not ended";
    EXPECT_EQ(gate.RunningSequences("OrangeLight"), 1);
    rt.Simulate(1.0);
    EXPECT_EQ(gate.RunningSequences("OrangeLight"), 0);
    EXPECT_FALSE(gate.isOpen);
}

// One sample for each part of the curve. 0.0001 lies on the straight piece near black, 0.0001 *
// 12.92 = 0.001292; 1 maps to itself; 7 gives about 2.32, which shows that the power piece
// continues above 1 for bright emission.
TEST_F(GateTest, LinearToGammaFollowsTheSrgbCurve) {
    EXPECT_NEAR(world::LinearToGammaSpace(0.0001f), 0.001292f, 1e-6f);
    EXPECT_NEAR(world::LinearToGammaSpace(1.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(world::LinearToGammaSpace(7.0f), 1.055f * std::pow(7.0f, 1 / 2.4f) - 0.055f, 1e-5f);
}

// Builds on the gate fixture because the player needs its input and physics, and one test also
// needs a whole gate.
class DoorTest : public GateTest {
protected:
    /// The first-person player at the origin looking along +z, and a door `distance` ahead.
    world::WH_Doors& Player() {
        auto& camObj = rt.CreateObject("Camera");
        camObj.tag = "MainCamera";
        // The eye is at height 1.5, the same as the centre of the door below, so a level look
        // along +z meets the middle of its box.
        camObj.transform().SetPosition({0, 1.5f, 0});
        camObj.AddComponent<eng::Camera>();
        auto& p = rt.CreateObject("Player").AddComponent<world::WH_Doors>();
        p.crosshair_Default = std::make_shared<eng::Texture>(33, 33, std::vector<uint8_t>(33 * 33 * 4, 255));
        p.crosshair_Yellow = world_test::Map("yellow");
        return p;
    }
    // The distance is to the door's centre. The box is 0.1 thick, so its near face is 0.05 closer:
    // 2.5 puts it at 2.45. The clip's target "." is the door object itself, which turns 90 degrees
    // in 1.5 s; the tests allow 2 s for it.
    eng::Animator& Door(float distance, bool alsoGate = false) {
        auto& o = rt.CreateObject("Door");
        o.transform().SetPosition({0, 1.5f, distance});
        o.AddComponent<eng::BoxCollider>().size = {2, 3, 0.1f};
        o.AddComponent<world::Door_ID>();
        auto& anim = OpenAnimator(o, ".", "rotation", {0, 0, 0}, {0, 90, 0}, 1.5f);
        // The gate component is added disabled and without its lights, since the test only needs
        // it to be present and to read isOpen from it.
        if (alsoGate) o.AddComponent<world::Traffic>().SetEnabled(false);
        return anim;
    }
    // The first frame sees the key go down. The second sees it released, without which a following
    // PressE would not count as a new press.
    void PressE() {
        input.PressKey(eng::Key::E);
        rt.Frame(0.02);
        input.ReleaseKey(eng::Key::E);
        rt.Frame(0.02);
    }
};

TEST_F(DoorTest, EOpensAndClosesADoorWithinReach) {
    auto& player = Player();
    auto& door = Door(2.5f);
    rt.Frame(0.02);
    EXPECT_TRUE(player.inRange);
    PressE();
    EXPECT_TRUE(door.GetBool("open"));
    EXPECT_EQ(player.anim.TryGet(), &door);
    rt.Simulate(2.0);
    EXPECT_NEAR(door.transform().localEulerAngles().y, 90.0f, 0.5f) << "swung open";
    PressE();
    EXPECT_FALSE(door.GetBool("open"));
    rt.Simulate(2.0);
    // Brings the angle into -180..180 before comparing, because a shut door may read just under a
    // full turn: 359.8 + 180 = 539.8, modulo 360 is 179.8, minus 180 is -0.2.
    EXPECT_NEAR(std::fmod(door.transform().localEulerAngles().y + 180.0f, 360.0f) - 180.0f, 0.0f, 0.5f) << "and shut";
}

// Together with the test above this pins the reach between the two near faces, 2.45 and 3.45 units
// from the eye.
TEST_F(DoorTest, ADoorBeyondReachIsNotInRangeAndEDoesNothing) {
    auto& player = Player();
    auto& door = Door(3.5f);
    rt.Frame(0.02);
    EXPECT_FALSE(player.inRange);
    PressE();
    EXPECT_FALSE(door.GetBool("open"));
}

// One press must act on one thing only: the door mark takes precedence, and the gate on the same
// object stays shut.
TEST_F(DoorTest, AnObjectWithBothADoorMarkAndAGateIsADoor) {
    Player();
    auto& door = Door(2.0f, true);
    auto* gate = door.gameObject().GetComponent<world::Traffic>();
    PressE();
    EXPECT_TRUE(door.GetBool("open"));
    EXPECT_FALSE(gate->isOpen);
}

TEST_F(DoorTest, EToggLesAGateInReach) {
    Player();
    auto& gate = Gate("Gate", {0, 1.5f, 2.0f});
    PressE();
    EXPECT_TRUE(gate.isOpen);
}

// The texture's half is subtracted from the screen's half, each cut to an integer first. For 1080
// and 33 that is 540 - 16 = 524, while halving the difference, 1047 / 2, would give 523. For 721
// and 31 it is 360 - 15 = 345.
struct CrosshairCase {
    const char* name;
    int screenW, screenH, texW, texH, x, y;
};
class CrosshairTest : public ::testing::TestWithParam<CrosshairCase> {};
TEST_P(CrosshairTest, PlacedByIntegerHalves) {
    const auto& c = GetParam();
    int x = 0, y = 0;
    world::WH_Doors::CrosshairRect(c.screenW, c.screenH, c.texW, c.texH, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
}
// The case's name becomes the end of the test's name, so names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Screens, CrosshairTest,
                         ::testing::Values(CrosshairCase{"OddTexture", 1080, 1920, 33, 33, 524, 944},
                                           CrosshairCase{"EvenTexture", 1280, 720, 32, 32, 624, 344},
                                           CrosshairCase{"OddScreen", 1281, 721, 33, 31, 624, 345}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A holographic sign with its posts, textures named by their entry.
class HoloTest : public WorldTest {
protected:
    static void Renderer(eng::GameObject& o) {
        o.AddComponent<eng::MeshRenderer>().SetSharedMaterial(0, eng::MakeMaterial(eng::Colors::White, "Holo"));
    }
    // Each texture carries its list's name and its index, "sign0" to "sign24" for instance, so a
    // test can tell from the name alone which entry is shown.
    static std::vector<eng::AssetRef<eng::Texture>> Textures(const std::string& kind, int n) {
        std::vector<eng::AssetRef<eng::Texture>> out;
        for (int i = 0; i < n; ++i) out.emplace_back(world_test::Map(kind + std::to_string(i)));
        return out;
    }
    // The child names matter: the component is given no references to the sign, the frame or the
    // posts, yet the tests read sign_obj and stands from it after the first frame. Valid indices
    // are 0..24 for signs, 0..2 for patterns and 0..11 for frames.
    world::HoloSign& Sign(int sign) {
        auto& o = rt.CreateObject("Sign");
        o.SetActive(false);
        auto& holo = o.CreateChild("HoloSign");
        Renderer(holo.CreateChild("holo_sign"));
        Renderer(holo.CreateChild("holo_frame"));
        for (const char* side : {"StandLeft", "StandRight"}) {
            auto& group = o.CreateChild(side);
            for (const char* part : {"Main", "Top", "Bottom"}) Renderer(group.CreateChild(part));
        }
        auto& s = o.AddComponent<world::HoloSign>();
        s.sign = sign;
        s.signs = Textures("sign", 25);
        s.patterns = Textures("pattern", 3);
        s.frames = Textures("frame", 12);
        s.standColor = {0, 1, 1, 1};
        o.SetActive(true);
        rt.Frame(0.02);
        return s;
    }
    static std::string MainTex(eng::GameObject* obj) {
        auto t = obj->GetComponent<eng::MeshRenderer>()->material()->GetTexture("_MainTex");
        return t ? t->name : "none";
    }
};

// The same value has two results. At the start it shows signs[0]; when changed to later it shows
// frames[10]. The detour through another sign is needed because a texture is set only when the
// value differs from the last one seen.
TEST_F(HoloTest, NoSignShowsEntryZeroAtTheStartAndTheEmptyFrameWhenChosenLater) {
    auto& s = Sign(int(world::HoloSign::Sign::NoSign));
    EXPECT_EQ(MainTex(s.sign_obj), "sign0");
    s.sign = int(world::HoloSign::Sign::Explosives);
    rt.Frame(0.02);
    EXPECT_EQ(MainTex(s.sign_obj), "sign24") << "Explosives shows entry 24";
    s.sign = int(world::HoloSign::Sign::NoSign);
    rt.Frame(0.02);
    EXPECT_EQ(MainTex(s.sign_obj), "frame10");
}

TEST_F(HoloTest, AnOutOfRangeSignIsRememberedAndChangesNothing) {
    auto& s = Sign(int(world::HoloSign::Sign::Radiation));
    EXPECT_EQ(MainTex(s.sign_obj), "sign6");
    // The list has 25 entries, 0 to 24, so 25 is the first index past its end. It is still stored
    // in oldSign, which makes the return to Radiation count as a change.
    s.sign = 25;
    rt.Frame(0.02);
    EXPECT_EQ(s.oldSign, 25);
    EXPECT_EQ(MainTex(s.sign_obj), "sign6");
    s.sign = int(world::HoloSign::Sign::Radiation);
    // The entry is replaced so that the reassignment can be seen; with the old texture the name
    // would be "sign6" whether or not anything was set.
    s.signs[6] = world_test::Map("again");
    rt.Frame(0.02);
    EXPECT_EQ(MainTex(s.sign_obj), "again") << "set back, the texture is set again";
}

TEST_F(HoloTest, SwitchingAPostOffDeactivatesItsGroupAndOnReactivatesIt) {
    auto& s = Sign(1);
    s.leftStand = false;
    rt.Frame(0.02);
    EXPECT_FALSE(s.stands.leftGroup->activeSelf());
    EXPECT_TRUE(s.stands.rightGroup->activeSelf());
    s.leftStand = true;
    rt.Frame(0.02);
    EXPECT_TRUE(s.stands.leftGroup->activeSelf());
}

// The arguments are peak, blinks a second and time. At one blink a second the pulse is at its peak
// of 2 at time 0 and at zero half a second later. With no blinks the time has no effect and the
// value stays at the peak.
TEST_F(HoloTest, PostLightsPulseFromThePeakAndStayThereWithNoBlinks) {
    EXPECT_FLOAT_EQ(world::HoloPulse(2, 1, 0), 2);
    EXPECT_NEAR(world::HoloPulse(2, 1, 0.5), 0, 1e-5f);
    EXPECT_NEAR(world::HoloPulse(2, 0, 123.4), 2, 1e-5f);
    auto& s = Sign(1);
    s.blinksPerSecond = 0;
    rt.Simulate(0.7);
    // The stand colour is (0, 1, 1, 1) and the peak is the component's own default of 2, so green
    // and alpha both come out as 2.
    const eng::Color c = s.stands.standLeftTop->GetComponent<eng::MeshRenderer>()->material()->emissionColor;
    EXPECT_NEAR(c.g, 2.0f, 1e-4f);
    EXPECT_NEAR(c.a, 2.0f, 1e-4f) << "the colour times a number scales alpha too";
}

TEST_F(HoloTest, AnimateIt2CyclesTwentyFourPictogramsAndTwelveFrames) {
    auto& s = Sign(3);
    auto& driver = rt.CreateObject("Driver").AddComponent<world::AnimateIt2>();
    driver.hs = s;
    rt.Frame(0.02);
    // The driver takes over on its first frame: the sign was built with entry 3 and is now at the
    // start of the cycle.
    EXPECT_EQ(s.frame, int(world::HoloSign::Frame::Reticle));
    EXPECT_EQ(s.sign, int(world::HoloSign::Sign::NoSign));
    std::set<int> signs, frames;
    // 2000 frames of 0.02 s are 40 s, which has to be long enough for every sign and frame of the
    // cycle to come up. The frame's speed is checked on each step: 5 for frames 2 to 7 and 0 for
    // the others.
    for (int i = 0; i < 2000; ++i) {
        rt.Frame(0.02);
        signs.insert(s.sign);
        frames.insert(s.frame);
        if (s.frame >= 2 && s.frame <= 7) {
            EXPECT_FLOAT_EQ(s.frameSpeed, 5);
        } else {
            EXPECT_FLOAT_EQ(s.frameSpeed, 0);
        }
    }
    EXPECT_EQ(signs.size(), 24u);
    EXPECT_EQ(signs.count(int(world::HoloSign::Sign::CCTV_04)), 0u) << "never shown";
    EXPECT_EQ(frames.size(), 12u);
}

// The product of dir and speed is in degrees a second: (0, 1, 0) * 90 over 1 s turns the fan 90
// degrees about y. The tolerance of 1 degree is less than a 0.02 s frame's turn of 1.8.
TEST_F(WorldTest, RotatorSpinsByDirTimesSpeedASecond) {
    auto& o = rt.CreateObject("Fan");
    auto& r = o.AddComponent<world::Rotator>();
    r.dir = {0, 1, 0};
    r.speed = 90;
    rt.Simulate(1.0);
    EXPECT_NEAR(o.transform().localEulerAngles().y, 90.0f, 1.0f);
}

}  // namespace
