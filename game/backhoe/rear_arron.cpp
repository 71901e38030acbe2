/*
 * Moves the pieces of the rear digging arm and then lines up its cylinders. In each frame the
 * joysticks are first turned into flags, the flags step their pieces, and the key triples step the
 * pieces once more on top of that. The flags are the meeting point of sticks and on-screen
 * buttons, while the keys bypass them and call the pieces directly. Only the key path touches the
 * shared audio source. The cylinders are aimed in the later after-frame pass, once the stepping is
 * done.
 */
#include "game/backhoe/rear_arron.h"

#include "platform/input/input.h"

namespace backhoe {

void RearArron::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, solkaldir);
    ENG_FIELD(f, solindir);
    ENG_FIELD(f, sagkaldir);
    ENG_FIELD(f, sagindir);
    ENG_FIELD(f, kepceac);
    ENG_FIELD(f, kepcekapat);
    ENG_FIELD(f, kepcesol);
    ENG_FIELD(f, kepcesag);
    ENG_FIELD(f, bombirileri);
    ENG_FIELD(f, bombirgeri);
    ENG_FIELD(f, bomikiileri);
    ENG_FIELD(f, bomikigeri);
    ENG_FIELD(f, bombac);
    ENG_FIELD(f, bombkapat);
    ENG_FIELD(f, arkakovaac);
    ENG_FIELD(f, arkakovakapat);
    ENG_FIELD(f, targetA_L);
    ENG_FIELD(f, targetB_R);
    ENG_FIELD(f, arrow0);
    ENG_FIELD(f, Arrow1);
    ENG_FIELD(f, Arrow2);
    ENG_FIELD(f, Arrow3);
    ENG_FIELD(f, Arrow4);
    ENG_FIELD(f, arrow5);
    ENG_FIELD(f, Piston1F);
    ENG_FIELD(f, Piston2F);
    ENG_FIELD(f, Piston1G);
    ENG_FIELD(f, Piston2G);
    ENG_FIELD(f, Piston1B);
    ENG_FIELD(f, Piston2B);
    ENG_FIELD(f, Piston1D);
    ENG_FIELD(f, Piston2D);
    ENG_FIELD(f, Piston1C);
    ENG_FIELD(f, Piston2C);
    ENG_FIELD(f, Det1D);
    ENG_FIELD(f, Det2D);
    ENG_FIELD(f, Det1C);
    ENG_FIELD(f, Det2C);
    ENG_FIELD(f, audioF);
    ENG_OP(f, arkakaldirbuton);
    ENG_OP(f, arkakaldirbutondur);
    ENG_OP(f, arkaindirbuton);
    ENG_OP(f, arkaindirdurbuton);
    ENG_OP(f, kepcebirac);
    ENG_OP(f, kepcebiracdur);
    ENG_OP(f, kepcekapats);
    ENG_OP(f, kepcekapatdur);
    ENG_OP(f, arkakepcesabitsag);
    ENG_OP(f, arkakepcesabitsagdur);
    ENG_OP(f, arkakepcesabirsol);
    ENG_OP(f, arkakepcesabirsoldur);
    ENG_OP(f, bombirileriac);
    ENG_OP(f, bombirileriacdur);
    ENG_OP(f, bombirgeriac);
    ENG_OP(f, bombirgeriacdur);
    ENG_OP(f, bomikiileriac);
    ENG_OP(f, bomikiileriacdur);
    ENG_OP(f, bomikigeriac);
    ENG_OP(f, bomikigeriacdur);
    ENG_OP(f, bomkokac);
    ENG_OP(f, bombacdur);
    ENG_OP(f, bomkokkapat);
    ENG_OP(f, bombkokkapatdur);
    ENG_OP(f, arkabomacs);
    ENG_OP(f, arkabomacdur);
    ENG_OP(f, arkabomkapat);
    ENG_OP(f, arkabomkapatdur);
}

// An audio source that is already set is kept, and only an empty reference falls back to the one
// on this object. The loop goes over pointers so that Start runs on the members themselves and not
// on copies.
void RearArron::OnStart() {
    if (!audioF) audioF = gameObject().GetComponent<eng::AudioSource>();
    for (auto* p : {&Arrow1, &Arrow2, &Arrow3, &Arrow4}) p->Start();
}

void RearArron::OnFrame() {
    // The sticks are read before the flags are acted on, so a deflection moves its piece in the
    // same frame.
    ReadJoysticks();
    ActOnFlags();
    Keys();
}

