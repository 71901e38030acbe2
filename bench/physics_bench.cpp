// One physics step of a busy site through our layer (poses pushed, wheels, joints,
// write-back, trigger and collision events) against Bullet's own stepSimulation of
// the same world, timed in the same run, step by step in turn. Bullet's own step is
// timed twice: bare (no wheels at all), and with Bullet's own btRaycastVehicle driving
// the same vehicles, which is the like-for-like figure since our layer does the wheels.
// Then a table of simple worlds at 10, 100 and 1,000 bodies: awake boxes, sleeping boxes,
// parked trucks and stacks of boxes, each timed on our layer and on Bullet's own step of the
// same world, step by step in turn.
// `physics_bench table [MIX [COUNT]]` prints that table alone (or one mix of it, 0-3, or one row);
// `physics_bench profile MIX COUNT STEPS` steps one mix on our layer alone, for a profiler.
// `physics_bench check` instead plays the site for a minute on our layer alone and
// prints where the vehicles, the hook and the cargo are every 5 s.
//
// The site: two six-wheel vehicles driving in circles, one towing a six-wheel trailer
// on a configurable joint; a boom head carrying a hook on a rope joint, a 50 kg cargo
// turning on a hinge under it; 50 static obstacles; 10 trigger volumes on the road.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/world_impl.h"
#include "tests/platform/physics/scene_builders.h"

