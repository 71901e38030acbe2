#pragma once
// Single rotating pieces worked by their key triple: the front bucket (`FrontBucket`)
// and the tilting piece `Ticks`, which also sets the rear arm's hydraulic pitch. Each
// draws its cylinder after the frame.

#include "game/backhoe/pieces.h"

namespace backhoe {
class RearArron;

class RotatingPieceComponent : public eng::Component {
public:
    /// Its fields sit flat on the component: target, KeyFOR, KeyAB, KeyBAK, speed, limits, angles.
    backhoe::RotatingPiece piece;
    eng::Ref<eng::Transform> Pis1, Pis2;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;

protected:
    virtual void Moved() {}
    virtual void Released() {}
};

class FrontBucket : public RotatingPieceComponent {
    ENG_COMPONENT(FrontBucket)
};

class Ticks : public RotatingPieceComponent {
    ENG_COMPONENT(Ticks)
public:
    eng::Ref<RearArron> soundG;  // the rear arm whose hydraulic sound this piece uses
    void Bind(eng::FieldVisitor& f) override;

protected:
    void Moved() override;
    void Released() override;
};

}  // namespace backhoe
