/*
 * Turns a live pedestrian into loose rag-doll bodies and later swaps it for a new one. OnCreate
 * gathers the bodies and the controllers that move the upright figure. A trigger contact or a
 * direct call then runs EnablePhysics, which takes control from those controllers and gives it to
 * physics. If destroy is set, the DestroyPeople sequence follows and ends the object's life.
 */
#include "game/world/npc_stats.h"

#include "game/world/traffic/agents.h"
#include "game/world/traffic/paths.h"
#include "game/world/traffic/spawn.h"

namespace world {

void NPCStats::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, hit);
    ENG_FIELD(f, destroy);
    ENG_FIELD(f, timeToDestroy, "s");
    ENG_FIELD(f, boundsMass, "kg");
    ENG_FIELD(f, ragdollElements);
    ENG_FIELD(f, col);
}

void NPCStats::OnCreate() {
    eng::GameObject& root = gameObject();
    rigbody = root.GetComponent<eng::Rigidbody>();
    anim = root.GetComponent<WalkerPose>();
    walkingAgent = root.GetComponent<Passersby>();
    idleController = root.GetComponent<StandingPassersby>();
    for (eng::Rigidbody* rb : root.GetComponentsInChildren<eng::Rigidbody>(true)) ragdollElements.emplace_back(rb);
    rigbody->mass = boundsMass;
    // Each body gets the full boundsMass, not a share of it: ten bodies at 60 kg come to 600 kg.
    for (auto& rb : ragdollElements)
        if (auto* b = rb.TryGet()) b->mass = boundsMass;
}

void NPCStats::OnTriggerEnter(eng::Component& other) {
    // EnablePhysics sets hit, so further car colliders touching the fallen figure do not start a
    // second removal.
    if (other.gameObject().CompareTag("Car") && !hit) EnablePhysics();
}

void NPCStats::EnablePhysics() {
    hit = true;
    for (auto& rb : ragdollElements)
        if (auto* b = rb.TryGet()) {
            b->isKinematic = false;
            // A standing rag doll waits switched off, its colliders with it (the upright box stands for the
            // body until now); fallen, it lies on the ground with the pedestrian's layer.
            b->gameObject().SetLayer(gameObject().layer());
            for (eng::Collider* c : b->gameObject().GetComponents<eng::Collider>()) c->SetEnabled(true);
            b->SetEnabled(true);
            b->WakeUp();
        }
    for (auto& c : col)
        if (auto* collider = c.TryGet()) collider->Destroy();
    if (auto* rb = rigbody.TryGet()) rb->Destroy();
    if (auto* a = anim.TryGet()) a->SetEnabled(false);
    if (auto* w = walkingAgent.TryGet()) w->SetEnabled(false);
    if (auto* i = idleController.TryGet()) i->SetEnabled(false);
    if (destroy) StartSequence("DestroyPeople", DestroyPeople());
}

eng::Sequence NPCStats::DestroyPeople() {
    co_await eng::WaitSeconds(timeToDestroy);
    // The spawn request comes before Destroy because path and lane are read from the walker. A
    // figure without a Passersby, or with a lane outside spawnPoints (lane 3 of 3 points), is
    // removed without a replacement.
    if (Passersby* walker = walkingAgent.TryGet()) {
        if (TrafficPath* p = walker->path.TryGet()) {
            const int lane = walker->lane;
            if (lane >= 0 && lane < int(p->spawnPoints.size()))
                if (TrafficSpawnPoint* spawn = p->spawnPoints[size_t(lane)].TryGet()) spawn->AddToSpawnQueue(PathParams{});
        }
    }
    runtime().Destroy(gameObject());
}

}  // namespace world
