/*
 * Builds a small crane scene in code and offers the operations the hook tests drive it with. The
 * constructor sets up input, physics and ground, then the crane, then the hook, which borrows the
 * boom head, drum, stowed place and canvas made before it. The rig starts powered, with the boom
 * home and the hook stowed without a body. Keys are held or tapped through the simulated input,
 * while the button helpers call the hook directly; loads and stands are placed by the centre of
 * their top face.
 */
#include "tests/game/crane/hook_rig.h"

#include "game/crane/register.h"
#include "platform/physics/register.h"
#include "platform/render/register.h"
#include "platform/ui/register.h"

using namespace crane;

using eng::Vec3;

namespace hook_test {

namespace {
// The offset is relative to the parent; the returned transform lives in the runtime's object tree,
// so callers may keep its address.
eng::Transform& Node(eng::GameObject& parent, const std::string& name, Vec3 localPos = Vec3(0)) {
    auto& o = parent.CreateChild(name);
    o.transform().SetLocalPosition(localPos);
    return o.transform();
}
template <class C>
C& Add(eng::GameObject& parent, const std::string& name) {
    return parent.CreateChild(name).AddComponent<C>();
}
}  // namespace

void RegisterForPrefabs() {
    // The registry is shared by the whole process, so the static initializer fills it once however
    // many tests call this; the asset root is simply set again.
    static bool registered = [] {
        auto& r = eng::ComponentRegistry::Global();
        eng::RegisterPhysicsComponents(r);
        eng::RegisterRenderComponents(r);
        eng::RegisterUiComponents(r);
        RegisterCraneComponents(r);
        return true;
    }();
    (void)registered;
    eng::AssetLibrary::Global().SetRoot(std::string(SANTIYE_SOURCE_DIR) + "/assets");
}

HookRig::HookRig(Vec3 headPosition) {
    rt.AddSystem(&input);
    rt.SetService<eng::Input>(&input);
    physics.Attach(rt);
    rt.CreateObject("Ground").AddComponent<eng::GroundCollider>();
    // BuildHook reads the head, rest, switcher, canvas and drum pointers, so BuildCrane must run
    // first.
    BuildCrane(headPosition);
    BuildHook();
}

void HookRig::BuildCrane(Vec3 headPosition) {
    auto& canvasObj = rt.CreateObject("CraneCanvas");
    craneCanvas = &canvasObj.AddComponent<eng::Canvas>();
    auto& switcherObj = rt.CreateObject("Switcher");
    switcher = &switcherObj.AddComponent<MenuSceneSym>();
    switcher->SetEnabled(false);  // only its crane canvas is read here
    switcher->canvasCompact = craneCanvas;

    craneObj = &rt.CreateObject("Crane");
    car = &craneObj->AddComponent<ZelkCompactCar>();
    car->SetEnabled(false);
    car->motorSound = &Add<eng::AudioSource>(*craneObj, "Engine");
    crane = &craneObj->AddComponent<ZelkCompactCrane>();
    crane->SetEnabled(false);
    ZelkCompactCrane& c = *crane;
    // The head position is split over three nodes: with the default {0, 11, 10}, Upper is at
    // height 1, Boom adds 10, and Head adds z 10. Slewing turns Upper, and luffing turns Boom
    // alone.
    upper = &Node(*craneObj, "Upper", {0, 1, 0});
    boom = &Node(upper->gameObject(), "Boom", {0, headPosition.y - 1, 0});
    head = &Node(boom->gameObject(), "Head", {headPosition.x, 0, headPosition.z}).gameObject();
    head->AddComponent<eng::SphereCollider>().radius = 0.2f;
    // The released hook's joint is tied to this body; being kinematic, it holds its place whatever
    // hangs from it.
    head->AddComponent<eng::Rigidbody>().isKinematic = true;
    // A child of Upper, so the stowed place follows slewing but not luffing. Subtracting 1 cancels
    // Upper's own height: by default the local height is 11 - 2.89 - 1 = 7.11, which is 8.11 in
    // the world.
    rest = &Node(upper->gameObject(), "HookRest", headPosition + kRopePointBelowHead - Vec3(0, 1, 0));
    c.rotCrane = upper, c.arrowUp = boom;
    c.rotCable2 = &Node(upper->gameObject(), "Drum", {0, 0.5f, -1});
    // The tests work out their expected values from these speeds: slewing at 100 for one 0.02 s
    // frame gives 2 degrees.
    c.speedRot = 100, c.speedArrowUp = 10, c.speedArrowDislpay = 10, c.maxValuearrowUp = 80;
    c.panelRot = &Add<eng::Image>(canvasObj, "PanelRot");
    c.aR = &Add<eng::Image>(canvasObj, "AR");
    c.aU = &Add<eng::Image>(canvasObj, "AU");
    c.arrowUpIm = &Add<eng::Image>(canvasObj, "ArrowUpIm");
    c.displayRot = &Add<eng::Text>(canvasObj, "DisplayRot");
    // The crane component is disabled, so the text for a centred crane has to be set by hand.
    c.displayRot->text = "CENTER";
    c.onCraneCom_Bool = true;
}

void HookRig::BuildHook() {
    hookObj = &craneObj->CreateChild("Hook");
    // The hook is a child of the crane object, not of Upper, so it takes the rest's world
    // position.
    hookObj->transform().SetPosition(rest->position());
    auto& block = hookObj->AddComponent<eng::BoxCollider>();
    // The block spans y 0.1 to 1.1 (0.6 plus or minus 0.5), which leaves the rope point at the
    // origin 0.1 below it.
    block.size = {0.5f, 1.0f, 0.4f};
    block.center = {0, 0.6f, 0};  // the rope point hangs just below the block
    ropePoint = &Node(*hookObj, "PointLineHook");
    marker = &rt.CreateObject("Marker");
    // Marker, lamp and button start switched off, so a test that finds one on knows the hook did
    // it.
    marker->SetActive(false);
    lamp = &Add<eng::Image>(craneCanvas->gameObject(), "ConnectLamp");
    lamp->SetEnabled(false);
    connectButton = &craneCanvas->gameObject().CreateChild("ConnectButton");
    connectButton->SetActive(false);

    hook = &hookObj->AddComponent<ZelkCompactHook>();
    ZelkCompactHook& h = *hook;
    h.rigArrow = head->GetComponent<eng::Rigidbody>();
    h.onHook = keys::stow;
    h.upHookKey = keys::reelIn, h.downHookKey = keys::payOut, h.abHookKey = keys::hookMod;
    // Rope units per second: half a second of winching changes the length by 1.
    h.speedHook = 2;
    h.startPointHook = rest;
    h.pointLineHook = ropePoint;
    h.rotLeft = keys::turnLeft, h.rotRight = keys::turnRight, h.abKey = keys::hookMod;
    h.speedRot = 400;
    h.rotCable2 = crane->rotCable2;
    h.speedRotCable = 90;
    h.decalPoint = &marker->transform();
    h.connectedIm = lamp;
    h.g1 = switcher;
    h.butonbahla = connectButton;
    // Stands for a started crane; with it false neither the hookable ray nor the winch button
    // works.
    h.blockRay_Bool = true;
    crane->hookC1 = hookObj;
}

void HookRig::Hold(std::initializer_list<eng::Key> ks) {
    for (eng::Key k : ks) input.PressKey(k);
}

void HookRig::Let(std::initializer_list<eng::Key> ks) {
    for (eng::Key k : ks) input.ReleaseKey(k);
}

// The second frame lets the release register, so two taps of the same key count as two separate
// presses.
void HookRig::Tap(eng::Key k) {
    Hold({k});
    Step();
    Let({k});
    Step();
}

void HookRig::ReleaseHook() {
    // This call toggles: on a hook whose flag says released it stows instead, so the helper's name
    // holds for a stowed hook.
    hook->sistemac();
    Step();
}

void HookRig::PayOut(double seconds) {
    // The flag stays set until the matching stop call, so the winch runs for the whole time, with
    // no modifier key needed.
    hook->butonipuzat();
    Run(seconds);
    hook->butonipuzatdur();
}

Cargo& HookRig::AddCargo(const std::string& name, Vec3 topCentre, Vec3 size, float mass) {
    auto& o = rt.CreateObject(name);
    // The hook's ray accepts loads on this layer; on layer 0 the same box is ignored.
    o.SetLayer(12);
    o.transform().SetPosition(topCentre);
    auto& box = o.AddComponent<eng::BoxCollider>();
    box.size = size;
    box.center = {0, -size.y / 2, 0};
    o.AddComponent<eng::Rigidbody>().mass = mass;
    auto& cargo = o.AddComponent<Cargo>();
    cargo.scriptM2 = hook;
    cargo.scriptM3 = switcher;
    cargo.connectedKey = keys::attach;
    cargo.m_StartWidth = 0.03f, cargo.m_EndWidth = 0.02f;
    // Points sit at 0.45 of the size, just inside the edge: a width of 1 gives 0.45 against a half
    // width of 0.5. P1 to P4 run round the rim, neighbours sharing a side.
    const float x = size.x * 0.45f, z = size.z * 0.45f;
    cargo.pointLine1 = &Node(o, "P1", {-x, 0, z});
    cargo.pointLine2 = &Node(o, "P2", {x, 0, z});
    cargo.pointLine3 = &Node(o, "P3", {x, 0, -z});
    cargo.pointLine4 = &Node(o, "P4", {-x, 0, -z});
    return cargo;
}

eng::GameObject& HookRig::AddHookable(const std::string& name, Vec3 topCentre) {
    auto& o = rt.CreateObject(name);
    o.SetLayer(12);
    o.transform().SetPosition(topCentre);
    auto& box = o.AddComponent<eng::BoxCollider>();
    box.size = {1, 0.5f, 1};
    box.center = {0, -0.25f, 0};
    return o;
}

// No layer is set, so the hook does not offer the stand as a load, though the ground marker can
// still land on it.
eng::GameObject& HookRig::AddStand(const std::string& name, Vec3 topCentre, Vec3 size) {
    auto& o = rt.CreateObject(name);
    o.transform().SetPosition(topCentre);
    auto& box = o.AddComponent<eng::BoxCollider>();
    box.size = size;
    box.center = {0, -size.y / 2, 0};
    return o;
}

}  // namespace hook_test
