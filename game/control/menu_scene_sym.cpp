#include "game/control/menu_scene_sym.h"

#include "game/crane/zelk_compact_car.h"
#include "game/crane/zelk_compact_crane.h"
#include "game/crane/zelk_compact_hook.h"
#include "game/crane/zelk_compact_support.h"
#include "game/truck/zelk_truck_controller.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

namespace control {

MenuSceneSym::MenuSceneSym() = default;
MenuSceneSym::~MenuSceneSym() = default;

void MenuSceneSym::Bind(eng::FieldVisitor& f) {
    ENG_FIELD(f, onMenu);
    ENG_FIELD(f, onMouse);
    ENG_FIELD(f, menuCanvas);
    ENG_FIELD(f, blockOnClic);
    ENG_FIELD(f, scriptC1);
    ENG_FIELD(f, scriptC2);
    ENG_FIELD(f, scriptC4);
    ENG_FIELD(f, scriptC5);
    ENG_FIELD(f, canvasCompact);
    ENG_FIELD(f, ifStart_Bool_Compact);
    ENG_FIELD(f, scriptT1);
    ENG_FIELD(f, canvasTruck);
    ENG_FIELD(f, ifStart_Bool_Truck);
    ENG_FIELD(f, startEngine);
    ENG_FIELD(f, stopEngine);
    ENG_FIELD(f, engine);
    ENG_FIELD(f, infoKey);
    ENG_FIELD(f, infoCraneCompact);
    ENG_FIELD(f, infoTruck);
    ENG_FIELD(f, window);
    ENG_FIELD(f, craneCompact);
    ENG_FIELD(f, truck);
    ENG_OP(f, OnClick_Crane_Compact);
    ENG_OP(f, OnClick_Truck);
}

void MenuSceneSym::OnClick_Crane_Compact() { Take(Machine::Crane); }
void MenuSceneSym::OnClick_Truck() { Take(Machine::Truck); }

// The first accepted press only starts the chosen machine; later ones switch to it
// unless it is already the active one. Every accepted press locks the buttons.
void MenuSceneSym::Take(Machine m) {
    if (!blockOnClic) return;
    bool& firstPress = m == Machine::Crane ? ifStart_Bool_Compact : ifStart_Bool_Truck;
    if (firstPress) {
        RunStart(m);
        ifStart_Bool_Compact = false;
        ifStart_Bool_Truck = false;
    } else if (!CanvasOf(m).enabled()) {
        RunSwitch(m);
    }
    blockOnClic = false;
    StartSequence("BlockOnClic", BlockOnClic());
}

void MenuSceneSym::RunSwitch(Machine m) {
    StartSequence(m == Machine::Crane ? "Crane_Compact" : "Truck", SwitchTo(m));
}
void MenuSceneSym::RunStart(Machine m) {
    StartSequence(m == Machine::Crane ? "StartCrane_Compact" : "Start_Truck", StartMachine(m));
}
void MenuSceneSym::RunStop(Machine m) {
    StartSequence(m == Machine::Crane ? "StopCrane_Compac" : "Stop_Truck", StopMachine(m));
}

eng::Sequence MenuSceneSym::BlockOnClic() {
    co_await eng::WaitSeconds(kLockOutSeconds);
    blockOnClic = true;
}

// "Crane_Compact" / "Truck": stop the other machine if it runs, then start this one.
eng::Sequence MenuSceneSym::SwitchTo(Machine m) {
    Machine other = m == Machine::Crane ? Machine::Truck : Machine::Crane;
    if (CanvasOf(other).enabled()) RunStop(other);
    co_await eng::WaitSeconds(kStopSeconds);
    RunStart(m);
}

// "StartCrane_Compact" / "Start_Truck": controls on, start sound, then the engine loop.
eng::Sequence MenuSceneSym::StartMachine(Machine m) {
    SetMachineOn(m, true);
    co_await eng::WaitSeconds(kStartSoundDelay);
    MotorOf(m).PlayOneShot(startEngine, kEngineVolume);
    co_await eng::WaitSeconds(kEngineLoopDelay);
    eng::AudioSource& motor = MotorOf(m);
    motor.clip = engine;
    motor.Play();
}

// "StopCrane_Compac" / "Stop_Truck": engine off with the stop sound, then controls off.
eng::Sequence MenuSceneSym::StopMachine(Machine m) {
    eng::AudioSource& motor = MotorOf(m);
    motor.Stop();
    motor.PlayOneShot(stopEngine, kEngineVolume);
    co_await eng::WaitSeconds(kStopSeconds);
    SetMachineOn(m, false);
}

// Crane: carrier, upper works, outriggers, the hook's ray and the canvas.
// Truck: controller, canvas, and its body free to move or frozen where it stands.
void MenuSceneSym::SetMachineOn(Machine m, bool on) {
    if (m == Machine::Crane) {
        scriptC1->SetEnabled(on);
        scriptC2->SetEnabled(on);
        scriptC4->SetEnabled(on);
        scriptC5->blockRay_Bool = on;
    } else {
        scriptT1->SetEnabled(on);
        scriptT1->trucRig->constraints = on ? eng::RigidbodyConstraints::None : eng::RigidbodyConstraints::FreezeAll;
    }
    CanvasOf(m).SetEnabled(on);
}

eng::Canvas& MenuSceneSym::CanvasOf(Machine m) const {
    return m == Machine::Crane ? *canvasCompact : *canvasTruck;
}

eng::AudioSource& MenuSceneSym::MotorOf(Machine m) const {
    return m == Machine::Crane ? *scriptC1->motorSound : *scriptT1->motorSound;
}

void MenuSceneSym::OnFrame() {
    MenuKey();
    InfoKey();
}

void MenuSceneSym::MenuKey() {
    const eng::Input& input = Get<eng::Input>();
    if (input.GetKeyDown(onMenu)) {
        menuCanvas->SetEnabled(true);
    } else if (input.GetKeyUp(onMenu)) {
        menuCanvas->SetEnabled(false);
    }
}

void MenuSceneSym::InfoKey() {
    const eng::Input& input = Get<eng::Input>();
    if (input.GetKeyDown(infoKey)) {
        ShowInfo(true);
    } else if (input.GetKeyUp(infoKey)) {
        ShowInfo(false);
    }
}

// The information pictures replace the selection window and its buttons.
void MenuSceneSym::ShowInfo(bool on) {
    menuCanvas->SetEnabled(on);
    infoCraneCompact->SetEnabled(on);
    infoTruck->SetEnabled(on);
    window->SetEnabled(!on);
    craneCompact->SetEnabled(!on);
    truck->SetEnabled(!on);
}

}  // namespace control
