#include "game/flow/parking_marks.h"

#include "game/flow/paint.h"

namespace flow {

void ParkingMark::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, manager);
    ENG_FIELD(f, trigger);
    ENG_FIELD(f, mark);
    ENG_FIELD(f, lamp);
    ENG_FIELD(f, seen);
    ENG_FIELD(f, missing);
}

bool ParkingMark::Seen() const {
    const ParkingManager& m = *manager;
    switch (trigger) {
        case 1: return m.t0;
        case 2: return m.t1;
        case 3: return m.t2;
        case 4: return m.t3;
        case 5: return m.tFront;
        case 6: return m.tBack;
        default: return false;
    }
}

void ParkingMark::OnFrame() {
    const eng::Color c = Seen() ? seen : missing;
    if (auto* m = mark.TryGet()) PaintColor(*m, c);
    if (auto* l = lamp.TryGet()) l->color = c;
}

void ParkingHold::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, fill);
    ENG_FIELD(f, fullWidth);
}

void ParkingHold::OnFrame() {
    // The level's manager: the shared interface serves every level. It is looked for again only
    // when the one found last is gone or its level switched off (a walk of the whole scene).
    ParkingManager* m = manager_.TryGet();
    if (!m || !m->gameObject().activeInHierarchy() || !m->gameObject().CompareTag("Manager")) {
        eng::GameObject* holder = runtime().FindWithTag("Manager");
        m = holder ? holder->GetComponent<ParkingManager>() : nullptr;
        manager_ = m ? eng::Ref<ParkingManager>(m) : eng::Ref<ParkingManager>();
    }
    fill->sizeDelta.x = fullWidth * (m ? m->HoldProgress() : 0.0f);
}

}  // namespace flow
