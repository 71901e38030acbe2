// The objects of the city's agents, built in code: a car, a bicycle and a pedestrian with
// its rag doll. Each comes inactive; the spawn point sets its lane and activates it.

#include <map>
#include <tuple>

#include "game/flow/collision_items.h"
#include "game/world/npc_stats.h"
#include "game/world/traffic/spawn.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

namespace world {

namespace {

// Hands out one material per colour, created on first use and kept for the life of the program.
// Parts of the same colour share it, so changing it for one would repaint them all.
std::shared_ptr<eng::Material> Paint(eng::Color c) {
    static std::map<std::tuple<float, float, float, float>, std::shared_ptr<eng::Material>> cache;
    auto& m = cache[{c.r, c.g, c.b, c.a}];
    if (!m) m = eng::MakeMaterial(c);
    return m;
}

// The layer is copied from the parent when the part is made. Set the parent's layer first; a later
// change does not reach its parts.
eng::GameObject& Part(eng::GameObject& parent, const char* name, eng::Vec3 pos) {
    eng::GameObject& o = parent.CreateChild(name);
    o.SetLayer(parent.layer());
    o.transform().SetLocalPosition(pos);
    return o;
}

eng::MeshRenderer& Look(eng::GameObject& o, const char* mesh, eng::Vec3 size, eng::Color c, eng::Vec3 center = {}) {
    auto& r = o.AddComponent<eng::MeshRenderer>();
    r.mesh = mesh;
    r.size = size;
    r.center = center;
    r.SetSharedMaterial(0, Paint(c));
    return r;
}

// The root is switched off before it gets any component. TrafficAgent::OnEnabled joins the path
// and lane it finds at that moment, so they have to be filled in before the root is activated.
eng::GameObject& Root(eng::GameObject& parent, const char* tag) {
    eng::GameObject& root = parent.CreateChild("Agent");
    root.SetActive(false);
    root.tag = tag;
    return root;
}

// The agents' scripts set the transform, so the physics must not move the body. Gravity and mass
// have no effect until something makes the body dynamic.
eng::Rigidbody& KinematicBody(eng::GameObject& o, float mass) {
    auto& rb = o.AddComponent<eng::Rigidbody>();
    rb.isKinematic = true;
    rb.useGravity = true;
    rb.mass = mass;
    return rb;
}

/// A rag doll limb as it waits for the knock-down: its body and collider switched off.
void WaitingLimb(eng::GameObject& limb, eng::Collider& box) {
    KinematicBody(limb, 60).SetEnabled(false);
    box.SetEnabled(false);
}

const eng::Color kTyre{0.08f, 0.08f, 0.09f, 1};
const eng::Color kGlass{0.25f, 0.35f, 0.45f, 1};
const eng::Color kSkin{0.85f, 0.66f, 0.5f, 1};
const eng::Color kTrousers{0.15f, 0.18f, 0.3f, 1};

}  // namespace

eng::GameObject& BuildCar(eng::GameObject& parent, eng::Color paint) {
    eng::GameObject& root = Root(parent, "Car");
    KinematicBody(root, 1200);
    auto& box = root.AddComponent<eng::BoxCollider>();
    // The box spans 0.15 to 1.55 m in height, which leaves clearance above the road.
    box.size = {1.8f, 1.4f, 4.0f};
    box.center = {0, 0.85f, 0};
    Look(Part(root, "Body", {0, 0.7f, 0}), "box", {1.8f, 0.7f, 4.0f}, paint);
    Look(Part(root, "Cabin", {0, 1.3f, -0.2f}), "box", {1.6f, 0.6f, 2.2f}, kGlass);
    const float wx = 0.85f, wz = 1.3f;
    int i = 0;
    for (float x : {-wx, wx})
        for (float z : {-wz, wz}) {
            // The names follow the loop order, left before right and rear before front; changing
            // either loop mislabels the wheels.
            static const char* names[] = {"WheelRL", "WheelFL", "WheelRR", "WheelFR"};
            auto& w = Part(root, names[i++], {x, 0.35f, z});
            // Lays the cylinder on its side, so that its 0.3 m height becomes the tyre's width
            // across the car. The centre at 0.35 m is the wheel's radius, which puts its lowest
            // point on the ground.
            w.transform().SetLocalEulerAngles({0, 0, 90});
            Look(w, "cylinder", {0.7f, 0.3f, 0.7f}, kTyre);
        }
    auto& driver = root.AddComponent<CarDriver>();
    driver.maxSpeed = 7;
    // Half of the 4.0 by 1.8 m collider. The gaps to other agents are worked out from these
    // values, not from the collider, so change them together.
    driver.halfLength = 2.0f;
    driver.halfWidth = 0.9f;
    root.AddComponent<flow::CollisionItemCar>();
    return root;
}

eng::GameObject& BuildBicycle(eng::GameObject& parent, eng::Color paint) {
    eng::GameObject& root = Root(parent, "Bcycle");
    KinematicBody(root, 90);
    auto& box = root.AddComponent<eng::BoxCollider>();
    // The length matches BicycleDriver's halfLength of 0.9 m, set in its constructor along with
    // the speed, so nothing is set again here.
    box.size = {0.5f, 1.7f, 1.8f};
    box.center = {0, 0.85f, 0};
    Look(Part(root, "Frame", {0, 0.75f, 0}), "box", {0.08f, 0.12f, 1.1f}, paint);
    for (float z : {-0.55f, 0.55f}) {
        auto& w = Part(root, z < 0 ? "WheelR" : "WheelF", {0, 0.35f, z});
        w.transform().SetLocalEulerAngles({0, 0, 90});
        Look(w, "cylinder", {0.7f, 0.05f, 0.7f}, kTyre);
    }
    Look(Part(root, "Rider", {0, 1.25f, -0.1f}), "capsule", {0.4f, 0.9f, 0.4f}, paint);
    Look(Part(root, "Head", {0, 1.85f, -0.05f}), "sphere", {0.25f, 0.25f, 0.25f}, kSkin);
    root.AddComponent<BicycleDriver>();
    root.AddComponent<flow::CollisionItemCar>();
    return root;
}

eng::GameObject& BuildPeople(eng::GameObject& parent, eng::Color clothes, bool walking) {
    eng::GameObject& root = Root(parent, "People");
    // Has to come before the parts are made, since Part copies the layer; only the hit zone then
    // replaces it with its own.
    root.SetLayer(kPeopleLayer);
    KinematicBody(root, 60);
    // A box keeps the pedestrian upright (box against box is the cheap pair for the triggers it stands in).
    auto& upright = root.AddComponent<eng::BoxCollider>();
    upright.size = {0.55f, 1.8f, 0.4f};
    upright.center = {0, 0.9f, 0};

    auto& hitZone = Part(root, "HitZone", {0, 0.9f, 0});
    hitZone.SetLayer(kHitZoneLayer);
    auto& zone = hitZone.AddComponent<eng::SphereCollider>();
    zone.isTrigger = true;
    // Wider than the upright box, whose half width is 0.275 m, so the zone is reached before the
    // body is.
    zone.radius = 0.5f;

    // The rag doll: kinematic bodies switched off with their colliders while the pedestrian stands, so
    // that they cost the physics nothing until the knock-down switches them on.
    auto& torso = Part(root, "Torso", {0, 1.2f, 0});
    auto& torsoBox = torso.AddComponent<eng::BoxCollider>();
    torsoBox.size = {0.45f, 0.6f, 0.25f};
    WaitingLimb(torso, torsoBox);
    Look(torso, "box", {0.45f, 0.6f, 0.25f}, clothes);
    Look(Part(torso, "Head", {0, 0.45f, 0}), "sphere", {0.26f, 0.28f, 0.26f}, kSkin);
    auto& armL = Part(torso, "ArmL", {-0.29f, 0.25f, 0});
    // The arm's origin is the shoulder and the mesh hangs 0.27 m below it, so WalkerPose swings
    // the arm from the shoulder, not round its middle. Arms and head have no bodies and follow the
    // torso.
    Look(armL, "box", {0.12f, 0.55f, 0.12f}, clothes, {0, -0.27f, 0});
    auto& armR = Part(torso, "ArmR", {0.29f, 0.25f, 0});
    Look(armR, "box", {0.12f, 0.55f, 0.12f}, clothes, {0, -0.27f, 0});

    eng::GameObject* legs[2];
    int i = 0;
    for (float x : {-0.12f, 0.12f}) {
        auto& leg = Part(root, x < 0 ? "LegL" : "LegR", {x, 0.9f, 0});
        auto& legBox = leg.AddComponent<eng::BoxCollider>();
        legBox.size = {0.16f, 0.85f, 0.18f};
        // The leg hangs from the hip at 0.9 m in the same way; its collider ends about 0.025 m
        // above the ground.
        legBox.center = {0, -0.45f, 0};
        WaitingLimb(leg, legBox);
        Look(leg, "box", {0.16f, 0.88f, 0.18f}, kTrousers, {0, -0.45f, 0});
        // The left leg comes first, at x = -0.12, and the pose below relies on that order.
        legs[i++] = &leg;
    }

    // Standing pedestrians get a pose as well, but only Passersby writes its speed, so theirs
    // stays 0 and the limbs hang straight.
    auto& pose = root.AddComponent<WalkerPose>();
    pose.legL = legs[0]->transform();
    pose.legR = legs[1]->transform();
    pose.armL = armL.transform();
    pose.armR = armR.transform();
    if (walking)
        root.AddComponent<Passersby>();
    else
        root.AddComponent<StandingPassersby>();
    auto& stats = root.AddComponent<NPCStats>();
    // Only the upright box is listed here, not the hit zone or the limbs' boxes.
    stats.col.emplace_back(&upright);
    stats.timeToDestroy = 4;
    root.AddComponent<flow::CollisionItemCar>();
    return root;
}

}  // namespace world
