#pragma once
// The vehicle chase camera: a third-person camera that trails its target at a
// distance behind it, a height above it and a downward pitch. The followed point
// and heading ease toward the target's; distance, height and pitch take effect at
// once, so a slider that moves them moves the camera in the next frame.

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {

class ChaseCamera : public Component {
    ENG_COMPONENT(ChaseCamera)
public:
    Ref<Transform> target;
    float distance = 8.0f;    ///< scene units behind the target, along its heading
    float height = 3.0f;      ///< scene units above the target
    float pitch = 10.0f;      ///< degrees of downward tilt
    float followRate = 8.0f;  ///< 1/s: how fast the followed point catches the target (0: never)
    float turnRate = 4.0f;    ///< 1/s: how fast the heading catches the target's (0: never)

    /// Declares target, distance, height, pitch, followRate and turnRate.
    void Bind(FieldVisitor& f) override;
    /// Starts on the target's pose at once.
    void OnStart() override;
    /// After the machines have moved: eases toward the target (or snaps to a new one) and places the camera.
    void OnAfterFrame() override;

    /// Jumps the followed point and heading to the target's; nothing without a target.
    void Snap();
    /// Heading being followed, degrees about +Y (0 looks along +Z).
    float followedHeading() const { return heading_; }
    /// World point being followed (eases toward the target's position).
    Vec3 followedPoint() const { return anchor_; }
    /// Camera position for a followed point and heading with the current settings.
    Vec3 PlaceFor(Vec3 point, float headingDeg) const;

private:
    void Follow(const Transform& t, float dt);
    void Place();

    Vec3 anchor_{0.0f};
    float heading_ = 0;
    const Transform* snappedTo_ = nullptr;
};

/// Heading of a direction about +Y in degrees (+Z is 0, +X is 90); `fallback` when it is vertical.
float HeadingOf(Vec3 direction, float fallback);

}  // namespace eng
