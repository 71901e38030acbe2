// The truck backs under a trailer, couples it and tows it 50 metres: once driven
// from the test by what the driver sees, once from the demo's input script.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tests/game/truck/truck_scene.h"

using eng::Key;
using eng::Vec3;

namespace {

constexpr Vec3 kTrailerKingPin{0, 1.4f, -14};

void PlaceTowScene(TruckScene& s) {
    s.AddTruck();
    s.AddTrailer(kTrailerKingPin);
}

// Where the towed trailer ended up and how it got there.
void ExpectTowed(TruckScene& s, float startZ) {
    ZelkTrailer& t = s.trailer();
    ASSERT_NE(t.Joint(), nullptr);
    EXPECT_FALSE(t.connected_Bool);
    EXPECT_GE(t.transform().position().z - startZ, 50.0f);
    EXPECT_GT(t.transform().up().y, 0.95f);
    EXPECT_GT(s.truck().transform().up().y, 0.95f);
    Vec3 coupling = s.truck().rayTruck->position();
    Vec3 kingPin = t.transform().position();
    EXPECT_LT(eng::Length(Vec3(coupling.x - kingPin.x, 0, coupling.z - kingPin.z)), 0.35f);
    EXPECT_FLOAT_EQ(s.Child("Trailer:Leg").transform().localPosition().y, t.supoortBack);
}

class Driver {
public:
    explicit Driver(TruckScene& s) : s_(s) {}
    /// Presses or releases a key from the next frame on and notes it as a script line.
    void Key(eng::Key k, bool down) {
        if (down)
            s_.input.PressKey(k);
        else
            s_.input.ReleaseKey(k);
        Note(std::string("key ") + (down ? "down " : "up ") + std::string(eng::KeyName(k)));
    }
    template <class Pred> bool FrameUntil(Pred done, double maxSeconds) {
        double end = s_.rt.time().time + maxSeconds;
        while (s_.rt.time().time < end) {
            s_.Frame();
            if (done()) return true;
        }
        return false;
    }
    const std::string& Script() const { return script_; }

private:
    void Note(const std::string& line) {
        char t[32];
        std::snprintf(t, sizeof t, "%.2f ", s_.rt.time().time + s_.dt);
        script_ += t + line + "\n";
    }
    TruckScene& s_;
    std::string script_;
};

// Drives with the keyboard only, so that its notes are a script a person could play.
TEST(TruckTow, BacksUnderCouplesAndTows50Metres) {
    TruckScene s;
    PlaceTowScene(s);
    Driver d(s);
    s.Simulate(1);
    ZelkTruckController& truck = s.truck();
    auto z = [&] { return truck.transform().position().z; };
    auto green = [&] { return truck.connectedImGreen->enabled(); };
    auto stopped = [&] { return eng::Length(s.truckBody().velocity()) < 0.05f; };
    d.Key(Key::S, true);
    ASSERT_TRUE(d.FrameUntil([&] { return z() < -5.0f; }, 20));
    d.Key(Key::S, false);
    ASSERT_TRUE(d.FrameUntil(stopped, 10));
    for (int pulse = 0; pulse < 60 && !green(); ++pulse) {  // creep back in short pushes
        d.Key(Key::S, true);
        s.Simulate(0.4);
        d.Key(Key::S, false);
        d.FrameUntil([&] { return green() || stopped(); }, 5);
    }
    ASSERT_TRUE(green()) << "no coupling chance shown; truck at z " << z();
    d.Key(Key::Space, true);
    s.Simulate(1);
    ASSERT_TRUE(green()) << "rolled past the trailer; truck at z " << z();
    d.Key(Key::C, true);
    s.Frame();
    d.Key(Key::C, false);
    s.Frame();
    ASSERT_NE(s.trailer().Joint(), nullptr);
    d.Key(Key::Space, false);
    s.Simulate(1.5);
    const float startZ = s.trailer().transform().position().z;
    d.Key(Key::W, true);
    ASSERT_TRUE(d.FrameUntil([&] { return s.trailer().transform().position().z - startZ > 52; }, 40));
    d.Key(Key::W, false);
    d.Key(Key::Space, true);
    s.Simulate(3);
    ExpectTowed(s, startZ);
    EXPECT_LT(eng::Length(s.truckBody().velocity()), 0.2f);
    std::printf("driver's script:\n%s", d.Script().c_str());
}

TEST(TruckTow, DemoScriptDoesTheSame) {
    std::string error;
    auto script = eng::LoadInputScript(SANTIYE_SOURCE_DIR "/assets/scripts/truck_tow.txt", error);
    ASSERT_TRUE(script) << error;
    TruckScene s(&*script);
    PlaceTowScene(s);
    float startZ = 0;
    while (!s.rt.QuitRequested() && s.rt.time().time < 120) {
        s.Frame();
        if (s.trailer().Joint() && startZ == 0) startZ = s.trailer().transform().position().z;
    }
    ASSERT_TRUE(s.rt.QuitRequested()) << "the script did not end";
    ExpectTowed(s, startZ);
}

}  // namespace

