#pragma once
// The orbit shared by the two orbit cameras: yaw and pitch turned by the pointer
// axes, the camera placed `distance` behind the target along its view, and a
// one-unit zoom step per scroll frame.

#include "platform/core/core.h"

namespace control {

class OrbitRig {
public:
    static constexpr float kXSpeed = 250;  // yaw gain while the pointer drives the orbit
    static constexpr float kYSpeed = 120;  // pitch gain while the pointer drives the orbit
    // The turn is per frame value, fixed at the 50 Hz step the gains were tuned for.
    static constexpr float kTurnStep = 0.02f;

    float distance = 6;  // scene units from the target; may go negative (in front of it)
    float x = 0;         // yaw, degrees, unbounded
    float y = 0;         // pitch, degrees, kept within [yMinLi, yMaxLi]
    float xSpeed = kXSpeed;  // yaw gain; 0 while the orbit is paused
    float ySpeed = kYSpeed;  // pitch gain; 0 while the orbit is paused
    float yMinLi = -30;
    float yMaxLi = 85;

    /// Declares the orbit's fields by their own names on the owning component.
    void Bind(eng::FieldVisitor& f);
    /// Turns by this frame's "Mouse X" / "Mouse Y" values; the turn does not scale with frame time.
    void Turn(float mouseX, float mouseY);
    /// Puts `camera` on the orbit around `target`: rotation first, then position.
    void Place(eng::Transform& camera, eng::Vec3 target) const;
    /// One unit closer for a positive scroll value, one farther for a negative one; no limits.
    void Zoom(float scroll);
    /// Stops the orbit following the pointer.
    void Pause();
    /// Gives the pointer its gains back.
    void Resume();

    /// Pitch after wrapping once by 360 and clamping to the limits.
    static float LimitPitch(float pitch, float lo, float hi);
};

}  // namespace control
