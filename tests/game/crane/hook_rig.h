#pragma once
// The least crane the hook needs: a stationary crane (no carrier body) whose upper
// works carry a boom with a kinematic boom head, the winch drum and the hook's stowed
// place; the hook with its rope point, the ground marker, the connect lamp and button,
// the machine switcher with its crane canvas, and a ground plane. The crane component
// itself stays disabled: the hook only reads its power, dials and distance, and the
// tests drive those through the crane's own operations.

#include <string>

#include "game/control/menu_scene_sym.h"
#include "game/crane/cargo.h"
#include "game/crane/zelk_compact_car.h"
#include "game/crane/zelk_compact_crane.h"
#include "game/crane/zelk_compact_hook.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "tests/support/quiet_log.h"

using namespace control;
using namespace crane;

namespace hook_test {

namespace keys {
using eng::Key;
constexpr Key stow = Key::H;
constexpr Key hookMod = Key::X;
constexpr Key reelIn = Key::UpArrow, payOut = Key::DownArrow;
constexpr Key turnLeft = Key::LeftArrow, turnRight = Key::RightArrow;
constexpr Key attach = Key::G;
}  // namespace keys

/// Offset of the rope point below the boom head at rope length 0 with the anchor at 2.39:
/// head + (0, -0.5, 0.06) is the joint point, 2.39 above the hook's origin (the rope point).
constexpr eng::Vec3 kRopePointBelowHead{0.0f, -2.89f, 0.06f};

/// Reads or writes a component's declared field by name (run-time state kept private).
template <class V>
V& FieldOf(eng::Component& c, std::string_view name) {
    struct Finder : eng::NullFieldVisitor {
        using eng::NullFieldVisitor::Field;
        std::string_view want;
        V* found = nullptr;
        void Field(const char* n, V& v, const char*) override {
            if (want == n) found = &v;
        }
    } finder;
    finder.want = name;
    c.Bind(finder);
    if (!finder.found) throw std::logic_error("no field " + std::string(name) + " on " + c.TypeName());
    return *finder.found;
}

/// Registers the components the prefab files name and points the asset library at assets/.
void RegisterForPrefabs();

class HookRig {
public:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    /// `headPosition`: the boom head's world position with the boom level and unslewed.
    explicit HookRig(eng::Vec3 headPosition = {0, 11, 10});

    eng::Runtime rt;
    eng::Input input;
    eng::PhysicsWorld physics;

    eng::GameObject* craneObj = nullptr;
    ZelkCompactCrane* crane = nullptr;
    ZelkCompactCar* car = nullptr;
    MenuSceneSym* switcher = nullptr;
    eng::Canvas* craneCanvas = nullptr;
    eng::Transform* upper = nullptr;
    eng::Transform* boom = nullptr;
    eng::GameObject* head = nullptr;
    eng::GameObject* hookObj = nullptr;
    ZelkCompactHook* hook = nullptr;
    eng::Transform* ropePoint = nullptr;
    eng::Transform* rest = nullptr;
    eng::GameObject* marker = nullptr;
    eng::Image* lamp = nullptr;
    eng::GameObject* connectButton = nullptr;

    void Run(double seconds, double dt = 0.02) { rt.Simulate(seconds, dt); }
    void Step(double dt = 0.02) { rt.Frame(dt); }
    void Hold(std::initializer_list<eng::Key> ks);
    void Let(std::initializer_list<eng::Key> ks);
    /// Presses a key for one frame and lets it go for the next.
    void Tap(eng::Key k);
    /// Releases the hook by its button and runs a frame.
    void ReleaseHook();
    /// Rope length as the hook keeps it.
    float& Rope() { return FieldOf<float>(*hook, "limitHookG"); }
    /// Pays out by the touch flag for `seconds`.
    void PayOut(double seconds);
    eng::Rigidbody* HookBody() const { return hookObj->GetComponent<eng::Rigidbody>(); }

    /// A free load of `size` with its origin at the middle of its top face, four lifting
    /// points at the top corners, on the hookable layer, wired to this hook and switcher.
    Cargo& AddCargo(const std::string& name, eng::Vec3 topCentre, eng::Vec3 size = {1, 0.8f, 1},
                    float mass = 50);
    /// A static hookable box (no body) whose top face is at `topCentre`.
    eng::GameObject& AddHookable(const std::string& name, eng::Vec3 topCentre);
    /// A static box whose top face is at `topCentre` (a stand to rest loads on).
    eng::GameObject& AddStand(const std::string& name, eng::Vec3 topCentre, eng::Vec3 size = {2, 1, 2});

private:
    void BuildCrane(eng::Vec3 headPosition);
    void BuildHook();
};

}  // namespace hook_test
