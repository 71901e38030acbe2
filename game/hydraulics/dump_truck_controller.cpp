/*
 * Buttons or joysticks set flags, and each set flag gives one frame's worth of tilt or spin.
 * OnFrame acts on the flags before it reads the joysticks, so a stick movement takes effect one
 * frame later. The tilt is kept here within 0..1 and pushed to the mechanical part, while a body
 * kind turns its transform directly. The constant kind table decides the axes, the second flag
 * pair and the spin.
 */
#include "game/hydraulics/dump_truck_controller.h"

#include <cmath>
#include <string>

#include "platform/input/input.h"

namespace hydraulics {
namespace kinds {
namespace {
// V and H choose the stick axis. Each row below lists raise, lower, raiseNew and lowerNew, then
// secondPair, spinsBody and logsVertical.
constexpr bool V = true, H = false;
}
// clang-format off
const ControllerKind dumpBed{{"dozer", V, 1}, {"dozer", V, -1}, {"asd", V, 1}, {"asd", V, -1}, true, false, true};
// With no joystick name ReadJoysticks returns at once, so the flags stay as the buttons leave
// them.
const ControllerKind truckBed{};
// A horizontal reading of -0.5 sets `kaldir`, because -1 × -0.5 = 0.5 is above 0.3.
const ControllerKind body{{"asd", H, -1}, {"asd", H, 1}, {}, {}, false, true, false};
const ControllerKind shortArm{{"sag", V, 1}, {"sag", V, -1}, {}, {}, false, false, false};
const ControllerKind bucket{{"sag", H, 1}, {"sag", H, -1}, {"dozer", H, 1}, {"dozer", H, -1}, true, false, false};
// The tip, the tip cylinder and the bucket's second pair use the same rules, so one horizontal
// push on "dozer" flags all three.
const ControllerKind tip{{"dozer", H, 1}, {"dozer", H, -1}, {}, {}, false, false, false};
const ControllerKind tipCylinder{{"dozer", H, 1}, {"dozer", H, -1}, {}, {}, false, false, false};
// clang-format on
}  // namespace kinds

void HydraulicController::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, dumpBedSpeed, "1/s");
    ENG_FIELD(f, kaldir);
    ENG_FIELD(f, indir);
    if (kind_.secondPair) {
        ENG_FIELD(f, kaldirnew);
        ENG_FIELD(f, indirnew);
    }
    ENG_FIELD(f, joystick);
    ENG_FIELD(f, _isEngineOn);
    ENG_FIELD(f, dumpBed);
    ENG_FIELD(f, _dumpBedTilt);
    ENG_FIELD(f, _tailgateLocked);
    ENG_FIELD(f, dumpBedLever);
    ENG_FIELD(f, tailgateJoint);
    ENG_FIELD(f, tailgateAnchor);
    ENG_FIELD(f, partsMovingSFX);
    ENG_FIELD(f, partsStartMovingSFX);
    ENG_FIELD(f, partsStopMovingSFX);
    ENG_FIELD(f, _dumpBedLeverAngle, "deg");
    if (kind_.spinsBody) {
        ENG_FIELD(f, rotatedObject);
        ENG_FIELD(f, rotationSpeed, "deg/s");
    }
    ENG_OP(f, kaldirsistem);
    ENG_OP(f, kaldirdur);
    ENG_OP(f, indirsistem);
    ENG_OP(f, indirdur);
    ENG_OP(f, kaldirmsistem);
    ENG_OP(f, indirmesistem);
    ENG_OP(f, StartEngine);
    ENG_OP(f, StopEngine);
}

void HydraulicController::OnStart() {
    // Starting from the part's own tilt makes the first step continue from its present pose
    // instead of jumping to the bound value.
    if (auto* part = dumpBed.TryGet()) _dumpBedTilt = part->MovementInput();
    // The direction comes from the raise and lower calls, so a negative speed would swap them.
    dumpBedSpeed = std::fabs(dumpBedSpeed);
}

void HydraulicController::OnFrame() {
    ActOnFlags();
    ReadJoysticks();
}

// The two pairs add up. At speed 0.2 and a 0.02 s frame one raise flag adds 0.004 to the tilt, and
// `kaldir` with `kaldirnew` adds 0.008.
void HydraulicController::ActOnFlags() {
    if (kaldir) {
        eng::Log::Write("calisiyor");
        kaldirmsistem();
    }
    if (indir) indirmesistem();
    if (!kind_.secondPair) return;
    if (kaldirnew) {
        eng::Log::Write("calisiyor");
        kaldirmsistem();
    }
    if (indirnew) indirmesistem();
}

namespace {
float Reading(const eng::Input& in, const StickRule& r, bool logsVertical) {
    const eng::Vec2 v = in.Joystick(r.joystick);
    if (logsVertical && v.y > kDeadZone) eng::Log::Write(std::to_string(v.y));
    return r.vertical ? v.y : v.x;
}
bool Past(const eng::Input& in, const StickRule& r, bool logsVertical) {
    // The sign lets one comparison serve both directions. Opposite signs on one axis can't both
    // pass, and a reading of exactly 0.3 does not count.
    return r.sign * Reading(in, r, logsVertical) > kDeadZone;
}
}  // namespace

void HydraulicController::ReadJoysticks() {
    if (!kind_.raise.joystick) return;  // buttons only
    // From here the readings overwrite the flags every frame, so on these kinds a flag set by a
    // button holds only until the next reading.
    const auto& in = Get<eng::Input>();
    // A vertical reading is logged once per joystick, by the rule that reads it first.
    kaldir = Past(in, kind_.raise, kind_.logsVertical);
    indir = Past(in, kind_.lower, false);
    if (!kind_.secondPair) return;
    kaldirnew = Past(in, kind_.raiseNew, kind_.logsVertical);
    indirnew = Past(in, kind_.lowerNew, false);
}

void HydraulicController::kaldirmsistem() {
    if (kind_.spinsBody)
        Spin(-rotationSpeed * time().deltaTime);
    else
        Tilt(+time().deltaTime * dumpBedSpeed);
}

void HydraulicController::indirmesistem() {
    if (kind_.spinsBody)
        Spin(+rotationSpeed * time().deltaTime);
    else
        Tilt(-time().deltaTime * dumpBedSpeed);
}

// Needs `dumpBed` to be set. At a limit the clamped value repeats, and the part takes a repeated
// value as the end of its motion.
void HydraulicController::Tilt(float delta) {
    _dumpBedTilt = eng::Clamp01(_dumpBedTilt + delta);
    dumpBed->SetMovementInput(_dumpBedTilt);
}

void HydraulicController::Spin(float degrees) { rotatedObject->Rotate(eng::Vec3{0, degrees, 0}, eng::Space::Self); }

void HydraulicController::SetDumpBedTilt(float tilt) {
    _dumpBedTilt = eng::Clamp01(tilt);
    dumpBed->SetMovementInput(_dumpBedTilt);
}

}  // namespace hydraulics
