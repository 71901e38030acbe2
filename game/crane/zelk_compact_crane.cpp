// ZelkCompactCrane: fields, the per-frame dispatch, slewing, luffing, the cabin,
// the touch flags from the joysticks and the cylinder alignment.
#include "game/crane/zelk_compact_crane.h"

#include "game/shared/button_colors.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

namespace crane {

namespace Dir = eng::Dir;
using eng::Vec3;

namespace {
constexpr float kSlewCabinAngle = 9.35f;    // cabin angle above which the keys slew
constexpr float kSlideCabinAngle = 6.33f;   // cabin angle above which the cabin slides
constexpr float kSlidOutZ = 2.62f;          // slide local z below which the cabin is out
constexpr float kSlidOutCabinMin = 7.0f;    // lowest cabin angle while slid out
constexpr float kLuffDialMax = 110.0f;      // luffing dial range 0..110
constexpr float kCenterQz = 0.01f;          // |qz| of the dial below which it reads "CENTER"
constexpr float kVincanaDeadZone = 0.3f;
constexpr float kVincyanDeadZone = 0.5f;
}  // namespace

// Private working state such as startCraneBool, rotationImage and arrow_FloatCabin is registered
// beside the public settings. The strings passed with some fields give their unit.
void ZelkCompactCrane::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, startCrane), ENG_FIELD(f, startCraneBool), ENG_FIELD(f, onCraneCom_Bool);
    ENG_FIELD(f, startCrane_S1), ENG_FIELD(f, boomStand), ENG_FIELD(f, rotCrane);
    ENG_FIELD(f, leftRotKey), ENG_FIELD(f, rightRotKey), ENG_FIELD(f, aBRot);
    ENG_FIELD(f, speedRot, "deg/s"), ENG_FIELD(f, rotationImage, "deg");
    ENG_FIELD(f, forArrowKey), ENG_FIELD(f, backArrowKey), ENG_FIELD(f, aBKeyArrowFor);
    ENG_FIELD(f, speedArrowFor, "units/s"), ENG_FIELD(f, disArrowInt), ENG_FIELD(f, disArrowFloat);
    ENG_FIELD(f, checkDis1), ENG_FIELD(f, checkDis2), ENG_FIELD(f, rotCable1), ENG_FIELD(f, rotCable2);
    ENG_FIELD(f, rotCable2_Bool), ENG_FIELD(f, speedRotCable, "deg/s");
    ENG_FIELD(f, arrow1), ENG_FIELD(f, minArrow1), ENG_FIELD(f, maxArrow1), ENG_FIELD(f, endPos1);
    ENG_FIELD(f, arrow2), ENG_FIELD(f, minArrow2), ENG_FIELD(f, maxArrow2), ENG_FIELD(f, endPos2);
    ENG_FIELD(f, arrow3), ENG_FIELD(f, minArrow3), ENG_FIELD(f, maxArrow3), ENG_FIELD(f, endPos3);
    ENG_FIELD(f, arrow4), ENG_FIELD(f, minArrow4), ENG_FIELD(f, maxArrow4);
    ENG_FIELD(f, upArrow), ENG_FIELD(f, downArrow), ENG_FIELD(f, AB_UpEndDown), ENG_FIELD(f, arrowUp);
    ENG_FIELD(f, minValuearrowUp, "deg"), ENG_FIELD(f, maxValuearrowUp, "deg");
    ENG_FIELD(f, speedArrowUp, "deg/s"), ENG_FIELD(f, arrowUp_Float, "deg");
    ENG_FIELD(f, pisC1), ENG_FIELD(f, pisC2);
    ENG_FIELD(f, displayArrow, "deg"), ENG_FIELD(f, speedArrowDislpay, "deg/s");
    ENG_FIELD(f, upArrowCabin), ENG_FIELD(f, downArrowCabin), ENG_FIELD(f, AB_UpEndDownCabin);
    ENG_FIELD(f, arrowCabin), ENG_FIELD(f, minValuearrowCabin, "deg"), ENG_FIELD(f, maxValuearrowCabin, "deg");
    ENG_FIELD(f, speedArrowCabin, "deg/s"), ENG_FIELD(f, arrow_FloatCabin, "deg");
    ENG_FIELD(f, arrowCabinForKey), ENG_FIELD(f, arrowCabinBackKey), ENG_FIELD(f, AB_CabinFor);
    ENG_FIELD(f, arrowCabinFor), ENG_FIELD(f, AF_min), ENG_FIELD(f, AF_max);
    ENG_FIELD(f, speedArrowCabinFor, "units/s"), ENG_FIELD(f, cabin);
    ENG_FIELD(f, arrowRot_S1), ENG_FIELD(f, arrowFor_S1);
    ENG_FIELD(f, pisA1), ENG_FIELD(f, pisA2), ENG_FIELD(f, pisB1), ENG_FIELD(f, pisB2);
    ENG_FIELD(f, lightCrane), ENG_FIELD(f, speedLight, "s"), ENG_FIELD(f, panelCrane), ENG_FIELD(f, panelRot);
    ENG_FIELD(f, aR), ENG_FIELD(f, aF), ENG_FIELD(f, aU), ENG_FIELD(f, hD), ENG_FIELD(f, cargoA), ENG_FIELD(f, cargoB);
    ENG_FIELD(f, displayRot), ENG_FIELD(f, distanceArrow), ENG_FIELD(f, powerCrane), ENG_FIELD(f, arrowUpIm);
    ENG_FIELD(f, panelInfo), ENG_FIELD(f, panelInfoText), ENG_FIELD(f, minPanelInfo), ENG_FIELD(f, maxPanelInfo);
    ENG_FIELD(f, p_min), ENG_FIELD(f, p_max), ENG_FIELD(f, speedOpenPanel, "units/s"), ENG_FIELD(f, panelInfo_Bool);
    ENG_FIELD(f, detSupport_S1), ENG_FIELD(f, scriptC), ENG_FIELD(f, hookC1), ENG_FIELD(f, hook_S1);
    ENG_FIELD(f, govdesol), ENG_FIELD(f, govdesag), ENG_FIELD(f, anakolindir), ENG_FIELD(f, anakolkaldir);
    ENG_FIELD(f, koluzat), ENG_FIELD(f, kolkisalt);

    ENG_OP(f, butongovdesol), ENG_OP(f, butongovdesoldur), ENG_OP(f, butongovdesag), ENG_OP(f, butongovdesagdur);
    ENG_OP(f, butonanakolindir), ENG_OP(f, butonanakolindirdur);
    ENG_OP(f, butonanakolkaldir), ENG_OP(f, butonanakolkaldirdur);
    ENG_OP(f, butonkoluzat), ENG_OP(f, butonkoluzatdur), ENG_OP(f, butonkolkisalt), ENG_OP(f, butonkolkisaltdur);
    ENG_OP(f, kod_sol), ENG_OP(f, kod_sag), ENG_OP(f, kod_kolindir), ENG_OP(f, kod_kolkaldir);
    ENG_OP(f, kod_koduzat), ENG_OP(f, kod_kodukisalt);
    ENG_OP(f, RotationCrane), ENG_OP(f, ArrowForward), ENG_OP(f, ArrowUp), ENG_OP(f, ArrowCabin);
    ENG_OP(f, ArrowCabinFor), ENG_OP(f, sistemgel), ENG_OP(f, PowerCrane), ENG_OP(f, SoundPitchCrane);
    ENG_OP(f, PanelInfo);
}

