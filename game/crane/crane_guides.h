#pragma once
// Cues for the crane player that the machine itself does not give: the load moment of the
// hanging load against what the carrier holds with its outriggers up or set, and a marker
// that floats over the load to lift, then over the zone where it goes.

#include "game/crane/cargo.h"
#include "game/crane/zelk_compact_hook.h"
#include "game/crane/zelk_compact_support.h"
#include "platform/core/core.h"
#include "platform/ui/ui.h"

namespace crane {

/// Shows the attached load's moment (mass x horizontal reach from the slewing axis) as a
/// share of the rated moment: `ratedUp` with the outriggers in, `ratedSet` with all four
/// beams out. A cue only: it stops nothing. At or past 100% with the outriggers in, the
/// warning shows.
class LoadMoment : public eng::Component {
    ENG_COMPONENT(LoadMoment)
public:
    eng::Ref<ZelkCompactHook> hook;
    eng::Ref<ZelkCompactSupport> support;
    /// The slewing upper works: the reach is measured from its vertical axis.
    eng::Ref<eng::Transform> slewAxis;
    eng::Ref<eng::Text> readout;
    eng::Ref<eng::GameObject> warning;
    /// Rated moments, kilogram-metres.
    float ratedUp = 250.0f;
    float ratedSet = 1500.0f;
    /// A beam counts as out from this distance on (its distance reads 0 closed, 1.6 open).
    float beamOut = 1.5f;

    void Bind(eng::FieldVisitor& f) override;
    void OnAfterFrame() override;

    /// This frame's share of the rated moment, percent (0 with no load on the hook).
    float Percent() const { return percent; }
    bool OutriggersSet() const;

private:
    float AttachedMass() const;
    float percent = 0;
};

/// A marker over the crane level's load while it waits to be lifted, over its zone while
/// it hangs from the hook, and gone once the load stands free within `doneRadius` of the
/// zone's centre. The component moves its own object; `arrow` is the picture it shows.
class CraneGuide : public eng::Component {
    ENG_COMPONENT(CraneGuide)
public:
    eng::Ref<Cargo> load;
    eng::Ref<eng::Transform> zone;
    eng::Ref<eng::GameObject> arrow;
    /// Metres above the load's top or the zone's centre.
    float height = 2.5f;
    /// Horizontal metres from the zone's centre within which a set-down load is delivered.
    float doneRadius = 2.5f;
    /// Bobbing: metres up and down, cycles per second.
    float bob = 0.3f;
    float bobRate = 0.8f;

    void Bind(eng::FieldVisitor& f) override;
    void OnAfterFrame() override;

    enum class Target { Load, Zone, Done };
    Target target() const { return state; }

private:
    Target Choose() const;
    Target state = Target::Load;
};

}  // namespace crane
