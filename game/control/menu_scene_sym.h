#pragma once
// The machine switcher of a level with the crane truck and the truck (its two canvases,
// `canvasCompact` and `canvasTruck`, are declared in game/shared for the machines). Two buttons
// pick a machine: the one in use stops (stop sound, then its components, canvas and
// body switch off) and the other starts (components and canvas on, start sound, then
// the running engine loop). Which control canvas is enabled is the level's record of
// the active machine. It also shows the in-game menu and the information pictures
// while their keys are held.

#include "game/shared/machine_switcher.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/ui/ui.h"

namespace crane {
class ZelkCompactCar;
class ZelkCompactCrane;
class ZelkCompactSupport;
class ZelkCompactHook;
}  // namespace crane
namespace truck {
class ZelkTruckController;
}  // namespace truck

namespace control {

class MenuSceneSym : public shared::MachineSwitcher {
    ENG_COMPONENT(MenuSceneSym)
public:
    eng::Key onMenu = eng::Key::None;
    eng::Key onMouse = eng::Key::None;  // read by the orbit camera: frees the cursor while held
    eng::Ref<eng::Canvas> menuCanvas;
    eng::Ref<crane::ZelkCompactCar> scriptC1;
    eng::Ref<crane::ZelkCompactCrane> scriptC2;
    eng::Ref<crane::ZelkCompactSupport> scriptC4;
    eng::Ref<crane::ZelkCompactHook> scriptC5;
    eng::Ref<truck::ZelkTruckController> scriptT1;
    eng::AssetRef<eng::AudioClip> startEngine;
    eng::AssetRef<eng::AudioClip> stopEngine;
    eng::AssetRef<eng::AudioClip> engine;
    eng::Key infoKey = eng::Key::None;
    eng::Ref<eng::Image> infoCraneCompact, infoTruck;
    eng::Ref<eng::Image> window, craneCompact, truck;

    // Out of line: the machines' references need their classes.
    MenuSceneSym();
    ~MenuSceneSym() override;

    void Bind(eng::FieldVisitor& f) override;
    void OnFrame() override;

    /// Button: take the crane.
    void OnClick_Crane_Compact();
    /// Button: take the truck.
    void OnClick_Truck();

    /// True while the machine buttons accept presses.
    bool AcceptsClicks() const { return blockOnClic; }

private:
    enum class Machine { Crane, Truck };
    // Seconds of a switch: the old machine's stop sound runs before the new one comes on,
    // its start sound follows, then the running loop; presses wait out the whole switch.
    static constexpr double kStopSeconds = 1.508;
    static constexpr double kStartSoundDelay = 0.1;
    static constexpr double kEngineLoopDelay = 0.64;
    static constexpr double kLockOutSeconds = 2.3;
    static constexpr float kEngineVolume = 1.0f;

    void Take(Machine m);
    void MenuKey();
    void InfoKey();
    void ShowInfo(bool on);

    // Timed sequences; each runs under the name the machine gives it.
    eng::Sequence BlockOnClic();
    eng::Sequence SwitchTo(Machine m);
    eng::Sequence StartMachine(Machine m);
    eng::Sequence StopMachine(Machine m);
    void RunSwitch(Machine m);
    void RunStart(Machine m);
    void RunStop(Machine m);
    void SetMachineOn(Machine m, bool on);
    eng::Canvas& CanvasOf(Machine m) const;
    eng::AudioSource& MotorOf(Machine m) const;

    bool blockOnClic = true;
    bool ifStart_Bool_Compact = true;
    bool ifStart_Bool_Truck = true;
};

}  // namespace control
