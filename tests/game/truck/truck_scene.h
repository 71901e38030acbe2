#pragma once
// The least scene the truck tests need: ground, the switcher's truck canvas, the
// truck prefab and trailer prefabs, on the game harness (every system of the game).

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_harness.h"

#include "game/control/menu_scene_sym.h"
#include "game/truck/zelk_trailer.h"
#include "game/truck/zelk_truck_controller.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

using namespace control;
using namespace truck;

class TruckScene {
public:
    /// With a script, its player runs first in every frame, as in the game; with a
    /// renderer, frames are drawn offscreen. Frames last `dt` seconds.
    explicit TruckScene(const eng::InputScript* script = nullptr, bool draw = false, double dt = 0.02);
    ~TruckScene();

    /// Places the truck prefab with its root at `position`, turned `yaw` degrees.
    eng::GameObject& AddTruck(eng::Vec3 position = {0, 0, 0}, float yaw = 0);
    /// Places a trailer prefab with its king-pin at `kingPin` and wires it to the truck.
    eng::GameObject& AddTrailer(eng::Vec3 kingPin, float yaw = 0);

    ZelkTruckController& truck() const { return *truck_; }
    ZelkTrailer& trailer(int i = 0) const;
    eng::Rigidbody& truckBody() const;
    eng::Canvas& truckCanvas() const;
    /// A lamp of the truck ("Lamps/BrakeL") or of trailer 0 ("Trailer:Lamps/BrakeL").
    eng::Light& Lamp(const std::string& path) const;
    eng::GameObject& Child(const std::string& path) const;

    void Frame() { harness.Frame(); }
    void Simulate(double seconds) { harness.Simulate(seconds); }
    /// Key down (or up) for the next frame, then that frame.
    void Press(eng::Key k);
    void Release(eng::Key k);
    /// Holds an exact "Vertical"/"Horizontal" value. The canvas's own pedals and steering
    /// wheel on that axis are switched off first, since shown controls rewrite it each frame.
    void Axis(const std::string& name, float v);

private:
    std::filesystem::path storeFile_;  // a fresh store per scene, gone with it

public:
    app::GameHarness harness;
    eng::Runtime& rt;
    eng::Input& input;
    eng::Renderer* renderer = nullptr;  // only when drawing
    eng::UiSystem* ui = nullptr;
    MenuSceneSym* menu = nullptr;
    const double dt;

private:
    ZelkTruckController* truck_ = nullptr;
    eng::GameObject* truckObj_ = nullptr;
    std::vector<eng::GameObject*> trailers_;
};

/// Rear wheels' and front wheels' brake and motor torques, read off the truck.
struct WheelTorques {
    float frontBrake, rearBrake, rearMotor;
};
WheelTorques ReadTorques(const ZelkTruckController& t);
