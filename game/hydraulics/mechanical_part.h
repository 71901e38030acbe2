#pragma once
// A hinged machine part driven by a tilt between 0 and 1. `MechanicalPart` keeps the
// tilt, the mode and the events; `RotatingMechanicalPart` turns its transform from the
// `_min` to the `_max` local Euler angles by the travel fraction. The per-part copies
// (dump bed, body, short arm, bucket, tip, tip cylinder) are the same part under the
// names the scenes use.

#include <vector>

#include "game/hydraulics/movement_curve.h"
#include "platform/core/core.h"
#include "platform/ui/ui.h"

namespace hydraulics {
enum class MovingMode { Linear = 0, Curve = 1 };

class MechanicalPart : public eng::Component {
public:
    eng::Ref<eng::Transform> _transform;
    float _movementInput = 0;
    int _movingMode = int(MovingMode::Linear);
    MovementCurve _movementFunction;
    MovementCurve _inverseMovementFunction;  // kept with the part; not used by the controllers
    // Scene-bound callbacks: at tilt 0, at tilt 1, when motion starts, when it stops.
    std::vector<eng::UiCall> _reachedMin, _reachedMax, _startedMovement, _finishedMovement;

    void Bind(eng::FieldVisitor& f) override;
    void OnEnabled() override;
    void OnStart() override;
    void OnFrame() override;

    /// The tilt, 0..1. Setting a new value starts motion and fires the limit events.
    float MovementInput() const { return _movementInput; }
    void SetMovementInput(float tilt);
    bool IsMoving() const { return _isMoving; }

protected:
    /// Puts the part at `fraction` (0..1) of its travel.
    virtual void Move(float fraction) = 0;

private:
    float Fraction() const;
    void Fire(std::vector<eng::UiCall>& calls);

    bool _lastMovingState = false;
    bool _firstFrame = true;
    bool _isMoving = false;
};

class RotatingMechanicalPart : public MechanicalPart {
    ENG_COMPONENT(RotatingMechanicalPart)
public:
    eng::Vec3 _min{0}, _max{0}, _default{0};

    void Bind(eng::FieldVisitor& f) override;

protected:
    void Move(float fraction) override;
};

#define HYDRAULIC_PART(T)                            \
    class T : public RotatingMechanicalPart {        \
        ENG_COMPONENT(T)                             \
    };
HYDRAULIC_PART(RotatingMechanicalPartKamyon)
HYDRAULIC_PART(RotatingMechanicalPartGovde)
HYDRAULIC_PART(RotatingMechanicalPartKisakol)
HYDRAULIC_PART(RotatingMechanicalPartKova)
HYDRAULIC_PART(RotatingMechanicalPartuc)
HYDRAULIC_PART(RotatingMechanicalPartucpiston)
#undef HYDRAULIC_PART

}  // namespace hydraulics
