#include "game/flow/collision_items.h"

#include "platform/audio/audio.h"

namespace flow {

namespace {
constexpr double kCoolDown = 3.0;  // seconds: one hit per obstacle
}  // namespace

void CollisionItem::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, triggerManager);
    ENG_FIELD(f, CanCollid);
}

void CollisionItem::OnStart() {
    if (auto* manager = runtime().FindWithTag("Manager")) triggerManager = manager->GetComponent<ParkingManager>();
}

void CollisionItem::OnCollisionStart(const eng::Collision& collision) {
    if (CanCollid || !collision.other || collision.other->tag != "Player") return;
    ParkingManager& manager = *triggerManager;
    if (manager.Decided()) return;  // a won or lost level counts no more hits
    manager.RecordHit();
    OnHit();
    CanCollid = true;
    StartSequence("CoolDown", CoolDown());
    manager.ShowHits();
}

eng::Sequence CollisionItem::CoolDown() {
    co_await eng::WaitSeconds(kCoolDown);
    CanCollid = false;
}

void CollisionItemCar::Bind(eng::FieldVisitor& f) {
    CollisionItem::Bind(f);
    ENG_FIELD(f, AlarmLights);
    ENG_FIELD(f, AlarmDelay, "s");
}

void CollisionItemCar::OnHit() {
    // One blinking sequence: a second one would toggle the lights back at the same moments.
    if (RunningSequences("Alarm") == 0) StartSequence("Alarm", Alarm());
    if (auto* source = gameObject().GetComponent<eng::AudioSource>()) source->Play();
}

eng::Sequence CollisionItemCar::Alarm() {
    for (;;) {
        for (auto& light : AlarmLights)
            if (auto* l = light.TryGet()) l->SetEnabled(!l->enabled());
        co_await eng::WaitSeconds(AlarmDelay);  // 0 or less: the next frame
    }
}

}  // namespace flow
