#pragma once
// The hydraulic controller family: each one moves one rotating part (a dump bed, a
// digging arm's short arm, bucket, tip or tip cylinder) through a tilt 0..1 at a fixed
// rate, or spins a body about its vertical axis. The family is one implementation,
// `HydraulicController`; each registered copy picks its kind: which joystick axes set
// which flags, whether it has the second raise/lower pair, whether it spins a body.

#include <vector>

#include "game/hydraulics/mechanical_part.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace hydraulics {
/// Which joystick axis sets a flag: the flag is `sign` × reading > 0.3.
struct StickRule {
    const char* joystick = nullptr;  // nullptr: buttons only
    bool vertical = false;
    float sign = 1;
};

/// What tells one copy of the controller from another.
struct ControllerKind {
    StickRule raise, lower;        // `kaldir`, `indir`
    StickRule raiseNew, lowerNew;  // `kaldirnew`, `indirnew`
    bool secondPair = false;       // has `kaldirnew` / `indirnew`
    bool spinsBody = false;        // the body: spins `rotatedObject` instead of tilting
    bool logsVertical = false;     // logs a vertical reading above the dead zone
};

/// On-screen joysticks move nothing up to this reading, either way.
constexpr float kDeadZone = 0.3f;

class HydraulicController : public eng::Component {
public:
    float dumpBedSpeed = 0.2f;
    bool kaldir = false, indir = false;
    bool kaldirnew = false, indirnew = false;
    eng::Ref<eng::Joystick> joystick;
    bool _isEngineOn = true;
    eng::Ref<RotatingMechanicalPart> dumpBed;
    float _dumpBedTilt = 0;
    bool _tailgateLocked = true;
    eng::Ref<eng::Transform> dumpBedLever;
    eng::Ref<eng::HingeJoint> tailgateJoint;
    eng::Ref<eng::Transform> tailgateAnchor;
    eng::Ref<eng::AudioSource> partsMovingSFX, partsStartMovingSFX, partsStopMovingSFX;
    float _dumpBedLeverAngle = 0;
    eng::Ref<eng::Transform> rotatedObject;  // the body only
    float rotationSpeed = 20;                // the body only, degrees per second

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

    // Control flag pairs of the on-screen buttons.
    void kaldirsistem() { kaldir = true; }
    void kaldirdur() { kaldir = false; }
    void indirsistem() { indir = true; }
    void indirdur() { indir = false; }
    /// One frame's raise (the body: one frame's turn to the left).
    void kaldirmsistem();
    /// One frame's lower (the body: one frame's turn to the right).
    void indirmesistem();

    void StartEngine() { _isEngineOn = true; }
    void StopEngine() { _isEngineOn = false; }
    bool IsEngineOn() const { return _isEngineOn; }
    void SetIsEngineOn(bool on) { _isEngineOn = on; }
    float DumpBedTilt() const { return _dumpBedTilt; }
    /// Sets the tilt (clamped to 0..1) and hands it to the part.
    void SetDumpBedTilt(float tilt);

    const ControllerKind& kind() const { return kind_; }

protected:
    explicit HydraulicController(const ControllerKind& kind) : kind_(kind) {}

private:
    void ActOnFlags();
    void ReadJoysticks();
    void Tilt(float delta);
    void Spin(float degrees);

    const ControllerKind& kind_;
};

namespace kinds {
extern const ControllerKind dumpBed, truckBed, body, shortArm, bucket, tip, tipCylinder;
}

#define HYDRAULIC_CONTROLLER(T, KIND)                          \
    class T : public HydraulicController {                     \
        ENG_COMPONENT(T)                                       \
    public:                                                    \
        T() : HydraulicController(kinds::KIND) {} \
    };
HYDRAULIC_CONTROLLER(DumpTruckController, dumpBed)
HYDRAULIC_CONTROLLER(DumpTruckControllerKamyon, truckBed)
HYDRAULIC_CONTROLLER(DumpTruckControllerGovde, body)
HYDRAULIC_CONTROLLER(DumpTruckControllerKisakol, shortArm)
HYDRAULIC_CONTROLLER(DumpTruckControllerKova, bucket)
HYDRAULIC_CONTROLLER(DumpTruckControlleruc, tip)
HYDRAULIC_CONTROLLER(DumpTruckControllerUcpiston, tipCylinder)
#undef HYDRAULIC_CONTROLLER

}  // namespace hydraulics
