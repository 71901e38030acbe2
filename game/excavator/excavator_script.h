#pragma once
// The excavator's controls. Boom, stick, bucket, slewing and the cab door are clips of
// the excavator's animator: this component only writes the animator's parameters. Travel
// turns the root object about one track's pivot at a time, scrolls the moving track's tread
// texture and spins its wheels. Every motion has an on-screen button pair; the keyboard has
// a drive mode (tracks) and an arm mode (joints), switched with Tab.

#include "platform/anim/animator.h"
#include "platform/core/core.h"
#include "platform/render/render.h"

namespace excavator {

class ExcavatorScript : public eng::Component {
    ENG_COMPONENT(ExcavatorScript)
public:
    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;

    eng::Ref<eng::Animator> anim;
    float rotSpeed = 30;  // deg/s, tracks
    bool opened = false;
    bool InDriveMode = true;
    float scrollSpeed = 0.5f;  // tread texture cycles per second
    float offsetL = 0, offsetR = 0;
    bool U = false, V = true;
    eng::Material* matL = nullptr;  // taken at start from the tread renderers
    eng::Material* matR = nullptr;
    eng::Ref<eng::GameObject> TreadsL, TreadsR;
    eng::Ref<eng::GameObject> leftTread, rightTread;  // track pivots
    eng::Ref<eng::GameObject> WheelFrontLeft, WheelFrontRight, WheelBackLeft, WheelBackRight;
    bool gobeksag = false, gobeksol = false;
    bool anakolkaldir = false, anakolindir = false;
    bool anakolonkaldir = false, anakolonindir = false;
    bool kovaac = false, kovakapat = false;
    bool ileri = false, geri = false, solileri = false, sagileri = false;

    // Button pairs.
    void gobeksagacac() { gobeksag = true; }
    void gobeksagacdur();
    void gobeksolacac() { gobeksol = true; }
    void gobeksoldurac();
    void anakolkaldirac() { anakolkaldir = true; }
    void anakolkaldirdur();
    void anakolindirac() { anakolindir = true; }
    void anakolindirdur();
    void anakolonkaldirac() { anakolonkaldir = true; }
    void anakolonkaldirdur();
    void anakolonindirac() { anakolonindir = true; }
    void anakolonindirdur();
    void anakolonac() { anakolonindir = true; }
    void anakolondur() { anakolonindir = false; }  // the stick keeps its speed
    void kovaacac() { kovaac = true; }
    void kovaacdur();
    void kovakapatac() { kovakapat = true; }
    void kovakapatdur();
    void ileriac() { ileri = true; }
    void ileridur() { ileri = false; }
    void geriac() { geri = true; }
    void geriacdur() { geri = false; }
    void sagileriac() { sagileri = true; }
    void sagileridur() { sagileri = false; }
    void solileriac() { solileri = true; }
    void solileriacdur() { solileri = false; }
    // On-screen twins of the F and Tab keys.
    void kapidegistir();
    void moddegistir() { InDriveMode = !InDriveMode; }

    // Work operations, done every frame while their flag is set.
    void kodanakolonindir();
    void kodanakolonkaldir();
    void kodgobeksag();
    void kodgobeksol();
    void kodanakolkaldir();
    void kodanakolindir();
    void kovakodac();
    void kovakodkapat();
    void kodileri();
    void kodgeri();
    void kodsag();
    void kodsol();

private:
    void ButtonWork();
    void ArmKeys();
    void ArmJoint(eng::Key up, eng::Key down, const char* position, const char* speed, bool logStick);
    void SlewKeys();
    void TrackKeys();
    void DoorKey();
    void ModeKey();
    void ApplyTreadOffsets();

    // Travel steps (excavator_travel.cpp).
    void RightTrackForward(float theta);
    void RightTrackBackward(float theta);
    void LeftTrackForward(float theta);
    void LeftTrackBackward(float theta);
    void TurnAbout(const eng::Ref<eng::GameObject>& pivot, float degrees);
    void Spin(const eng::Ref<eng::GameObject>& wheel, float degrees);
    float Theta() const;
    float ForwardOffset() const;
    float BackwardOffset() const;

    eng::Ref<eng::MeshRenderer> rendL_, rendR_;
};

}  // namespace excavator