// The order matters. PowerKeyTest comes after the slewing, telescoping and luffing steps because
// BoomHome judges the values those steps leave behind. ReadJoysticks comes last, so a stick
// movement sets flags that RunTouchFlags acts on in the next frame.
void ZelkCompactCrane::OnFrame() {
    RotationCrane();
    ArrowForward();
    ArrowCabin();
    ArrowUp();
    PanelInfo();
    ArrowCabinFor();
    PowerKeyTest();
    RunTouchFlags();
    ReadJoysticks();
}

// The cylinders are aimed once the frame's keyboard and touch motions are done. Aiming them inside
// OnFrame before RunTouchFlags would leave them pointing at the positions from before a touch
// movement.
void ZelkCompactCrane::OnAfterFrame() { AlignCylinders(); }

float ZelkCompactCrane::Dt() const { return time().deltaTime; }

bool ZelkCompactCrane::Held(eng::Key action, eng::Key modifier) const {
    const auto& in = Get<eng::Input>();
    return in.GetKey(action) && in.GetKey(modifier);
}

// The rigid body itself is the state: it is looked up on every call, so there is no separate flag
// to keep in step with the hook.
bool ZelkCompactCrane::HookReleased() const { return hookC1->GetComponent<eng::Rigidbody>() != nullptr; }

// --- Slewing ---

