// LoadMoment and CraneGuide: the crane player's load-moment cue and the load/zone marker.
#include "game/crane/crane_guides.h"

#include <cmath>
#include <cstdio>

#include "platform/physics/physics.h"

namespace crane {

namespace {
const eng::Color kMomentOk{0.3f, 1.0f, 0.35f, 1.0f};
const eng::Color kMomentHigh{1.0f, 0.7254902f, 0.0f, 1.0f};
const eng::Color kMomentOver{1.0f, 0.25f, 0.25f, 1.0f};
constexpr float kHighShare = 70.0f;  // percent from which the readout turns amber
}  // namespace

// --- LoadMoment ---

void LoadMoment::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, hook), ENG_FIELD(f, support), ENG_FIELD(f, slewAxis), ENG_FIELD(f, readout), ENG_FIELD(f, warning);
    ENG_FIELD(f, ratedUp, "kg m"), ENG_FIELD(f, ratedSet, "kg m"), ENG_FIELD(f, beamOut, "units");
}

// One beam short of beamOut is enough to fail. The sign of the distance is ignored, and a beam
// exactly at beamOut counts as out.
bool LoadMoment::OutriggersSet() const {
    const ZelkCompactSupport& s = *support;
    for (float d : {s.disFloat_FL, s.disFloat_FR, s.disFloat_BL, s.disFloat_BR})
        if (std::fabs(d) < beamOut) return false;
    return true;
}

// The attached load is the one the hook keeps its name for.
float LoadMoment::AttachedMass() const {
    // Either flag means nothing hangs: the hook is stowed, or its name still follows whatever its
    // ray finds. The load is then looked up by name, so loads need distinct names for the right
    // mass to be read.
    if (hook->onHook_Bool || hook->nameSupportPaltform_Bool) return 0;
    eng::GameObject* load = runtime().FindByName(hook->nameSupportPaltform);
    auto* body = load ? load->GetComponent<eng::Rigidbody>() : nullptr;
    return body ? body->mass.get() : 0.0f;
}

// For example, 100 kg at a reach of 5 gives 500 kg m: 33% of a rated 1500 with the beams out, but
// 200% of 250 with them in. Past 100% the readout turns red either way, while the warning appears
// only with the beams in.
void LoadMoment::OnAfterFrame() {
    const bool set = OutriggersSet();
    const eng::Vec3 d = hook->pointLineHook->position() - slewAxis->position();
    const float reach = std::sqrt(d.x * d.x + d.z * d.z);
    const float rated = set ? ratedSet : ratedUp;
    // A rated moment of zero or less reads as 0% instead of dividing by it.
    percent = rated > 0 ? AttachedMass() * reach / rated * 100.0f : 0.0f;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d%%", int(percent + 0.5f));
    readout->text = buf;
    readout->color = percent >= 100 ? kMomentOver : percent >= kHighShare ? kMomentHigh : kMomentOk;
    warning->SetActive(!set && percent >= 100);
}

// --- CraneGuide ---

void CraneGuide::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, load), ENG_FIELD(f, zone), ENG_FIELD(f, arrow), ENG_FIELD(f, height, "m");
    ENG_FIELD(f, doneRadius, "m"), ENG_FIELD(f, bob, "m"), ENG_FIELD(f, bobRate, "1/s");
}

// Attachment is tested first, so a load hanging right over the zone still points to the zone until
// it is released. Nothing is latched: lifting a delivered load again brings the marker back.
CraneGuide::Target CraneGuide::Choose() const {
    if (!load->connectedS_Bool) return Target::Zone;
    const eng::Vec3 d = load->transform().position() - zone->position();
    if (std::sqrt(d.x * d.x + d.z * d.z) < doneRadius) return Target::Done;
    return Target::Load;
}

void CraneGuide::OnAfterFrame() {
    state = Choose();
    arrow->SetActive(state != Target::Done);
    if (state == Target::Done) return;
    const eng::Vec3 base = state == Target::Load ? load->transform().position() : zone->position();
    // With the default values the marker swings between 2.2 and 2.8 above its base, one cycle
    // every 1.25 seconds.
    const float lift = bob * std::sin(float(time().time) * bobRate * 2.0f * 3.14159265f);
    transform().SetPosition(base + eng::Dir::Up * (height + lift));
}

}  // namespace crane
