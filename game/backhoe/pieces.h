#pragma once
// The backhoe loader's moving pieces: a rotating piece keeps one angle between a
// minimum and a maximum; a sliding piece moves its local position toward one of two
// end points; a cylinder is two ends that look at each other. Each piece has its key
// triple (forward, modifier, back) for keyboard play.

#include <string>

#include "platform/audio/audio.h"
#include "platform/core/core.h"

namespace eng {
class Input;
}

namespace backhoe {

/// Hydraulic sound pitch while a piece moves, and at rest.
constexpr float kMovingPitch = 1.14f;
constexpr float kRestPitch = 1.0f;
/// On-screen joysticks move nothing up to this reading, either way.
constexpr float kDeadZone = 0.3f;

struct KeyTriple {
    eng::Key KeyFOR = eng::Key::None, KeyAB = eng::Key::None, KeyBAK = eng::Key::None;
    /// Modifier and forward held.
    bool Up(const eng::Input& in) const;
    /// Modifier and back held.
    bool Down(const eng::Input& in) const;
    /// The forward or the back key went up this frame.
    bool Released(const eng::Input& in) const;
};

struct RotatingPiece {
    eng::Ref<eng::Transform> target;
    KeyTriple keys;
    float speed = 0;  // degrees per second
    float minAngle = 0, maxAngle = 0;
    eng::Vec3 myRotation{0};
    int myRotAxis = 0;  // 0 = x, 1 = y, 2 = z
    void Bind(eng::FieldVisitor& f);

    /// Reads the target's local angles (an angle past 180 that fits the limits only as negative is read so).
    void Start();
    /// One step of `sign` (+1 up, -1 down) × speed × dt, clamped to the limits, written to the target.
    void Step(float sign, float dt);
    float Angle() const;
};

struct SlidingPiece {
    eng::Ref<eng::Transform> target;
    KeyTriple keys;
    eng::Vec3 forwardPoint{0}, rearPoint{0};  // local positions
    float speed = 0;                          // units per second
    void Bind(eng::FieldVisitor& f);

    /// Moves toward the forward point (up) or the rear point (down) by at most speed × dt.
    void Step(bool up, float dt);
};

/// Each end looks at the other (first the first end, then the second), each with its own
/// up direction; pairs with an end unset are skipped.
void AimCylinder(eng::Ref<eng::Transform>& first, eng::Ref<eng::Transform>& second);

/// Sets the pitch of a hydraulic sound; a missing sound ends the step (missing reference).
void SetPitch(eng::Ref<eng::AudioSource>& sound, float pitch);

}  // namespace backhoe
