// The carrier part of the crane rig: a 6 t body on six wheels over a ground plane.
#include "tests/game/crane/crane_rig.h"

using eng::Vec3;

namespace crane_test {

// Needs root, car and the CraneCanvas object to exist already. The car is enabled on the last
// line, after its references and settings are in place, so that it never runs half wired.
void CraneRig::BuildCarrier() {
    auto& ground = rt.CreateObject("Ground");
    ground.AddComponent<eng::GroundCollider>();
    // Wheel centres end up at 1.0 - 0.2 = 0.8. Radius 0.5 plus suspension 0.4 reaches 0.9 down, so
    // the wheels touch the ground from the start.
    root->transform().SetLocalPosition({0, 1.0f, 0});
    body = &root->AddComponent<eng::Rigidbody>();
    body->mass = 6000;
    root->AddComponent<eng::BoxCollider>().size = {2.4f, 0.8f, 8.5f};
    ZelkCompactCar& c = *car;
    c.rigCrane = body;
    c.centerOfMassObj = &root->CreateChild("CenterOfMass").transform();
    c.centerOfMassObj->SetLocalPosition({0, -0.4f, 0});
    c.matLight = eng::MakeMaterial(eng::Colors::White);
    // The names and the two reference arrays run in parallel, left wheels first. The loop relies
    // on it: i = 4 is R2, with x = 1.2 from i >= 3 and z = 1.6 from zs[4 % 3].
    const char* names[] = {"L1", "L2", "L3", "R1", "R2", "R3"};
    const float zs[] = {3.0f, 1.6f, -3.0f};
    eng::Ref<eng::WheelCollider>* cols[] = {&c.wColL1, &c.wColL2, &c.wColL3, &c.wColR1, &c.wColR2, &c.wColR3};
    eng::Ref<eng::Transform>* shown[] = {&c.wTransL1, &c.wTransL2, &c.wTransL3,
                                         &c.wTransR1, &c.wTransR2, &c.wTransR3};
    auto& wheels = root->CreateChild("Wheels");
    for (int i = 0; i < 6; ++i) {
        auto& w = wheels.CreateChild(std::string("Col") + names[i]);
        w.transform().SetLocalPosition({i < 3 ? -1.2f : 1.2f, -0.2f, zs[i % 3]});
        auto& wc = w.AddComponent<eng::WheelCollider>();
        wc.radius = 0.5f;
        wc.suspensionDistance = 0.4f;
        wc.suspensionSpring.spring = 60000;
        wc.suspensionSpring.damper = 6000;
        *cols[i] = &wc;
        *shown[i] = &wheels.CreateChild(std::string("Wheel") + names[i]).transform();
    }
    // The carrier tests expect numbers worked out from these settings, for example 1500 at half
    // throttle from motor and -10 at full steering from steerBack, so changing one means changing
    // them.
    c.motor = 3000, c.spotrMotor = 5000, c.maxMotor = 8;
    c.steerFor = 30, c.steerBack = 10;
    c.brace = 6000, c.maxBrace = 20000, c.T = 3000, c.M = 800;
    c.sportKey = eng::Key::LeftShift, c.braceKeye = eng::Key::Space;
    auto& canvasObj = *rt.Find("CraneCanvas");
    c.brakeIm = &canvasObj.CreateChild("Brake").AddComponent<eng::Image>();
    c.speedCraneText = &canvasObj.CreateChild("Speed").AddComponent<eng::Text>();
    c.brakeLightL = &root->CreateChild("BrakeL").AddComponent<eng::Light>();
    c.brakeLightR = &root->CreateChild("BrakeR").AddComponent<eng::Light>();
    c.brakeLightL->SetEnabled(false);
    c.brakeLightR->SetEnabled(false);
    car->SetEnabled(true);
}

}  // namespace crane_test
