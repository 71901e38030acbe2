// buyukdozer: the directly turned upper body and the reset on release.

#include <gtest/gtest.h>

#include "game/excavator/buyukdozer.h"
#include "platform/core/core.h"
#include "platform/core/registry.h"
#include "tests/support/quiet_log.h"

using namespace excavator;

namespace {

// Each test gets a fresh machine with two children, and the component on the root reaches them
// through its own references. The raw pointers refer to objects made by `rt`, so they must not
// outlive it.
class Buyukdozer : public ::testing::Test {
protected:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    void SetUp() override {
        machine = &rt.CreateObject("Machine");
        // The machine's yaw of 30 tells world from local: a body reset to local identity would
        // still be 30 degrees off the world's axes, and the release test would fail.
        machine->transform().SetLocalRotation(eng::Euler(0, 30, 0));
        upper = &rt.CreateObject("Upper", machine);
        body = &rt.CreateObject("Body", machine);
        body->transform().SetLocalRotation(eng::Euler(0, 15, 5));
        d = &machine->AddComponent<buyukdozer>();
        d->rotatedObject = upper;
        d->govde = body->transform();
    }
    // Wrapped to the signed range, so a quarter turn to the left reads as -90 and not as 270.
    float UpperYaw() const { return eng::SignedAngle180(upper->transform().localEulerAngles().y); }
    eng::Runtime rt;
    eng::GameObject *machine = nullptr, *upper = nullptr, *body = nullptr;
    buyukdozer* d = nullptr;
};

struct TurnCase {
    const char* name;
    const char* press;
    float degrees;
};

class BuyukdozerTurn : public Buyukdozer, public ::testing::WithParamInterface<TurnCase> {};

// The rate is 20 degrees per second: 4.5 s is 225 steps of 0.4 degrees, which makes 90. The press
// is looked up by a string, so that string has to follow any renaming of the operation.
TEST_P(BuyukdozerTurn, AQuarterTurnIn4Point5Seconds) {
    eng::FindOperation(*d, GetParam().press)();
    rt.Simulate(4.5, 0.02);
    EXPECT_NEAR(UpperYaw(), GetParam().degrees, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuyukdozerTurn,
                         ::testing::Values(TurnCase{"left", "butonsol", -90},
                                           TurnCase{"right", "butonsag", 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Buyukdozer, BothButtonsCancel) {
    d->butonsol();
    d->butonsag();
    rt.Simulate(2, 0.02);
    EXPECT_NEAR(UpperYaw(), 0, 1e-3);
}

TEST_F(Buyukdozer, TurnsAboutItsOwnUpAxis) {
    upper->transform().SetLocalRotation(eng::Euler(90, 0, 0));  // its up is the machine's forward
    // A turn about the machine's up would swing this axis sideways by 90 degrees and bring `up.z`
    // to 0. The local rotation is read so that the machine's own yaw stays out of the result.
    d->butonsag();
    rt.Simulate(4.5, 0.02);
    eng::Vec3 up = upper->transform().localRotation() * eng::Dir::Up;
    EXPECT_NEAR(up.z, 1, 1e-4);  // unchanged by turning about itself
}

TEST_F(Buyukdozer, EitherReleaseSnapsTheBodyToTheWorldsUnrotatedOrientation) {
    d->butonsol();
    d->butonsag();
    d->butonsagdur();  // the left one is still held
    EXPECT_FALSE(d->sag);
    EXPECT_TRUE(d->sol);
    EXPECT_LT(eng::AngleBetween(body->transform().rotation(), eng::QuatIdentity()), 1e-3f);
    rt.Simulate(1, 0.02);
    EXPECT_NEAR(UpperYaw(), -20, 1e-3);
    body->transform().SetLocalRotation(eng::Euler(0, 40, 0));
    d->butonsoldur();
    EXPECT_LT(eng::AngleBetween(body->transform().rotation(), eng::QuatIdentity()), 1e-3f);
    rt.Simulate(1, 0.02);
    EXPECT_NEAR(UpperYaw(), -20, 1e-3);  // the turned part keeps its angle
}

// A press changes no angle by itself; the turning is done in the frame step. Five frames without
// the turned part give one log entry, not five.
TEST_F(Buyukdozer, NothingBeforeTheFirstFrameAndMissingPartsStopTheStep) {
    d->butonsag();
    EXPECT_NEAR(UpperYaw(), 0, 1e-6);
    d->rotatedObject = nullptr;
    rt.Simulate(0.1, 0.02);
    EXPECT_EQ(eng::Log::CapturedCount("missing reference: buyukdozer"), 1);
    d->govde = nullptr;
    EXPECT_THROW(d->butonsagdur(), eng::MissingReference);  // the flag is cleared first
    EXPECT_FALSE(d->sag);
}

}  // namespace