namespace {

TEST(TruckTow, TurnsWithTheTrailerInTow) {
    TruckScene s;
    s.AddTruck();
    s.AddTrailer({0, 1.4f, -1.9f});
    s.Simulate(1);
    s.Press(Key::C);
    s.Release(Key::C);
    s.Simulate(1.5);
    ASSERT_NE(s.trailer().Joint(), nullptr);
    s.input.PressKey(Key::W);
    s.Simulate(3);
    s.input.PressKey(Key::D);
    // Turned so far, frame by frame (past a half turn the heading alone is ambiguous).
    float truckTurn = 0, trailerTurn = 0, widest = 0;
    float truckYaw = s.truck().transform().eulerAngles().y;
    float trailerYaw = s.trailer().transform().eulerAngles().y;
    for (int i = 0; i < 400; ++i) {
        s.Frame();
        float ty = s.truck().transform().eulerAngles().y, ry = s.trailer().transform().eulerAngles().y;
        truckTurn += eng::DeltaAngle(truckYaw, ty);
        trailerTurn += eng::DeltaAngle(trailerYaw, ry);
        truckYaw = ty;
        trailerYaw = ry;
        widest = std::max(widest, std::fabs(eng::DeltaAngle(trailerYaw, truckYaw)));
    }
    EXPECT_GT(truckTurn, 45.0f) << "the truck did not turn right";
    EXPECT_GT(trailerTurn, 20.0f) << "the trailer did not follow";
    EXPECT_LT(widest, 100.0f) << "no jack-knife";
    EXPECT_GT(s.truck().transform().up().y, 0.95f);
    EXPECT_GT(s.trailer().transform().up().y, 0.95f);
    EXPECT_NE(s.trailer().Joint(), nullptr);
}

// Without input the rear wheels are held below 0.5 rpm and braked with M above 6 rpm, so
// facing downhill the truck only creeps, at about 6 wheel rpm.
struct SlopeCase {
    const char* name;
    float truckYaw;   // 0 faces uphill
    float maxSpeed;   // m/s after settling
};

class ParkedOnASlope : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(ParkedOnASlope, DoesNotRunAway) {
    TruckScene s;
    s.rt.Find("Ground")->transform().SetRotation(eng::Euler(-5.71f, 0, 0));  // 10 % up toward +Z
    s.AddTruck({0, 0.3f, 0}, GetParam().truckYaw);
    s.Simulate(3);
    float fastest = 0;
    for (int i = 0; i < 250; ++i) {
        s.Frame();
        fastest = std::max(fastest, eng::Length(s.truckBody().velocity()));
    }
    EXPECT_LT(fastest, GetParam().maxSpeed);
}

INSTANTIATE_TEST_SUITE_P(Facing, ParkedOnASlope,
                         ::testing::Values(SlopeCase{"Uphill", 0, 0.02f}, SlopeCase{"Downhill", 180, 0.45f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
