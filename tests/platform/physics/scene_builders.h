#pragma once
// Small physics scenes shared by the physics tests and the physics benchmark.

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/physics/physics.h"

namespace physics_scenes {

using eng::GameObject;
using eng::Quat;
using eng::Runtime;
using eng::Vec3;

/// Endless ground rising `slopePercent` per 100 units toward +Z, through the origin.
inline GameObject& Ground(Runtime& rt, float slopePercent = 0, int layer = 0) {
    GameObject& g = rt.CreateObject("Ground");
    g.SetLayer(layer);
    g.transform().SetRotation(eng::AngleAxis(-std::atan(slopePercent / 100.0f) * eng::kRad2Deg, eng::Dir::Right));
    g.AddComponent<eng::GroundCollider>();
    return g;
}

/// A box body of `size` at `position`.
inline GameObject& BoxBody(Runtime& rt, const std::string& name, Vec3 position, Vec3 size, float mass) {
    GameObject& o = rt.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<eng::BoxCollider>().size = size;
    o.AddComponent<eng::Rigidbody>().mass = mass;
    return o;
}

/// A static box (obstacle, wall) or a box trigger volume.
inline GameObject& StaticBox(Runtime& rt, const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
    GameObject& o = rt.CreateObject(name);
    o.transform().SetPosition(position);
    auto& box = o.AddComponent<eng::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return o;
}

struct VehicleBuild {
    int axles = 2;
    float mass = 1500;
    Vec3 bodySize{2.0f, 0.8f, 4.0f};
    float wheelRadius = 0.4f;
    float track = 1.8f;
    float wheelBase = 2.8f;
    float suspensionDistance = 0.3f;
    float spring = 50000;
    float damper = 5000;
    float stiffness = 1.0f;
    std::vector<float> axleZ;  ///< axle positions, front first; empty: evenly over the wheelbase
};

/// A six-wheel truck of 8 t: three axles on a 5 m wheelbase.
inline VehicleBuild SixWheelTruck() {
    VehicleBuild truck;
    truck.axles = 3;
    truck.mass = 8000;
    truck.bodySize = Vec3(2.4f, 1.2f, 7.0f);
    truck.wheelBase = 5.0f;
    truck.wheelRadius = 0.5f;
    truck.spring = 150000;
    truck.damper = 15000;
    return truck;
}

/// A body with wheels on child objects "W<axle><L|R>", first axle at the front (+Z).
inline GameObject& Vehicle(Runtime& rt, const std::string& name, Vec3 position, const VehicleBuild& build,
                           Quat rotation = eng::QuatIdentity()) {
    GameObject& root = rt.CreateObject(name);
    root.transform().SetPositionAndRotation(position, rotation);
    auto& box = root.AddComponent<eng::BoxCollider>();
    box.size = build.bodySize;
    box.center = Vec3(0.0f, 0.2f + build.bodySize.y * 0.5f, 0.0f);
    auto& rb = root.AddComponent<eng::Rigidbody>();
    rb.mass = build.mass;
    rb.SetCenterOfMass(Vec3(0.0f, 0.1f, 0.0f));
    for (int a = 0; a < build.axles; ++a) {
        float z = build.axles == 1 ? 0 : build.wheelBase * (0.5f - float(a) / float(build.axles - 1));
        if (size_t(a) < build.axleZ.size()) z = build.axleZ[size_t(a)];
        for (int side = 0; side < 2; ++side) {
            std::string wheelName = "W";
            wheelName += char('0' + a);
            wheelName += side == 0 ? 'L' : 'R';
            GameObject& w = root.CreateChild(wheelName);
            w.transform().SetLocalPosition(Vec3((side == 0 ? -0.5f : 0.5f) * build.track, 0.0f, z));
            auto& wc = w.AddComponent<eng::WheelCollider>();
            wc.radius = build.wheelRadius;
            wc.suspensionDistance = build.suspensionDistance;
            wc.suspensionSpring.spring = build.spring;
            wc.suspensionSpring.damper = build.damper;
            wc.forwardFriction.stiffness = build.stiffness;
            wc.sidewaysFriction.stiffness = build.stiffness;
        }
    }
    return root;
}

inline std::vector<eng::WheelCollider*> Wheels(GameObject& vehicle) {
    return vehicle.GetComponentsInChildren<eng::WheelCollider>();
}

/// Sets motor torque on every wheel of axles from `firstDriven` on, brake on all.
inline void Drive(GameObject& vehicle, float motorTorque, float brakeTorque, int firstDriven = 0) {
    for (auto* w : Wheels(vehicle)) {
        int axle = w->gameObject().name[1] - '0';
        w->motorTorque = axle >= firstDriven ? motorTorque : 0.0f;
        w->brakeTorque = brakeTorque;
    }
}

inline void Steer(GameObject& vehicle, float degrees) {
    for (auto* w : Wheels(vehicle))
        if (w->gameObject().name[1] == '0') w->steerAngle = degrees;
}

}  // namespace physics_scenes
