/*
 * Turns button flags and keys into animator parameters for the arm, slew and door, and copies the
 * tread offsets to the tread materials. Button flags are handled in both modes, while InDriveMode
 * decides whether the keys work the arm or the tracks. Animator parameters keep their last value,
 * so motion stops only when something writes a speed of 0. Within a frame the order is buttons,
 * keys, door, mode and then treads, and later writes replace earlier ones.
 */
#include "game/excavator/excavator_script.h"

#include "platform/input/input.h"

namespace excavator {

using eng::Key;

namespace {
// Magnitudes only; the handlers add the sign that gives the direction. The arm keys use 1 instead,
// so W asks for twice the boom speed of the button's 0.5.
constexpr float kButtonBoom = 0.5f, kButtonStick = 0.4f, kButtonBucket = 0.3f, kButtonSlew = 0.2f;
constexpr float kKeySlew = 0.5f;
// Values of the animator's position parameters, compared in ArmJoint to refuse driving a joint
// past an end.
constexpr int kLowerEnd = 0, kBetween = 1, kUpperEnd = 2;
}  // namespace

void ExcavatorScript::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, anim);
    ENG_FIELD(f, rotSpeed, "deg/s");
    ENG_FIELD(f, opened);
    ENG_FIELD(f, InDriveMode);
    ENG_FIELD(f, scrollSpeed, "1/s");
    ENG_FIELD(f, offsetL);
    ENG_FIELD(f, offsetR);
    ENG_FIELD(f, U);
    ENG_FIELD(f, V);
    ENG_FIELD(f, TreadsL);
    ENG_FIELD(f, TreadsR);
    ENG_FIELD(f, leftTread);
    ENG_FIELD(f, rightTread);
    ENG_FIELD(f, WheelFrontLeft);
    ENG_FIELD(f, WheelFrontRight);
    ENG_FIELD(f, WheelBackLeft);
    ENG_FIELD(f, WheelBackRight);
    ENG_FIELD(f, gobeksag);
    ENG_FIELD(f, gobeksol);
    ENG_FIELD(f, anakolkaldir);
    ENG_FIELD(f, anakolindir);
    ENG_FIELD(f, anakolonkaldir);
    ENG_FIELD(f, anakolonindir);
    ENG_FIELD(f, kovaac);
    ENG_FIELD(f, kovakapat);
    ENG_FIELD(f, ileri);
    ENG_FIELD(f, geri);
    ENG_FIELD(f, solileri);
    ENG_FIELD(f, sagileri);

    ENG_OP(f, gobeksagacac);
    ENG_OP(f, gobeksagacdur);
    ENG_OP(f, gobeksolacac);
    ENG_OP(f, gobeksoldurac);
    ENG_OP(f, anakolkaldirac);
    ENG_OP(f, anakolkaldirdur);
    ENG_OP(f, anakolindirac);
    ENG_OP(f, anakolindirdur);
    ENG_OP(f, anakolonkaldirac);
    ENG_OP(f, anakolonkaldirdur);
    ENG_OP(f, anakolonindirac);
    ENG_OP(f, anakolonindirdur);
    ENG_OP(f, anakolonac);
    ENG_OP(f, anakolondur);
    ENG_OP(f, kovaacac);
    ENG_OP(f, kovaacdur);
    ENG_OP(f, kovakapatac);
    ENG_OP(f, kovakapatdur);
    ENG_OP(f, ileriac);
    ENG_OP(f, ileridur);
    ENG_OP(f, geriac);
    ENG_OP(f, geriacdur);
    ENG_OP(f, sagileriac);
    ENG_OP(f, sagileridur);
    ENG_OP(f, solileriac);
    ENG_OP(f, solileriacdur);
    ENG_OP(f, kapidegistir);
    ENG_OP(f, moddegistir);
    ENG_OP(f, kodanakolonindir);
    ENG_OP(f, kodanakolonkaldir);
    ENG_OP(f, kodgobeksag);
    ENG_OP(f, kodgobeksol);
    ENG_OP(f, kodanakolkaldir);
    ENG_OP(f, kodanakolindir);
    ENG_OP(f, kovakodac);
    ENG_OP(f, kovakodkapat);
    ENG_OP(f, kodileri);
    ENG_OP(f, kodgeri);
    ENG_OP(f, kodsag);
    ENG_OP(f, kodsol);
}