void RearArron::ReadJoysticks() {
    const auto& in = Get<eng::Input>();
    const eng::Vec2 a = in.Joystick("sagdozer");
    // Each flag is assigned the result of the comparison, so it drops to false as soon as the
    // stick is back inside the dead zone, with no release handler needed.
    kepceac = a.x > kDeadZone;
    kepcekapat = a.x < -kDeadZone;
    bombirileri = a.y > kDeadZone;
    bombirgeri = a.y < -kDeadZone;
    const eng::Vec2 b = in.Joystick("arkasagdozer");
    bomikiileri = b.y > kDeadZone;
    bomikigeri = b.y < -kDeadZone;
    arkakovaac = b.x > kDeadZone;
    arkakovakapat = b.x < -kDeadZone;
}

// The tests are independent of one another: if both flags of a pair are set, the piece is stepped
// in both directions within the frame. Passing the frame time to each step lets the pieces scale
// their movement by it.
void RearArron::ActOnFlags() {
    const float dt = time().deltaTime;
    if (solindir) targetA_L.Step(false, dt);
    if (solkaldir) targetA_L.Step(true, dt);
    if (sagindir) targetB_R.Step(false, dt);
    if (sagkaldir) targetB_R.Step(true, dt);
    if (kepceac) Arrow1.Step(+1, dt);
    if (kepcekapat) Arrow1.Step(-1, dt);
    if (kepcesol) arrow0.Step(true, dt);
    if (kepcesag) arrow0.Step(false, dt);
    if (bombirileri) Arrow2.Step(+1, dt);
    if (bombirgeri) Arrow2.Step(-1, dt);
    if (bomikiileri) Arrow3.Step(+1, dt);
    if (bomikigeri) Arrow3.Step(-1, dt);
    // These two flags are not written by the joysticks, so they hold from the button's press
    // handler to its release handler. They share Arrow2 with the pair above, so bombirileri and
    // bombac together give it two +1 steps in one frame.
    if (bombac) Arrow2.Step(+1, dt);
    if (bombkapat) Arrow2.Step(-1, dt);
    if (arkakovaac) Arrow4.Step(+1, dt);
    if (arkakovakapat) Arrow4.Step(-1, dt);
}

void RearArron::SlideKeys(backhoe::SlidingPiece& p, bool startsSound) {
    const auto& in = Get<eng::Input>();
    const float dt = time().deltaTime;
    if (p.keys.Up(in)) {
        p.Step(true, dt);
        backhoe::SetPitch(audioF, backhoe::kMovingPitch);
        // The isPlaying test keeps Play from being called again on every frame the key is held.
        if (startsSound && !audioF->isPlaying()) audioF->Play();
    }
    if (p.keys.Down(in)) {
        p.Step(false, dt);
        backhoe::SetPitch(audioF, backhoe::kMovingPitch);
    }
    // Release changes only the pitch and the source keeps playing. This comes after both movement
    // tests, so the rest pitch is the one that stays when a release falls in the same frame as a
    // held key.
    if (p.keys.Released(in)) backhoe::SetPitch(audioF, backhoe::kRestPitch);
}

// Works like SlideKeys, but passes a signed direction to the piece and never starts the sound, so
// it only bends the pitch of one that is already running.
void RearArron::RotateKeys(backhoe::RotatingPiece& p) {
    const auto& in = Get<eng::Input>();
    const float dt = time().deltaTime;
    if (p.keys.Up(in)) {
        p.Step(+1, dt);
        backhoe::SetPitch(audioF, backhoe::kMovingPitch);
    }
    if (p.keys.Down(in)) {
        p.Step(-1, dt);
        backhoe::SetPitch(audioF, backhoe::kMovingPitch);
    }
    if (p.keys.Released(in)) backhoe::SetPitch(audioF, backhoe::kRestPitch);
}

// All pieces write the pitch of the same source, so the last call that sets it in a frame decides
// what is heard. Only targetA_L is allowed to start the sound. arrow5 has no flags and moves
// nowhere else.
void RearArron::Keys() {
    SlideKeys(targetA_L, true);
    SlideKeys(targetB_R, false);
    SlideKeys(arrow0, false);
    RotateKeys(Arrow1);
    RotateKeys(Arrow2);
    RotateKeys(Arrow3);
    RotateKeys(Arrow4);
    SlideKeys(arrow5, false);
}

void RearArron::OnAfterFrame() {
    backhoe::AimCylinder(Piston1F, Piston2F);
    backhoe::AimCylinder(Piston1G, Piston2G);
    backhoe::AimCylinder(Piston1B, Piston2B);
    backhoe::AimCylinder(Piston1D, Piston2D);
    backhoe::AimCylinder(Piston1C, Piston2C);
    backhoe::AimCylinder(Det1D, Det2D);
    backhoe::AimCylinder(Det1C, Det2C);
}

}  // namespace backhoe
