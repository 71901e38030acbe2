/*
 * Builds two machines that start switched off and a switcher wired to both, so a test can press a
 * machine's button and watch the change frame by frame. The constructor creates the machines first
 * and the switcher last, because the switcher is handed pointers to their parts. A test then calls
 * the switcher's click operations directly, moves time on with RunTo, and reads the outcome
 * through the On and Off checks. The raw pointers refer to objects created in the base scene's
 * runtime, so nothing here deletes them.
 */
#pragma once
// A level with the crane truck, the truck and the machine switcher: both machines
// switched off at the start as a level sets them, the switcher's canvases,
// pictures, keys and clips.

#include "game/control/menu_scene_sym.h"
#include "game/crane/zelk_compact_car.h"
#include "game/crane/zelk_compact_crane.h"
#include "game/crane/zelk_compact_hook.h"
#include "game/crane/zelk_compact_support.h"
#include "game/truck/zelk_trailer.h"
#include "game/truck/zelk_truck_controller.h"
#include "platform/physics/physics.h"
#include "tests/game/control/control_fixture.h"

using namespace control;
using namespace crane;
using namespace truck;

namespace controltest {

// The On and Off checks are not opposites: each needs its whole set of conditions, so a
// half-switched machine is neither on nor off, and a test expecting one state also catches a
// partial swap.
class SwitchScene : public ControlScene {
protected:
    // BuildSwitcher must stay last: it copies car, crane, support, hook and truck, which have no
    // value until the first two calls have set them.
    SwitchScene() {
        BuildCrane();
        BuildTruck();
        BuildSwitcher();
    }

    /// Runs frames until `seconds` after the time `t0` (a frame time) have passed.
    void RunTo(double t0, double seconds) {
        while (rt.time().time + 1e-9 < t0 + seconds) rt.Frame(kDt);
    }
    // The clock moves with frames, so a value read just before a press is the press time for
    // RunTo.
    double Now() const { return rt.time().time; }

    bool CraneOn() const {
        return car->enabled() && crane->enabled() && support->enabled() && hook->blockRay_Bool &&
               canvasCrane->enabled();
    }
    bool CraneOff() const {
        return !car->enabled() && !crane->enabled() && !support->enabled() && !hook->blockRay_Bool &&
               !canvasCrane->enabled();
    }
    bool TruckOn() const {
        return truck->enabled() && canvasTruck->enabled() && truckBody->constraints == eng::RigidbodyConstraints::None;
    }
    bool TruckOff() const {
        return !truck->enabled() && !canvasTruck->enabled() &&
               truckBody->constraints == eng::RigidbodyConstraints::FreezeAll;
    }
    /// The engine loop is the source's main clip and it plays.
    static bool EngineRunning(const eng::AudioSource& s, const eng::AssetRef<eng::AudioClip>& loop) {
        // Clips are compared by identity, since the start, stop and loop clips have equal length
        // and level and could not be told apart by their sound.
        return s.isPlaying() && s.clip.get() == loop.get();
    }

    eng::Image& AddImage(eng::GameObject& under, const char* name) {
        return under.CreateChild(name).AddComponent<eng::Image>();
    }

