#pragma once
// Feedback while parking. ParkingMark paints a mark on the ground at one of the finish zone's
// triggers, or a lamp on the HUD's map of the zone: green while that trigger sees the vehicle, red
// while it does not, so the player sees which part of the truck is still outside. ParkingHold fills a bar on the countdown panel over
// the 4 seconds the vehicle must stand in the zone.

#include "game/flow/parking_manager.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace flow {

class ParkingMark : public eng::Component {
    ENG_COMPONENT(ParkingMark)
public:
    eng::Ref<ParkingManager> manager;
    /// 1..4: the parking triggers (flags t0..t3); 5: the front trigger; 6: the back trigger.
    int trigger = 1;
    /// The ground mark, the HUD lamp, or both (either may be left unset).
    eng::Ref<eng::MeshRenderer> mark;
    eng::Ref<eng::Image> lamp;
    eng::Color seen{0.05f, 0.45f, 0.15f, 1};  // darker than the zone's own green
    eng::Color missing{0.95f, 0.2f, 0.15f, 1};

    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;
    /// The manager's flag this mark shows; false for an unknown trigger number.
    bool Seen() const;
};

class ParkingHold : public eng::Component {
    ENG_COMPONENT(ParkingHold)
public:
    /// The bar that grows from the left; its width at a full hold, canvas units.
    eng::Ref<eng::UiRect> fill;
    float fullWidth = 280;

    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;

private:
    eng::Ref<ParkingManager> manager_;
};

}  // namespace flow
