/*
 * Works one RotatingPiece from its keys: starts it once, steps it on each frame a key pair is
 * held, and aims its cylinder afterwards. Moved and Released are hooks that do nothing unless
 * overridden, as Ticks does to set the pitch of the rear arm's sound.
 */
#include "game/backhoe/front_bucket.h"

#include "game/backhoe/rear_arron.h"
#include "platform/input/input.h"

namespace backhoe {
void RotatingPieceComponent::Bind(eng::FieldVisitor& f) {
    piece.Bind(f);
    ENG_FIELD(f, Pis1);
    ENG_FIELD(f, Pis2);
}

void RotatingPieceComponent::OnStart() { piece.Start(); }

void RotatingPieceComponent::OnFrame() {
    const auto& in = Get<eng::Input>();
    if (piece.keys.Up(in)) {
        piece.Step(+1, time().deltaTime);
        // Called for each held step, even when the limit has clamped the movement to nothing.
        Moved();
    }
    if (piece.keys.Down(in)) {
        piece.Step(-1, time().deltaTime);
        Moved();
    }
    if (piece.keys.Released(in)) Released();
}

void RotatingPieceComponent::OnAfterFrame() { backhoe::AimCylinder(Pis1, Pis2); }

void Ticks::Bind(eng::FieldVisitor& f) {
    RotatingPieceComponent::Bind(f);
    ENG_FIELD(f, soundG);
}

void Ticks::Moved() { backhoe::SetPitch(soundG->audioF, backhoe::kMovingPitch); }
void Ticks::Released() { backhoe::SetPitch(soundG->audioF, backhoe::kRestPitch); }

}  // namespace backhoe
