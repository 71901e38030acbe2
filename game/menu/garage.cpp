/*
 * Spins an object at a steady rate and shows one truck out of a list, with the start-up and
 * selection paths both ending in Show.
 */
#include "game/menu/garage.h"

#include "game/menu/keys.h"
#include "platform/store/store.h"

namespace menu {

void Turntable::Bind(eng::FieldVisitor& f) { ENG_FIELD(f, speed, "deg/s"); }

// Scaling by frame time keeps the rate steady: at 20 degrees per second, a 0.05 s frame turns 1
// degree.
void Turntable::OnFrame() { transform().Rotate(eng::Vec3(0, speed * time().deltaTime, 0)); }

void GarageSelect::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, trucks);
    ENG_OP_INT(f, SelectTruck);
}

void GarageSelect::OnStart() { Show(Get<eng::ProgressStore>().GetInt(keys::TruckID)); }

void GarageSelect::SelectTruck(int index) {
    if (index < 0 || index >= int(trucks.size())) return;
    Get<eng::ProgressStore>().SetInt(keys::TruckID, index);
    Show(index);
}

void GarageSelect::Show(int index) {
    for (size_t i = 0; i < trucks.size(); ++i)
        if (auto* t = trucks[i].TryGet()) t->SetActive(int(i) == index);
}

}  // namespace menu