void ZelkCompactCrane::SlewBy(float aboutUp) {
    // The turn is relative to the current pose, about the upper works' own up axis. With speedRot
    // at 10 and a frame of 0.02 s, aboutUp is 0.2 degrees and rotationImage falls by 0.2. The
    // angle is neither clamped nor wrapped here.
    rotCrane->Rotate(Dir::Up, aboutUp, eng::Space::Self);
    rotationImage -= aboutUp;  // the dial turns opposite to the upper works
    aR->color = shared::kActive;
    SoundPitchCrane();
}

void ZelkCompactCrane::RotationCrane() {
    const auto& in = Get<eng::Input>();
    const float step = speedRot * Dt();
    // Keyboard slewing needs power, a cabin raised above 9.35 degrees and a released hook. The
    // test is a lambda behind the key check, so the hook lookup is skipped while no slewing keys
    // are held.
    auto allowed = [&] { return onCraneCom_Bool && arrow_FloatCabin > kSlewCabinAngle && HookReleased(); };
    if (Held(leftRotKey, aBRot) && allowed())
        SlewBy(step);
    else if (Held(rightRotKey, aBRot) && allowed())
        SlewBy(-step);
    else if (in.GetKeyUp(leftRotKey) || in.GetKeyUp(rightRotKey))
        aR->color = shared::kIdle;
    // This runs with or without power and after the keys are handled. Touch slewing changes
    // rotationImage later in the frame, so its turn reaches the dial on the next pass.
    UpdateSlewDial();
}

void ZelkCompactCrane::UpdateSlewDial() {
    eng::Transform& dial = panelRot->transform();
    dial.SetRotation(eng::AngleAxis(rotationImage, Dir::Forward));
    // For a turn about z this component is the sine of half the angle, so the 0.01 limit is about
    // 1.15 degrees either way. One degree gives 0.0087 and reads "CENTER"; two degrees give 0.0175
    // and read "NO". A full turn brings the value back near zero, so it also reads "CENTER".
    const float qz = dial.rotation().z;
    // BoomHome compares this text with "CENTER", so the wording is part of the power-off condition
    // as well as a display.
    displayRot->text = (qz >= kCenterQz || qz <= -kCenterQz) ? "NO" : "CENTER";
}

void ZelkCompactCrane::kod_sol() { SlewBy(-speedRot * Dt()); }
void ZelkCompactCrane::kod_sag() { SlewBy(speedRot * Dt()); }

// --- Luffing ---

void ZelkCompactCrane::LuffBy(float sign) {
    // The angle is accumulated and clamped first, then written as an absolute rotation, so the
    // boom cannot pass its limits through rounding or a long frame. At 5 degrees per second and
    // 0.02 s, one call moves it by 0.1 degrees.
    arrowUp_Float = eng::Clamp(arrowUp_Float + sign * speedArrowUp * Dt(), minValuearrowUp, maxValuearrowUp);
    arrowUp->SetLocalRotation(eng::AngleAxis(arrowUp_Float, -Dir::Right));
    aU->color = shared::kActive;
    // The dial has its own speed and is not derived from the boom angle. Its range is enforced in
    // ArrowUp, which for touch luffing means in the next frame.
    displayArrow += sign * speedArrowDislpay * Dt();
    SoundPitchCrane();
}

void ZelkCompactCrane::ArrowUp() {
    const auto& in = Get<eng::Input>();
    if (onCraneCom_Bool) {
        // Raising needs the hook released, while lowering is allowed with the hook still stowed.
        if (Held(upArrow, AB_UpEndDown) && HookReleased())
            LuffBy(1.0f);
        else if (Held(downArrow, AB_UpEndDown))
            LuffBy(-1.0f);
        else if (in.GetKeyUp(upArrow) || in.GetKeyUp(downArrow))
            aU->color = shared::kIdle;
    }
    // Clamping makes the dial land on exactly 0, which BoomHome tests with ==. For example, 0.3
    // lowered by 0.5 gives -0.2 and is stored as 0. This stays outside the power check so the dial
    // is kept in range and redrawn when the crane is off.
    displayArrow = eng::Clamp(displayArrow, 0.0f, kLuffDialMax);
    arrowUpIm->transform().SetRotation(eng::AngleAxis(displayArrow, Dir::Forward));
}

void ZelkCompactCrane::kod_kolindir() { LuffBy(-1.0f); }

void ZelkCompactCrane::kod_kolkaldir() {
    if (HookReleased()) LuffBy(1.0f);
}

// --- Cabin ---