// A tread that is unset or has no renderer leaves its material pointer null, which
// ApplyTreadOffsets checks before use.
void ExcavatorScript::OnStart() {
    // The tread materials are the renderers' own instances, so scrolling one leaves the other alone.
    if (auto* o = TreadsL.TryGet()) {
        rendL_ = o->GetComponent<eng::MeshRenderer>();
        matL = rendL_ ? rendL_->material() : nullptr;
    }
    if (auto* o = TreadsR.TryGet()) {
        rendR_ = o->GetComponent<eng::MeshRenderer>();
        matR = rendR_ ? rendR_->material() : nullptr;
    }
    // This speed lasts only until the next write to BigArmSpeed.
    anim->SetFloat("BigArmSpeed", 10);
    anim->Play("BigOpen", 0, 0);
}

void ExcavatorScript::OnFrame() {
    ButtonWork();
    // The modes exclude each other because they share keys: A and D slew the machine in arm mode
    // and drive the tracks backward in drive mode.
    if (!InDriveMode) ArmKeys();
    else TrackKeys();
    DoorKey();
    // Read after the arm and track keys, so a mode change takes effect in the next frame.
    ModeKey();
    // Runs last so that the materials get the offsets as this frame's handlers left them.
    ApplyTreadOffsets();
}

// --- Buttons ---

void ExcavatorScript::gobeksagacdur() {
    gobeksag = false;
    // Clearing the flag only ends the repeated writes, so the speed has to be zeroed too; in drive
    // mode ArmKeys does not run to do it. If the opposite button is still held, ButtonWork sets
    // its speed again in the next frame.
    anim->SetFloat("RotateSpeed", 0);
}
void ExcavatorScript::gobeksoldurac() {
    gobeksol = false;
    anim->SetFloat("RotateSpeed", 0);
}
void ExcavatorScript::anakolkaldirdur() {
    anakolkaldir = false;
    anim->SetFloat("BigArmSpeed", 0);
}
void ExcavatorScript::anakolindirdur() {
    anakolindir = false;
    anim->SetFloat("BigArmSpeed", 0);
}
void ExcavatorScript::anakolonkaldirdur() {
    anakolonkaldir = false;
    anim->SetFloat("SmallArmSpeed", 0);
}
void ExcavatorScript::anakolonindirdur() {
    anakolonindir = false;
    anim->SetFloat("SmallArmSpeed", 0);
}
void ExcavatorScript::kovaacdur() {
    kovaac = false;
    anim->SetFloat("ShovelSpeed", 0);
}
void ExcavatorScript::kovakapatdur() {
    kovakapat = false;
    anim->SetFloat("ShovelSpeed", 0);
}

// The button steps for boom, stick and bucket set the position to kBetween without testing for an
// end, unlike ArmJoint.
void ExcavatorScript::kodanakolonindir() {
    anim->SetInteger("SmallArmPosition", kBetween);
    anim->SetFloat("SmallArmSpeed", -kButtonStick);
}
void ExcavatorScript::kodanakolonkaldir() {
    anim->SetInteger("SmallArmPosition", kBetween);
    anim->SetFloat("SmallArmSpeed", kButtonStick);
}
// Negative is the same direction as the D key, positive the same as A.
void ExcavatorScript::kodgobeksag() { anim->SetFloat("RotateSpeed", -kButtonSlew); }
void ExcavatorScript::kodgobeksol() { anim->SetFloat("RotateSpeed", kButtonSlew); }
void ExcavatorScript::kodanakolkaldir() {
    anim->SetInteger("BigArmPosition", kBetween);
    anim->SetFloat("BigArmSpeed", kButtonBoom);
}
void ExcavatorScript::kodanakolindir() {
    anim->SetInteger("BigArmPosition", kBetween);
    anim->SetFloat("BigArmSpeed", -kButtonBoom);
}
void ExcavatorScript::kovakodac() {
    anim->SetInteger("ShovelPosition", kBetween);
    anim->SetFloat("ShovelSpeed", kButtonBucket);
}
void ExcavatorScript::kovakodkapat() {
    anim->SetInteger("ShovelPosition", kBetween);
    anim->SetFloat("ShovelSpeed", -kButtonBucket);
}

// In this fixed order; the last write to a parameter in a frame wins.
void ExcavatorScript::ButtonWork() {
    // For opposing flags held together, the second of the pair decides: the stick gets +0.4, the
    // slew +0.2, the boom -0.5 and the bucket -0.3.
    if (anakolonindir) kodanakolonindir();
    if (anakolonkaldir) kodanakolonkaldir();
    if (gobeksag) kodgobeksag();
    if (gobeksol) kodgobeksol();
    if (anakolkaldir) kodanakolkaldir();
    if (anakolindir) kodanakolindir();
    if (ileri) kodileri();
    if (geri) kodgeri();
    if (sagileri) kodsag();
    if (solileri) kodsol();
    if (kovaac) kovakodac();
    if (kovakapat) kovakodkapat();
}

