/*
 * Slides the beams and jacks of the selected corners a small step per frame between end positions
 * recorded at start, and moves their stands between a stowed spot and a spot under the jack.
 * Buttons and keys both end in SupportMoveForward and SupportMoveLift, which take their direction
 * from the shared supportEndLift, so callers set it first. After the movement the frame measures
 * the beam distances and derives the block flags from them, so a beam step obeys the flags left by
 * the previous frame.
 */
#include "game/crane/zelk_compact_support.h"

#include "game/crane/zelk_compact_crane.h"
#include "game/shared/button_colors.h"
#include "platform/input/input.h"

namespace crane {

using eng::Vec3;

namespace {
// Distances in world units at which a stand is placed and at which it blocks its beam.
constexpr float kPlaceDistance = 0.8f;
// Between the two limits lies a middle band: at 0.6 no stand can be placed, but one already under
// the jack leaves its beam free to open; at 0.3 it holds the beam.
constexpr float kBlockDistance = 0.4f;
}  // namespace

void ZelkCompactSupport::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, stand);
    ENG_FIELD(f, lightFL), ENG_FIELD(f, lightFR), ENG_FIELD(f, lightBL), ENG_FIELD(f, lightBR);
    ENG_FIELD(f, FL), ENG_FIELD(f, FL_Bool), ENG_FIELD(f, FR), ENG_FIELD(f, FR_Bool);
    ENG_FIELD(f, BL), ENG_FIELD(f, BL_Bool), ENG_FIELD(f, BR), ENG_FIELD(f, BR_Bool);
    ENG_FIELD(f, forKey), ENG_FIELD(f, backKey), ENG_FIELD(f, supportForward), ENG_FIELD(f, supportLift);
    ENG_FIELD(f, speedSupport, "units/s"), ENG_FIELD(f, supportEndLift);

    ENG_FIELD(f, supportFL), ENG_FIELD(f, minSupportFL), ENG_FIELD(f, maxSupportFL);
    ENG_FIELD(f, FL_min1), ENG_FIELD(f, FL_max1), ENG_FIELD(f, block_FL);
    ENG_FIELD(f, liftFL), ENG_FIELD(f, minLiftFL), ENG_FIELD(f, maxLiftFL);
    ENG_FIELD(f, FL_lift_min1), ENG_FIELD(f, FL_lift_max1);
    ENG_FIELD(f, supportDetFL), ENG_FIELD(f, pointCraneFL), ENG_FIELD(f, pointLiftFL);
    ENG_FIELD(f, disSupport_FL), ENG_FIELD(f, disFloat_FL);

    ENG_FIELD(f, supportFR), ENG_FIELD(f, minSupportFR), ENG_FIELD(f, maxSupportFR);
    ENG_FIELD(f, FR_min1), ENG_FIELD(f, FR_max1), ENG_FIELD(f, block_FR);
    ENG_FIELD(f, liftFR), ENG_FIELD(f, minLiftFR), ENG_FIELD(f, maxLiftFR);
    ENG_FIELD(f, FR_lift_min1), ENG_FIELD(f, FR_lift_max1);
    ENG_FIELD(f, supportDetFR), ENG_FIELD(f, pointCraneFR), ENG_FIELD(f, pointLiftFR);
    ENG_FIELD(f, disSupport_FR), ENG_FIELD(f, disFloat_FR);

    ENG_FIELD(f, supportBL), ENG_FIELD(f, minSupportBL), ENG_FIELD(f, maxSupportBL);
    ENG_FIELD(f, BL_min1), ENG_FIELD(f, BL_max1), ENG_FIELD(f, block_BL);
    ENG_FIELD(f, liftBL), ENG_FIELD(f, minLiftBL), ENG_FIELD(f, maxLiftBL);
    ENG_FIELD(f, BL_lift_min1), ENG_FIELD(f, BL_lift_max1), ENG_FIELD(f, block_BR);
    ENG_FIELD(f, supportDetBL), ENG_FIELD(f, pointCraneBL), ENG_FIELD(f, pointLiftBL);
    ENG_FIELD(f, disSupport_BL), ENG_FIELD(f, disFloat_BL);

    ENG_FIELD(f, supportBR), ENG_FIELD(f, minSupportBR), ENG_FIELD(f, maxSupportBR);
    ENG_FIELD(f, BR_min1), ENG_FIELD(f, BR_max1);
    ENG_FIELD(f, liftBR), ENG_FIELD(f, minLiftBR), ENG_FIELD(f, maxLiftBR);
    ENG_FIELD(f, BR_lift_min1), ENG_FIELD(f, BR_lift_max1);
    ENG_FIELD(f, supportDetBR), ENG_FIELD(f, pointCraneBR), ENG_FIELD(f, pointLiftBR);
    ENG_FIELD(f, disSupport_BR), ENG_FIELD(f, disFloat_BR);

    ENG_FIELD(f, detalsSupport), ENG_FIELD(f, ac), ENG_FIELD(f, kapat);

    ENG_OP(f, butonac), ENG_OP(f, butonacdur), ENG_OP(f, butonkapat), ENG_OP(f, butonkapatdur);
    ENG_OP(f, kodac), ENG_OP(f, kodkapat), ENG_OP(f, SupportMoveForward), ENG_OP(f, SupportMoveLift);
    ENG_OP(f, ButtonFL), ENG_OP(f, ButtonFR), ENG_OP(f, ButtonBL), ENG_OP(f, ButtonBR);
    ENG_OP(f, DetalsSupport);
}

