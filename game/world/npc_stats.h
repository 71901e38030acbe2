#pragma once
// A pedestrian that a vehicle ("Car") knocks down: its rag doll goes limp under physics,
// it stops walking, and after `timeToDestroy` seconds it is removed and its spawn point
// is asked for a replacement.

#include <vector>

#include "platform/core/core.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"

namespace world {

class Passersby;
class StandingPassersby;
class WalkerPose;

class NPCStats : public eng::Component {
    ENG_COMPONENT(NPCStats)
public:
    eng::Ref<WalkerPose> anim;
    eng::Ref<eng::Rigidbody> rigbody;
    eng::Ref<Passersby> walkingAgent;
    eng::Ref<StandingPassersby> idleController;
    bool hit = false;
    bool destroy = true;
    float timeToDestroy = 5;
    float boundsMass = 60;
    std::vector<eng::Ref<eng::Rigidbody>> ragdollElements;
    std::vector<eng::Ref<eng::Collider>> col;

    void Bind(eng::FieldVisitor& f) override;
    void OnCreate() override;
    void OnTriggerEnter(eng::Component& other) override;

    /// Knocks the pedestrian down (also when called without a contact).
    void EnablePhysics();

private:
    eng::Sequence DestroyPeople();
};

}  // namespace world
