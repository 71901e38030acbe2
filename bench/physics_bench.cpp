// One physics step of a busy site through our layer (poses pushed, wheels, joints,
// write-back, trigger and collision events) against Bullet's own stepSimulation of
// the same world, timed in the same run, step by step in turn.
//
// The site: two six-wheel vehicles driving in circles, one towing a six-wheel trailer
// on a configurable joint; a boom head carrying a hook on a rope joint, a 50 kg cargo
// turning on a hinge under it; 50 static obstacles; 10 trigger volumes on the road.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "tests/platform/physics/scene_builders.h"

namespace {

using namespace physics_scenes;
using Clock = std::chrono::steady_clock;

void BuildSite(eng::Runtime& rt) {
    Ground(rt);
    VehicleSpec truck;
    truck.axles = 3;
    truck.mass = 8000;
    truck.bodySize = Vec3(2.4f, 1.2f, 7.0f);
    truck.wheelBase = 5.0f;
    truck.wheelRadius = 0.5f;
    truck.spring = 150000;
    truck.damper = 15000;
    GameObject& a = Vehicle(rt, "TruckA", Vec3(0, 1.2f, 0), truck);
    GameObject& b = Vehicle(rt, "TruckB", Vec3(30, 1.2f, 0), truck);
    Drive(a, 3000, 0, 1);
    Drive(b, 3000, 0, 1);
    Steer(a, 12);
    Steer(b, -12);

    VehicleSpec trailerSpec = truck;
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
    for (int i = 0; i < 10; ++i)
        StaticBox(rt, "Zone", Vec3(-10.0f + 6.0f * float(i), 1, 10), Vec3(4, 2, 4), true);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    eng::Log::SetStderr(false);
    eng::Runtime rt;
    eng::PhysicsWorld physics;
    physics.Attach(rt);
    BuildSite(rt);
    rt.Simulate(2.0);  // settle, and let the components run their start steps

    const int kSteps = 3000;
    const float dt = 0.02f;
    std::vector<double> ours, bullet;
    ours.reserve(kSteps);
    bullet.reserve(kSteps);
    for (int i = 0; i < kSteps; ++i) {
        auto t0 = Clock::now();
        physics.PhysicsStep(dt);
        auto t1 = Clock::now();
        physics.StepSimulationOnly(dt);
        auto t2 = Clock::now();
        ours.push_back(Seconds(t1 - t0));
        bullet.push_back(Seconds(t2 - t1));
    }
    double o = Median(ours), b = Median(bullet);
    std::printf("physics step, median of %d: our layer %.1f us, Bullet stepSimulation %.1f us, ratio %.3f (target <= 1.2)\n",
                kSteps, o * 1e6, b * 1e6, o / b);
    return 0;
}