namespace {

using namespace physics_scenes;
using Clock = std::chrono::steady_clock;

void BuildSite(eng::Runtime& rt) {
    Ground(rt);
    const VehicleBuild truck = SixWheelTruck();
    GameObject& a = Vehicle(rt, "TruckA", Vec3(0, 1.2f, 0), truck);
    GameObject& b = Vehicle(rt, "TruckB", Vec3(30, 1.2f, 0), truck);
    Drive(a, 2000, 0, 1);
    Drive(b, 1500, 0, 1);
    b.GetComponent<eng::Rigidbody>()->drag = 0.2f;  // keeps it on its circle at a truck's speed
    Steer(a, 12);
    Steer(b, -12);

    VehicleBuild trailerSpec = truck;
    trailerSpec.mass = 4000;
    GameObject& trailer = Vehicle(rt, "Trailer", Vec3(0, 1.2f, -8), trailerSpec);
    Drive(trailer, 0.02f, 0);
    auto& hitch = trailer.AddComponent<eng::ConfigurableJoint>();
    hitch.connectedBody = a.GetComponent<eng::Rigidbody>();
    hitch.anchor = Vec3(0, 1.0f, 4.0f);
    hitch.xMotion = hitch.yMotion = hitch.zMotion = eng::ConfigurableJointMotion::Locked;
    hitch.angularXMotion = hitch.angularYMotion = hitch.angularZMotion = eng::ConfigurableJointMotion::Limited;
    hitch.angularYLimit.limit = 100;

    GameObject& boom = BoxBody(rt, "Boom", Vec3(-20, 15, 0), Vec3(0.5f, 0.5f, 0.5f), 100);
    boom.GetComponent<eng::Rigidbody>()->isKinematic = true;
    GameObject& hook = BoxBody(rt, "Hook", Vec3(-20, 12, 0), Vec3(0.4f, 0.4f, 0.4f), 20);
    hook.AddComponent<eng::ConstantForce>().force = Vec3(0, -0.01f, 0);
    auto& rope = hook.AddComponent<eng::ConfigurableJoint>();
    rope.connectedBody = boom.GetComponent<eng::Rigidbody>();
    rope.xMotion = rope.zMotion = rope.angularYMotion = eng::ConfigurableJointMotion::Locked;
    rope.yMotion = eng::ConfigurableJointMotion::Limited;
    rope.autoConfigureConnectedAnchor = false;
    rope.anchor = Vec3(0, 2.39f, 0);
    rope.connectedAnchor = Vec3(0, -0.5f, 0.06f);
    rope.linearLimit.limit = 1.0f;
    GameObject& cargo = BoxBody(rt, "Cargo", Vec3(-20, 10.5f, 0.5f), Vec3(1.5f, 1, 1.5f), 50);
    auto& turn = cargo.AddComponent<eng::HingeJoint>();
    turn.connectedBody = hook.GetComponent<eng::Rigidbody>();
    turn.axis = Vec3(0, 1, 0);
    turn.anchor = Vec3(0, 1.5f, 0);
    turn.autoConfigureConnectedAnchor = false;
    turn.useMotor = true;
    turn.motor = eng::JointMotor{30, 500, false};

    for (int i = 0; i < 50; ++i)
        StaticBox(rt, "Obstacle", Vec3(-60.0f + 2.5f * float(i), 0.5f, 40.0f + float(i % 5) * 3), Vec3(1, 1, 1));
    for (int i = 0; i < 10; ++i) StaticBox(rt, "Zone", Vec3(-10.0f + 6.0f * float(i), 1, 10), Vec3(4, 2, 4), true);
}

// Bullet's own ray-cast vehicle on one of our vehicle bodies, with its wheels copied.
struct BulletVehicle {
    std::unique_ptr<btDefaultVehicleRaycaster> caster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

BulletVehicle MakeBulletVehicle(eng::PhysicsWorld& physics, GameObject& root) {
    BulletVehicle v;
    btRigidBody* body = root.GetComponent<eng::Rigidbody>()->rec()->body.get();
    auto* world = physics.impl().world.get();
    float mass = root.GetComponent<eng::Rigidbody>()->mass;
    btRaycastVehicle::btVehicleTuning tuning;
    v.caster = std::make_unique<btDefaultVehicleRaycaster>(world);
    v.vehicle = std::make_unique<btRaycastVehicle>(tuning, body, v.caster.get());
    v.vehicle->setCoordinateSystem(0, 1, 2);
    Vec3 com = root.GetComponent<eng::Rigidbody>()->centerOfMass;
    for (auto* w : Wheels(root)) {
        Vec3 at = w->transform().localPosition() - com;
        btWheelInfo& info = v.vehicle->addWheel(btVector3(at.x, at.y, at.z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                w->suspensionDistance, w->radius, tuning, w->steerAngle != 0);
        // btRaycastVehicle scales its spring and damper by the chassis mass.
        info.m_suspensionStiffness = w->suspensionSpring.spring / mass;
        info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression = w->suspensionSpring.damper / mass;
        info.m_maxSuspensionTravelCm = w->suspensionDistance * 100;
        info.m_frictionSlip = 1.0f;
        info.m_maxSuspensionForce = 1e6f;
        info.m_engineForce = w->motorTorque / w->radius;
        info.m_steering = -w->steerAngle * eng::kDeg2Rad;
    }
    return v;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

enum class Mix { AwakeBoxes, SleepingBoxes, Trucks, Stacks };
constexpr const char* kMixNames[] = {"awake boxes", "sleeping boxes", "trucks", "stacks"};

// `count` bodies of one mix on a ground, laid out on a grid, settled until the start steps ran
// (and, for the sleeping kinds, until they sleep).
// Returns the trucks.
std::vector<GameObject*> BuildMix(eng::Runtime& rt, Mix mix, int count) {
    std::vector<GameObject*> trucks;
    Ground(rt);
    const int side = int(std::ceil(std::sqrt(double(count))));
    const VehicleBuild truck = SixWheelTruck();
    const int perStack = 5;
    for (int i = 0; i < count;) {
        const int cell = mix == Mix::Stacks ? i / perStack : i;
        const float x = float(cell % side) * (mix == Mix::Trucks ? 5.0f : 3.0f);
        const float z = float(cell / side) * (mix == Mix::Trucks ? 10.0f : 3.0f);
        switch (mix) {
            case Mix::AwakeBoxes: {
                // Drifting above the ground without gravity: awake, apart, never at rest.
                GameObject& o = BoxBody(rt, "Box", Vec3(x, 5.0f, z), Vec3(1, 1, 1), 10);
                auto* rb = o.GetComponent<eng::Rigidbody>();
                rb->useGravity = false;
                rb->drag = rb->angularDrag = 0;
                rb->SetVelocity(Vec3(0.3f, 0, 0.2f));
                rb->SetAngularVelocity(Vec3(0, 0.5f, 0));
                ++i;
                break;
            }
            case Mix::SleepingBoxes:
                BoxBody(rt, "Box", Vec3(x, 0.5f, z), Vec3(1, 1, 1), 10);
                ++i;
                break;
            case Mix::Trucks: {
                GameObject& t = Vehicle(rt, "Truck", Vec3(x, 1.2f, z), truck);
                Drive(t, 0, 2000);
                trucks.push_back(&t);
                ++i;
                break;
            }
            case Mix::Stacks:
                for (int k = 0; k < perStack && i < count; ++k, ++i)
                    BoxBody(rt, "Box", Vec3(x, 0.5f + 1.0f * float(k), z), Vec3(1, 1, 1), 10);
                break;
        }
    }
    rt.Simulate(mix == Mix::AwakeBoxes || mix == Mix::Stacks ? 0.5 : 5.0);
    return trucks;
}

struct MixRow {
    double ours = 0, bare = 0;
    int awake = 0, bodies = 0;
};

MixRow TimeMix(Mix mix, int count, int steps) {
    eng::Runtime rt;
    eng::PhysicsWorld physics;
    physics.Attach(rt);
    std::vector<BulletVehicle> vehicles;
    for (GameObject* t : BuildMix(rt, mix, count)) vehicles.push_back(MakeBulletVehicle(physics, *t));
    auto* world = physics.impl().world.get();
    for (auto& v : vehicles) {
        for (int k = 0; k < v.vehicle->getNumWheels(); ++k) {
            v.vehicle->setBrake(2000 / 0.5f, k);
            v.vehicle->applyEngineForce(0, k);
        }
    }
    const float dt = 0.02f;
    std::vector<double> ours, bare;
    for (int i = 0; i < steps; ++i) {
        auto t0 = Clock::now();
        physics.PhysicsStep(dt);
        auto t1 = Clock::now();
        for (auto& v : vehicles) world->addAction(v.vehicle.get());
        auto t2 = Clock::now();
        physics.StepSimulationOnly(dt);
        auto t3 = Clock::now();
        for (auto& v : vehicles) world->removeAction(v.vehicle.get());
        ours.push_back(Seconds(t1 - t0));
        bare.push_back(Seconds(t3 - t2));
    }
    MixRow row;
    row.ours = Median(ours);
    row.bare = Median(bare);
    for (int i = 0; i < world->getNumCollisionObjects(); ++i) {
        auto* o = btRigidBody::upcast(world->getCollisionObjectArray()[i]);
        if (!o || o->isStaticOrKinematicObject()) continue;
        ++row.bodies;
        row.awake += o->isActive() ? 1 : 0;
    }
    return row;
}

void PrintMixTable(int only = -1, int onlyCount = -1) {
    std::printf("\nour layer against Bullet's own step of the same world, median us a step:\n");
    std::printf("  %-15s %6s %6s %10s %10s %7s\n", "mix", "bodies", "awake", "ours", "bullet", "ratio");
    for (int m = 0; m < 4; ++m)
        for (int count : {10, 100, 1000}) {
            if ((only >= 0 && m != only) || (onlyCount >= 0 && count != onlyCount)) continue;
            const int steps = count >= 1000 ? 150 : 400;
            MixRow r = TimeMix(Mix(m), count, steps);
            std::printf("  %-15s %6d %6d %10.1f %10.1f %7.2f%s\n", kMixNames[m], r.bodies, r.awake, r.ours * 1e6,
                        r.bare * 1e6, r.ours / r.bare, r.ours / r.bare > 1.3 ? "  (over 1.3)" : "");
        }
    std::printf("  (trucks: Bullet's step carries btRaycastVehicle for the same wheels, braked)\n");
}

}  // namespace

int main(int argc, char** argv) {
    eng::Log::SetStderr(false);
    if (argc > 4 && std::string(argv[1]) == "profile") {  // one mix on our layer alone, for a profiler
        eng::Runtime rt;
        eng::PhysicsWorld physics;
        physics.Attach(rt);
        BuildMix(rt, Mix(std::atoi(argv[2])), std::atoi(argv[3]));
        for (int i = 0, n = std::atoi(argv[4]); i < n; ++i) physics.PhysicsStep(0.02f);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "table") {  // the table of simple worlds alone
        PrintMixTable(argc > 2 ? std::atoi(argv[2]) : -1, argc > 3 ? std::atoi(argv[3]) : -1);
        return 0;
    }
    if (argc > 1) {  // "check": our layer alone for a minute of play, then the site's state
        eng::Runtime rt;
        eng::PhysicsWorld physics;
        physics.Attach(rt);
        BuildSite(rt);
        for (int s = 0; s < 12; ++s) {
            rt.Simulate(5.0);
            for (const char* name : {"TruckA", "TruckB", "Trailer", "Hook", "Cargo"}) {
                GameObject& o = *rt.Find(name);
                std::printf("t=%2d %-8s y %6.2f speed %5.2f tilt %5.1f\n", (s + 1) * 5, name,
                            o.transform().position().y, glm::length(o.GetComponent<eng::Rigidbody>()->velocity()),
                            eng::AngleBetween(o.transform().up(), eng::Dir::Up));
            }
        }
        return 0;
    }
    eng::Runtime rt;
    eng::PhysicsWorld physics;
    physics.Attach(rt);
    BuildSite(rt);
    rt.Simulate(2.0);  // settle, and let the components run their start steps

    std::vector<BulletVehicle> vehicles;
    for (const char* name : {"TruckA", "TruckB", "Trailer"})
        vehicles.push_back(MakeBulletVehicle(physics, *rt.Find(name)));
    auto* world = physics.impl().world.get();

    const int kSteps = 3000;
    const float dt = 0.02f;
    std::vector<double> ours, bare, withVehicles;
    for (int i = 0; i < kSteps; ++i) {
        auto t0 = Clock::now();
        physics.PhysicsStep(dt);
        auto t1 = Clock::now();
        physics.StepSimulationOnly(dt);
        auto t2 = Clock::now();
        for (auto& v : vehicles) world->addAction(v.vehicle.get());
        auto t3 = Clock::now();
        physics.StepSimulationOnly(dt);
        auto t4 = Clock::now();
        for (auto& v : vehicles) world->removeAction(v.vehicle.get());
        ours.push_back(Seconds(t1 - t0));
        bare.push_back(Seconds(t2 - t1));
        withVehicles.push_back(Seconds(t4 - t3));
    }
    double o = Median(ours), b = Median(bare), bv = Median(withVehicles);
    std::printf("physics step, median of %d steps:\n", kSteps);
    std::printf("  our layer (wheels, joints, sync, events)      %7.1f us\n", o * 1e6);
    std::printf("  Bullet stepSimulation with btRaycastVehicle   %7.1f us   ratio %.3f (target <= 1.2)\n", bv * 1e6,
                o / bv);
    std::printf("  Bullet stepSimulation, bare (no wheels)       %7.1f us   ratio %.3f\n", b * 1e6, o / b);
    // The site still stands: vehicles on their wheels, the cargo under the hook.
    for (const char* name : {"TruckA", "TruckB", "Trailer", "Hook", "Cargo"}) {
        GameObject& o = *rt.Find(name);
        std::printf("  %-8s height %6.2f m, speed %5.2f m/s, tilt %5.1f deg\n", name, o.transform().position().y,
                    glm::length(o.GetComponent<eng::Rigidbody>()->velocity()),
                    eng::AngleBetween(o.transform().up(), eng::Dir::Up));
    }
    PrintMixTable();
    return 0;
}
