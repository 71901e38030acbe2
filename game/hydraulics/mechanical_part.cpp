/*
 * Turns a tilt into a pose. SetMovementInput stores the value and marks the part as moving;
 * OnFrame then places it through Fraction and Move, and fires the start and finish callbacks when
 * the moving state changes between frames. Limit callbacks fire inside SetMovementInput, before
 * the transform has followed.
 */
#include "game/hydraulics/mechanical_part.h"

#include <string>

namespace hydraulics {
void MechanicalPart::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, _transform);
    ENG_FIELD(f, _movementInput);
    ENG_FIELD(f, _movingMode);
    ENG_FIELD(f, _movementFunction);
    ENG_FIELD(f, _inverseMovementFunction);
    ENG_FIELD(f, _reachedMin);
    ENG_FIELD(f, _reachedMax);
    ENG_FIELD(f, _startedMovement);
    ENG_FIELD(f, _finishedMovement);
}

void MechanicalPart::OnEnabled() {
    if (!_transform) _transform = transform();
}

void MechanicalPart::OnStart() {
    if (_movingMode != int(MovingMode::Linear) && _movingMode != int(MovingMode::Curve)) {
        eng::Log::Warn("hydraulics", gameObject().Path() + ": _movingMode " + std::to_string(_movingMode) +
                                         " is neither 0 (linear) nor 1 (curve); linear is used");
        _movingMode = int(MovingMode::Linear);
    }
}

void MechanicalPart::SetMovementInput(float tilt) {
    // An equal value is the signal that motion has ended. It also keeps the limit callbacks from
    // firing again while the tilt is held at 0 or 1.
    if (tilt == _movementInput) {
        _isMoving = false;
        return;
    }
    _movementInput = tilt;
    _isMoving = true;
    if (tilt >= 1) Fire(_reachedMax);
    if (tilt <= 0) Fire(_reachedMin);
}

float MechanicalPart::Fraction() const {
    const float f = _movingMode == int(MovingMode::Curve) ? _movementFunction.Evaluate(_movementInput) : _movementInput;
    // Clamped after the curve, because steep tangents can carry the result outside 0..1 even
    // between keys that lie inside it.
    return eng::Clamp01(f);
}

void MechanicalPart::OnFrame() {
    if (_isMoving) {
        Move(Fraction());
        // Motion in the very first frame places the part but fires no start callback, so an
        // initial pose set by a scene does not count as a movement.
        if (!_firstFrame && !_lastMovingState) Fire(_startedMovement);
    } else if (_lastMovingState && !_firstFrame) {
        Fire(_finishedMovement);
    }
    _lastMovingState = _isMoving;
    _firstFrame = false;
}

void MechanicalPart::Fire(std::vector<eng::UiCall>& calls) { eng::InvokeCalls(calls, gameObject().name.c_str()); }

void RotatingMechanicalPart::Bind(eng::FieldVisitor& f) {
    MechanicalPart::Bind(f);
    ENG_FIELD(f, _min, "deg");
    ENG_FIELD(f, _max, "deg");
    ENG_FIELD(f, _default, "deg");
}

void RotatingMechanicalPart::Move(float fraction) {
    // Each axis is interpolated as a plain number: 0 to 60 at fraction 0.25 gives 15, and 350 to
    // 10 runs down through 180, not across 360.
    _transform->SetLocalEulerAngles(_min + (_max - _min) * fraction);
}

}  // namespace hydraulics