    ZelkCompactCar* car;
    ZelkCompactCrane* crane;
    ZelkCompactSupport* support;
    ZelkCompactHook* hook;
    eng::AudioSource* craneMotor;
    ZelkTruckController* truck;
    eng::Rigidbody* truckBody;
    eng::AudioSource* truckMotor;
    eng::Canvas *canvasCrane, *canvasTruck, *menuCanvas;
    eng::Image *infoCrane, *infoTruck, *window, *craneButton, *truckButton;
    MenuSceneSym* sw;
    // Each clip lasts 1 s (8000 samples), so a one-shot begun at 0.1 s still counts as playing at
    // 1.0 s and is gone soon after 1.1 s. The tests' sound counts depend on this length.
    eng::AssetRef<eng::AudioClip> startClip = QuietClip("start", 1.0);
    eng::AssetRef<eng::AudioClip> stopClip = QuietClip("stop", 1.0);
    eng::AssetRef<eng::AudioClip> loopClip = QuietClip("engine", 1.0);

private:
    void BuildCrane() {
        eng::GameObject& c = rt.CreateObject("CraneTruck");
        craneMotor = &c.CreateChild("Motor").AddComponent<eng::AudioSource>();
        // The motor must be silent until the switcher starts it, or the checks for a stopped
        // engine would fail from the first frame.
        craneMotor->playOnAwake = false;
        craneMotor->loop = true;
        car = &c.AddComponent<ZelkCompactCar>();
        crane = &c.AddComponent<ZelkCompactCrane>();
        support = &c.AddComponent<ZelkCompactSupport>();
        // Done before any frame runs, so CraneOff can hold from the start. The hook is not in this
        // list because the checks judge it by blockRay_Bool, not by its enabled state.
        for (eng::Component* m : std::initializer_list<eng::Component*>{car, crane, support}) m->SetEnabled(false);
        car->motorSound = craneMotor;
        hook = &c.CreateChild("Hook").AddComponent<ZelkCompactHook>();
    }
    void BuildTruck() {
        eng::GameObject& t = rt.CreateObject("Truck");
        truckBody = &t.AddComponent<eng::Rigidbody>();
        // Together with the disabled controller and canvas, this is the parked state that TruckOff
        // looks for.
        truckBody->constraints = eng::RigidbodyConstraints::FreezeAll;
        truckMotor = &t.CreateChild("Motor").AddComponent<eng::AudioSource>();
        truckMotor->playOnAwake = false;
        truckMotor->loop = true;
        truck = &t.AddComponent<ZelkTruckController>();
        truck->SetEnabled(false);
        truck->motorSound = truckMotor;
        truck->trucRig = truckBody;
    }
    void BuildSwitcher() {
        eng::GameObject& ui = rt.CreateObject("UI");
        canvasCrane = &ui.CreateChild("CraneCanvas").AddComponent<eng::Canvas>();
        canvasTruck = &ui.CreateChild("TruckCanvas").AddComponent<eng::Canvas>();
        eng::GameObject& menu = ui.CreateChild("MenuCanvas");
        menuCanvas = &menu.AddComponent<eng::Canvas>();
        for (eng::Canvas* cv : {canvasCrane, canvasTruck, menuCanvas}) cv->SetEnabled(false);
        infoCrane = &AddImage(menu, "InfoCrane");
        infoTruck = &AddImage(menu, "InfoTruck");
        // The info pictures start hidden while the window and both buttons stay visible, which
        // gives the info key two groups to exchange.
        infoCrane->SetEnabled(false);
        infoTruck->SetEnabled(false);
        window = &AddImage(menu, "Window");
        craneButton = &AddImage(menu, "CraneButton");
        truckButton = &AddImage(menu, "TruckButton");

        sw = &rt.CreateObject("Switcher").AddComponent<MenuSceneSym>();
        sw->scriptC1 = car;
        sw->scriptC2 = crane;
        sw->scriptC4 = support;
        sw->scriptC5 = hook;
        // The link runs both ways: the switcher holds the hook and the hook holds the switcher, so
        // this has to wait until sw exists.
        hook->g1 = sw;
        sw->canvasCompact = canvasCrane;
        sw->scriptT1 = truck;
        sw->canvasTruck = canvasTruck;
        sw->menuCanvas = menuCanvas;
        sw->startEngine = startClip;
        sw->stopEngine = stopClip;
        sw->engine = loopClip;
        sw->onMenu = eng::Key::Escape;
        sw->onMouse = eng::Key::M;
        sw->infoKey = eng::Key::I;
        sw->infoCraneCompact = infoCrane;
        sw->infoTruck = infoTruck;
        sw->window = window;
        // These two fields take the button pictures; the machines themselves went into the script
        // fields above.
        sw->craneCompact = craneButton;
        sw->truck = truckButton;
    }
};

}  // namespace controltest
