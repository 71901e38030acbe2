#pragma once
// The backhoe loader's rear: the left and right rear lifting parts, the sliding swing
// base, the two boom sections, the bucket and the tilting pieces of the digging arm.
// The joysticks "sagdozer" and "arkasagdozer" drive eight of the flags every frame
// (their buttons are overwritten before they act); the lifting parts and the swing base
// keep their buttons; every piece also has its key triple.

#include "game/backhoe/pieces.h"

namespace backhoe {
class RearArron : public eng::Component {
    ENG_COMPONENT(RearArron)
public:
    bool solkaldir = false, solindir = false, sagkaldir = false, sagindir = false;
    bool kepceac = false, kepcekapat = false, kepcesol = false, kepcesag = false;
    bool bombirileri = false, bombirgeri = false, bomikiileri = false, bomikigeri = false;
    bool bombac = false, bombkapat = false, arkakovaac = false, arkakovakapat = false;

    backhoe::SlidingPiece targetA_L, targetB_R;  // left and right rear lifting parts
    backhoe::SlidingPiece arrow0;                // swing base
    backhoe::RotatingPiece Arrow1, Arrow2, Arrow3, Arrow4;
    backhoe::SlidingPiece arrow5;  // keys only

    eng::Ref<eng::Transform> Piston1F, Piston2F, Piston1G, Piston2G, Piston1B, Piston2B, Piston1D, Piston2D;
    eng::Ref<eng::Transform> Piston1C, Piston2C, Det1D, Det2D, Det1C, Det2C;
    eng::Ref<eng::AudioSource> audioF;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;

    // Control flag pairs of the on-screen buttons.
    void arkakaldirbuton() { sagkaldir = solkaldir = true; }
    void arkakaldirbutondur() { sagkaldir = solkaldir = false; }
    void arkaindirbuton() { solindir = sagindir = true; }
    void arkaindirdurbuton() { solindir = sagindir = false; }
    void kepcebirac() { kepceac = true; }
    void kepcebiracdur() { kepceac = false; }
    void kepcekapats() { kepcekapat = true; }
    void kepcekapatdur() { kepcekapat = false; }
    void arkakepcesabitsag() { kepcesag = true; }
    void arkakepcesabitsagdur() { kepcesag = false; }
    void arkakepcesabirsol() { kepcesol = true; }
    void arkakepcesabirsoldur() { kepcesol = false; }
    void bombirileriac() { bombirileri = true; }
    void bombirileriacdur() { bombirileri = false; }
    void bombirgeriac() { bombirgeri = true; }
    void bombirgeriacdur() { bombirgeri = false; }
    void bomikiileriac() { bomikiileri = true; }
    void bomikiileriacdur() { bomikiileri = false; }
    void bomikigeriac() { bomikigeri = true; }
    void bomikigeriacdur() { bomikigeri = false; }
    void bomkokac() { bombac = true; }
    void bombacdur() { bombac = false; }
    void bomkokkapat() { bombkapat = true; }
    void bombkokkapatdur() { bombkapat = false; }
    void arkabomacs() { arkakovaac = true; }
    void arkabomacdur() { arkakovaac = false; }
    void arkabomkapat() { arkakovakapat = true; }
    void arkabomkapatdur() { arkakovakapat = false; }

private:
    void ReadJoysticks();
    void ActOnFlags();
    void Keys();
    void SlideKeys(backhoe::SlidingPiece& p, bool startsSound);
    void RotateKeys(backhoe::RotatingPiece& p);
};

}  // namespace backhoe