void ZelkCompactCrane::ArrowCabin() {
    // A signed step covers both directions, and zero means that nothing is to be moved. If both
    // directions are held, raising wins.
    float step = 0;
    if (onCraneCom_Bool && Held(upArrowCabin, AB_UpEndDownCabin))
        step = speedArrowCabin * Dt();
    else if (onCraneCom_Bool && Held(downArrowCabin, AB_UpEndDownCabin))
        step = -speedArrowCabin * Dt();
    if (step != 0) {
        // The lower bound used here was worked out at the end of the previous call. With a bound
        // of 7, lowering from 7.05 by 0.1 stops at 7.
        arrow_FloatCabin = eng::Clamp(arrow_FloatCabin + step, minValuearrowCabin, maxValuearrowCabin);
        arrowCabin->SetLocalRotation(eng::AngleAxis(arrow_FloatCabin, -Dir::Right));
        cabin->SetLocalRotation(eng::AngleAxis(arrow_FloatCabin, Dir::Right));  // the body stays level
        SoundPitchCrane();
    }
    // The limit follows the slide and replaces whatever value the scene supplied: a local z of 2.5
    // gives 7, and 2.7 gives 0. ArrowCabinFor runs later in the frame, so its movement affects the
    // limit one frame afterwards.
    minValuearrowCabin = arrowCabinFor->localPosition().z < kSlidOutZ ? kSlidOutCabinMin : 0.0f;
}

void ZelkCompactCrane::ArrowCabinFor() {
    const bool mayMove = onCraneCom_Bool && arrow_FloatCabin > kSlideCabinAngle;
    // The target is read only after one of the first two branches has set it; the last branch
    // leaves the method.
    Vec3 target;
    if (Held(arrowCabinForKey, AB_CabinFor) && mayMove)
        target = AF_min;
    else if (Held(arrowCabinBackKey, AB_CabinFor) && mayMove)
        target = AF_max;
    else
        return;
    // MoveToward stops at the target instead of overshooting it. The engine pitch is still pulled
    // while the keys are held with the slide already at its end.
    arrowCabinFor->SetLocalPosition(eng::MoveToward(arrowCabinFor->localPosition(), target, speedArrowCabinFor * Dt()));
    SoundPitchCrane();
}

// --- Touch flags and joysticks ---

void ZelkCompactCrane::RunTouchFlags() {
    // These are separate tests, not a chain, so slewing, luffing and telescoping can all happen in
    // one frame.
    if (govdesol) kod_sol();
    if (govdesag) kod_sag();
    if (anakolindir) kod_kolindir();
    if (anakolkaldir) kod_kolkaldir();
    if (koluzat) kod_koduzat();
    if (kolkisalt) kod_kodukisalt();
}

void ZelkCompactCrane::ReadJoysticks() {
    const auto& in = Get<eng::Input>();
    const eng::Vec2 ana = in.Joystick("vincana");
    // Both flags of an axis are assigned on every read, so letting go of the stick clears them. An
    // x of 0.5 sets govdesag and clears govdesol; 0.2 clears both.
    govdesag = ana.x > kVincanaDeadZone;
    govdesol = ana.x < -kVincanaDeadZone;
    anakolkaldir = ana.y > kVincanaDeadZone;
    anakolindir = ana.y < -kVincanaDeadZone;
    const float w = in.Joystick("vincyan").y;
    // A positive y drives the sections toward their max positions through kod_kodukisalt, a
    // negative one toward the min positions through kod_koduzat. At 0.6 kolkisalt is set; at 0.4
    // neither flag is.
    kolkisalt = w > kVincyanDeadZone;
    koluzat = w < -kVincyanDeadZone;
}

// --- Cylinders ---

void ZelkCompactCrane::AlignCylinders() {
    // The table points at the references instead of copying them, and they are resolved again in
    // every frame.
    const std::pair<eng::Ref<eng::Transform>*, eng::Ref<eng::Transform>*> pairs[] = {
        {&pisA1, &pisA2}, {&pisB1, &pisB2}, {&pisC1, &pisC2}};
    for (auto [first, second] : pairs) {
        eng::Transform* a = first->TryGet();
        eng::Transform* b = second->TryGet();
        // A pair with an end missing is skipped without stopping the others.
        if (!a || !b) continue;
        // Each end is turned to face the other. Passing the part's own up vector as the reference
        // keeps its present roll instead of levelling it to the world.
        a->LookAt(b->position(), a->up());
        b->LookAt(a->position(), b->up());
    }
}

}  // namespace crane