// The entries point at the component's own members, so writing through a Corner, even a copy,
// changes the component. Initialization is by position and many neighbours share a type, so a
// swapped pair would still compile. ButtonFL to ButtonBR rely on the order FL, FR, BL, BR.
std::array<ZelkCompactSupport::Corner, 4> ZelkCompactSupport::Corners() {
    return {{
        {&FL_Bool, &lightFL, &supportFL, &minSupportFL, &maxSupportFL, &FL_min1, &FL_max1, &block_FL, &liftFL,
         &minLiftFL, &maxLiftFL, &FL_lift_min1, &FL_lift_max1, &supportDetFL, &pointCraneFL, &pointLiftFL,
         &disSupport_FL, &disFloat_FL},
        {&FR_Bool, &lightFR, &supportFR, &minSupportFR, &maxSupportFR, &FR_min1, &FR_max1, &block_FR, &liftFR,
         &minLiftFR, &maxLiftFR, &FR_lift_min1, &FR_lift_max1, &supportDetFR, &pointCraneFR, &pointLiftFR,
         &disSupport_FR, &disFloat_FR},
        {&BL_Bool, &lightBL, &supportBL, &minSupportBL, &maxSupportBL, &BL_min1, &BL_max1, &block_BL, &liftBL,
         &minLiftBL, &maxLiftBL, &BL_lift_min1, &BL_lift_max1, &supportDetBL, &pointCraneBL, &pointLiftBL,
         &disSupport_BL, &disFloat_BL},
        {&BR_Bool, &lightBR, &supportBR, &minSupportBR, &maxSupportBR, &BR_min1, &BR_max1, &block_BR, &liftBR,
         &minLiftBR, &maxLiftBR, &BR_lift_min1, &BR_lift_max1, &supportDetBR, &pointCraneBR, &pointLiftBR,
         &disSupport_BR, &disFloat_BR},
    }};
}

void ZelkCompactSupport::OnStart() {
    // Has to come before any movement: the end vectors default to zero, and a beam moved earlier
    // would head for its parent's origin.
    RecordEndPositions();
    // A corner flag of true means deselected. From that default these four toggles select every
    // corner and light its button.
    ButtonFR();
    ButtonFL();
    ButtonBR();
    ButtonBL();
    // Follows the toggles because it skips deselected corners.
    DetalsSupport();
}

// The min fields hold the open ends and the max fields the closed ones. Just one axis comes from
// them, x for a beam and y for a jack; the other two are kept from the pose at start.
void ZelkCompactSupport::RecordEndPositions() {
    auto corners = Corners();
    for (Corner& c : corners) {
        Vec3 b = (*c.beam)->localPosition();
        *c.beamOpen = Vec3(*c.openX, b.y, b.z);
        *c.beamClosed = Vec3(*c.closedX, b.y, b.z);
    }
    for (Corner& c : corners) {
        Vec3 j = (*c.jack)->localPosition();
        *c.jackOpen = Vec3(j.x, *c.openY, j.z);
        *c.jackClosed = Vec3(j.x, *c.closedY, j.z);
    }
}

void ZelkCompactSupport::OnFrame() {
    if (ac) kodac();
    if (kapat) kodkapat();
    MoveByKeys();
    MeasureDistances();
    UpdateBlockFlags();
    // Handled after the flags are updated, so a stand placed now can block its beam only from the
    // next frame's update on.
    if (Get<eng::Input>().GetKeyDown(stand) && Powered()) DetalsSupport();
}

// Opening wins when both direction keys are held. Beam and jack have separate keys and separate
// tests, so both can move in one frame.
void ZelkCompactSupport::MoveByKeys() {
    auto& in = Get<eng::Input>();
    const bool open = in.GetKey(forKey), close = in.GetKey(backKey);
    if (open && in.GetKey(supportForward) && Powered()) {
        supportEndLift = true;
        SupportMoveForward();
    } else if (close && in.GetKey(supportForward) && Powered()) {
        supportEndLift = false;
        SupportMoveForward();
    }
    if (open && in.GetKey(supportLift) && Powered()) {
        supportEndLift = true;
        SupportMoveLift();
    } else if (close && in.GetKey(supportLift) && Powered()) {
        supportEndLift = false;
        SupportMoveLift();
    }
}