// --- Keyboard ---

void ExcavatorScript::ArmKeys() {
    // Each call has to pair the position and speed parameters of the same joint, since the end
    // test on one gates the other. These calls write their speeds every frame, so letting go of a
    // key needs no release handler.
    ArmJoint(Key::W, Key::S, "BigArmPosition", "BigArmSpeed", false);
    ArmJoint(Key::UpArrow, Key::DownArrow, "SmallArmPosition", "SmallArmSpeed", true);
    ArmJoint(Key::LeftArrow, Key::RightArrow, "ShovelPosition", "ShovelSpeed", false);
    SlewKeys();
}

// One joint: the raising (opening) key drives up unless the joint is at its upper end,
// the other key drives down unless it is at its lower end; otherwise the joint holds.
void ExcavatorScript::ArmJoint(Key up, Key down, const char* position, const char* speed, bool logStick) {
    auto& input = Get<eng::Input>();
    bool u = input.GetKey(up), d = input.GetKey(down);
    // Example: at position 2 the up key is refused and the speed becomes 0. The down key sets
    // position 1 and speed -1, and from then on up is accepted again.
    int pos = anim->GetInteger(position);
    if (u && !d && pos != kUpperEnd) {
        // Leaving an end has to be recorded here, or the key that leads back to it would stay
        // refused.
        anim->SetInteger(position, kBetween);
        anim->SetFloat(speed, 1);
        // Written in each frame the key drives the joint, not once per press.
        if (logStick) eng::Log::Write("kaldırıldı");
    } else if (d && !u && pos != kLowerEnd) {
        anim->SetInteger(position, kBetween);
        anim->SetFloat(speed, -1);
        if (logStick) eng::Log::Write("indirildi");
    } else {
        // Reached with no key, with both keys, or at the end the pressed key leads to.
        anim->SetFloat(speed, 0);
    }
}

void ExcavatorScript::SlewKeys() {
    auto& input = Get<eng::Input>();
    bool a = input.GetKey(Key::A), d = input.GetKey(Key::D);
    // A alone gives 0.5, D alone -0.5, both or neither 0. Slewing has no position parameter and so
    // no end to test.
    anim->SetFloat("RotateSpeed", a && !d ? kKeySlew : d && !a ? -kKeySlew : 0.0f);
}

void ExcavatorScript::TrackKeys() {
    auto& input = Get<eng::Input>();
    // Taken once, so both tracks get the same value in a frame.
    float theta = Theta();
    bool q = input.GetKey(Key::Q), a = input.GetKey(Key::A), e = input.GetKey(Key::E), d = input.GetKey(Key::D);
    // Each track has its own pair of keys, and holding both keys of a pair leaves that track
    // alone. Q with E calls both forward steps; Q with D runs the tracks in opposite directions.
    if (q && !a) RightTrackForward(theta);
    if (a && !q) RightTrackBackward(theta);
    if (e && !d) LeftTrackForward(theta);
    if (d && !e) LeftTrackBackward(theta);
}

void ExcavatorScript::DoorKey() {
    // Tests the press, not the hold, so the door toggles once however long the key is down.
    if (Get<eng::Input>().GetKeyDown(Key::F)) kapidegistir();
}

void ExcavatorScript::kapidegistir() {
    // The field is the source and the animator only receives a copy, so the door has to be changed
    // through this method for the two to agree.
    opened = !opened;
    anim->SetBool("DoorOpen", opened);
}

void ExcavatorScript::ModeKey() {
    if (Get<eng::Input>().GetKeyDown(Key::Tab)) InDriveMode = !InDriveMode;
}

// --- Treads ---

void ExcavatorScript::ApplyTreadOffsets() {
    // With both axes off the textures keep their last offset; they are not reset to 0.
    if (!U && !V) return;
    // U and V choose the texture axes that scroll: an offset of 0.3 gives (0.3, 0) with U alone
    // and (0.3, 0.3) with both.
    auto offset = [&](float o) { return eng::Vec2(U ? o : 0.0f, V ? o : 0.0f); };
    if (!rendL_ || !matL) return;
    matL->mainTextureOffset = offset(offsetL);
    if (!rendR_ || !matR) return;
    matR->mainTextureOffset = offset(offsetR);
}

}  // namespace excavator
