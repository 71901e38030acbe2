#pragma once
// Garage gates and warehouse doors. `Traffic` is a garage gate with a red/green signal,
// lit panels and an orange lamp that flashes while the gate moves; `WH_Doors` (on the
// first-person player) opens the door or gate under the crosshair when E goes down;
// `Door_ID` marks a door. Gates and doors move by their animator's bool "open".

#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/core.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"

namespace world {

/// Linear to gamma colour space (the sRGB transfer function).
float LinearToGammaSpace(float v);

class Traffic : public eng::Component {
    ENG_COMPONENT(Traffic)
public:
    eng::AssetRef<eng::Texture> open;
    eng::AssetRef<eng::Texture> closed;
    eng::Ref<eng::GameObject> trafficLight;
    eng::Ref<eng::GameObject> orangeLight;
    eng::Ref<eng::Animator> garageDoor;
    bool isOpen = false;
    eng::Ref<eng::Light> pointLight;
    eng::Ref<eng::Light> spotLight;
    eng::Ref<eng::MeshRenderer> interior_unit;
    eng::Ref<eng::MeshRenderer> exterior_unit;
    eng::Ref<eng::MeshRenderer> r_orangeLamp;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    /// Opens a closed gate, closes an open one.
    void ToggleGarageGates();

private:
    eng::Sequence OrangeLight();
    static void SetEmissive(eng::MeshRenderer& r, eng::Color c);
};

/// The truck's remote for a garage gate: its key toggles the gate (the on-screen button calls
/// the gate's ToggleGarageGates itself).
class GateRemote : public eng::Component {
    ENG_COMPONENT(GateRemote)
public:
    eng::Ref<Traffic> gate;
    eng::Key key = eng::Key::G;
    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;
};

class Door_ID : public eng::Component {
    ENG_COMPONENT(Door_ID)
};

class WH_Doors : public eng::Component {
    ENG_COMPONENT(WH_Doors)
public:
    eng::Ref<eng::Camera> cam;
    eng::Ref<eng::Animator> anim;
    bool showCrosshair = true;
    eng::AssetRef<eng::Texture> crosshair_Default;
    eng::AssetRef<eng::Texture> crosshair_Yellow;
    bool inRange = false;
    float interactionDistance = 3;

    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnDrawGui() override;
    /// Where the crosshair goes on a screen of `screenW` x `screenH` pixels, from the top-left.
    static void CrosshairRect(int screenW, int screenH, int texW, int texH, int& x, int& y);
};

/// Switches objects on when it starts (a level's own part of the scene that lives outside its root).
class Activator : public eng::Component {
    ENG_COMPONENT(Activator)
public:
    std::vector<eng::Ref<eng::GameObject>> objects;
    void Bind(eng::FieldVisitor& f) override { ENG_FIELD(f, objects); }
    void OnStart() override {
        for (auto& o : objects)
            if (eng::GameObject* g = o.TryGet()) g->SetActive(true);
    }
};

/// Spins its object: Euler degrees `dir` × `speed` a second, in its own axes.
class Rotator : public eng::Component {
    ENG_COMPONENT(Rotator)
public:
    eng::Ref<eng::Transform> target;
    eng::Vec3 dir{0, 1, 0};
    float speed = 100;
    void Bind(eng::FieldVisitor& f) override;
    void OnStart() override { target = transform(); }
    void OnFrame() override;
};

/// Scrolls the texture of the interface image on its object sideways.
class Parallax : public eng::Component {
    ENG_COMPONENT(Parallax)
public:
    float speed = 0.5f;
    float start = 0;
    eng::Vec2 offset{0.0f};
    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;
};

}  // namespace world