void ZelkCompactSupport::kodac() {
    // The two move methods do not check power themselves, so each path to them here tests it
    // first.
    if (!Powered()) return;
    supportEndLift = true;
    SupportMoveForward();
    SupportMoveLift();
}

void ZelkCompactSupport::kodkapat() {
    if (!Powered()) return;
    supportEndLift = false;
    SupportMoveForward();
    SupportMoveLift();
}

// The step scales with frame time: 0.5 units/s over a 0.02 s frame gives at most 0.01 units, and
// the motion stops at the target instead of passing it.
Vec3 ZelkCompactSupport::Toward(Vec3 from, Vec3 to) const {
    return eng::MoveToward(from, to, speedSupport * time().deltaTime);
}

void ZelkCompactSupport::SupportMoveForward() {
    for (Corner& c : Corners()) {
        if (*c.deselected) continue;
        if (supportEndLift && !*c.block) continue;  // a stand under the jack keeps the beam in
        eng::Transform& beam = **c.beam;
        beam.SetLocalPosition(Toward(beam.localPosition(), supportEndLift ? *c.beamOpen : *c.beamClosed));
    }
    // Called once per move call, even if each corner was skipped; kodac and kodkapat therefore
    // reach it twice a frame.
    Crane().SoundPitchCrane();
}

void ZelkCompactSupport::SupportMoveLift() {
    for (Corner& c : Corners()) {
        if (*c.deselected) continue;
        eng::Transform& jack = **c.jack;
        jack.SetLocalPosition(Toward(jack.localPosition(), supportEndLift ? *c.jackOpen : *c.jackClosed));
    }
    Crane().SoundPitchCrane();
}

// Taking the Corner by value is enough, since its pointers still lead to the component's fields.
void ZelkCompactSupport::ToggleCorner(Corner c) {
    if (*c.deselected) {
        (*c.light)->color = shared::kActive;
        *c.deselected = false;
    } else {
        (*c.light)->color = shared::kIdle;
        *c.deselected = true;
        // Deselecting a corner makes the next DetalsSupport call a placing one, whatever the last
        // call did; selecting leaves that choice alone.
        detalsSupport = true;
    }
}

void ZelkCompactSupport::ButtonFL() { ToggleCorner(Corners()[0]); }
void ZelkCompactSupport::ButtonFR() { ToggleCorner(Corners()[1]); }
void ZelkCompactSupport::ButtonBL() { ToggleCorner(Corners()[2]); }
void ZelkCompactSupport::ButtonBR() { ToggleCorner(Corners()[3]); }

void ZelkCompactSupport::DetalsSupport() {
    // Read once before the loop so that all corners go the same way in one call.
    const bool place = detalsSupport;
    for (Corner& c : Corners()) {
        if (*c.deselected) continue;
        // Placing needs the beam more than 0.8 units from its reference point, so exactly 0.8 is
        // refused. Stowing has no such condition.
        if (place && !(*c.distance > kPlaceDistance)) continue;
        eng::Transform& spot = place ? **c.placeLift : **c.placeCrane;
        eng::Transform& st = **c.standObj;
        st.SetPositionAndRotation(spot.position(), spot.rotation());
        // The parent is more than an attachment: UpdateBlockFlags compares it with placeLift to
        // tell whether the stand is under the jack.
        st.gameObject().SetParent(&spot.gameObject(), true);
    }
    // Flips once per call, not per corner, so it does not record where a single stand is.
    detalsSupport = !place;
}

// Without power the last distances stay, and UpdateBlockFlags goes on working from them.
void ZelkCompactSupport::MeasureDistances() {
    if (!Powered()) return;
    for (Corner& c : Corners()) *c.distance = eng::Distance((*c.reference)->position(), (*c.beam)->position());
}

void ZelkCompactSupport::UpdateBlockFlags() {
    for (Corner& c : Corners()) {
        // True means free to open, despite the field's name. It turns false only when the stand is
        // parented under the jack and the distance is below 0.4; SupportMoveForward ignores it
        // when closing.
        const bool underJack = (*c.standObj)->gameObject().parent() == &(*c.placeLift)->gameObject();
        *c.block = !(underJack && *c.distance < kBlockDistance);
    }
}

// Looked up on the same game object at each call and never cached; a missing crane throws, which
// stops the rest of the calling method.
ZelkCompactCrane& ZelkCompactSupport::Crane() const {
    auto* crane = gameObject().GetComponent<ZelkCompactCrane>();
    if (!crane) throw eng::MissingReference("ZelkCompactCrane", ZelkCompactCrane::kTypeName);
    return *crane;
}

bool ZelkCompactSupport::Powered() const { return Crane().onCraneCom_Bool; }

}  // namespace crane
