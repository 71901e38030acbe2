#pragma once
// The least crane truck the crane and outrigger tests need: upper works, a boom of
// four nested sections, cabin arm and slide, cylinders, drums, a hook, the panel's
// pictures and texts, work lights and four outriggers. The carrier component is
// there (the crane reaches its engine sound through it) but disabled: no wheels.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/crane/zelk_compact_car.h"
#include "game/crane/zelk_compact_crane.h"
#include "game/crane/zelk_compact_support.h"
#include "game/shared/button_colors.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "tests/game/crane/field_access.h"
#include "tests/support/quiet_log.h"

using namespace crane;

namespace crane_test {

// Keys of the rig, one group per motion, as the prefab sets them.
namespace keys {
using eng::Key;
constexpr Key power = Key::P;
constexpr Key slewLeft = Key::LeftArrow, slewRight = Key::RightArrow, slewMod = Key::LeftControl;
constexpr Key luffUp = Key::UpArrow, luffDown = Key::DownArrow, luffMod = Key::LeftControl;
constexpr Key teleHome = Key::DownArrow, teleOut = Key::UpArrow, teleMod = Key::LeftShift;
constexpr Key cabinUp = Key::UpArrow, cabinDown = Key::DownArrow, cabinMod = Key::LeftAlt;
constexpr Key slideOut = Key::RightArrow, slideHome = Key::LeftArrow, slideMod = Key::LeftAlt;
constexpr Key open = Key::O, close = Key::U, beams = Key::B, jacks = Key::J, stand = Key::Y;
}  // namespace keys

/// Names parameterised cases by their `name` member.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return info.param.name;
    }
};

/// Section travel: each of the four sections slides this far, so the display reads 113 fully out.
constexpr float kSectionTravel = 7.875f;

class CraneRig {
public:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    /// `carrier`: also a body on six physics wheels over a ground plane, the carrier enabled.
    explicit CraneRig(bool carrier = false);

    eng::Runtime rt;
    eng::Input input;
    eng::PhysicsWorld physics;

    eng::GameObject* root = nullptr;
    ZelkCompactCar* car = nullptr;
    ZelkCompactCrane* crane = nullptr;
    ZelkCompactSupport* support = nullptr;
    eng::AudioSource* engine = nullptr;
    eng::GameObject* hook = nullptr;
    eng::Rigidbody* body = nullptr;  // with a carrier

    /// Runs frames of `dt` seconds for `seconds`.
    void Run(double seconds, double dt = 0.02) { rt.Simulate(seconds, dt); }
    /// One frame of `dt` seconds.
    void Step(double dt = 0.02) { rt.Frame(dt); }
    /// Holds keys from the next frame on.
    void Hold(std::initializer_list<eng::Key> ks);
    void Release(std::initializer_list<eng::Key> ks);
    /// Releases the hook the way the hook winch does: its object gains a rigid body.
    void ReleaseHook();
    void StowHook();
    /// Powers the crane by the on-screen button and runs one frame.
    void PowerOn();

    float& Private(const char* name) { return FieldOf<float>(*crane, name); }
    bool& PrivateBool(const char* name) { return FieldOf<bool>(*crane, name); }
    eng::Transform& T(const std::string& path);
    eng::Image& Img(const std::string& path);
    eng::Text& Txt(const std::string& path);
    /// Anchored position of the information panel.
    eng::Vec2 PanelPosition() { return crane->panelInfo->gameObject().GetComponent<eng::UiRect>()->anchoredPosition; }

private:
    void BuildUpperWorks();
    void BuildPanel();
    void BuildOutriggers();
    void BuildOutrigger(const char* corner, float side, float front);
    void BuildCarrier();
};

}  // namespace crane_test
