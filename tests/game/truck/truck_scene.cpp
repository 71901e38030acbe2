/*
 * Builds a small playable scene on the game harness, places the truck and trailer prefabs in it,
 * and steps it frame by frame while a test changes the input. AddTruck has to come first:
 * AddTrailer and the lookups go through the truck object it stores. The truck, the trailers and
 * the tests share one menu component, which holds the truck's canvas. A harness that does not
 * build, a prefab that cannot be placed or a path that is not found ends in a std::runtime_error.
 */
#include "tests/game/truck/truck_scene.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/scene_io/scene_file.h"

using namespace truck;

namespace {
// The process id keeps parallel test runs apart and the counter keeps scenes within one process
// apart. The remove clears a file left by an earlier process that had the same id.
std::filesystem::path FreshStoreFile() {
    static int count = 0;
    auto path = std::filesystem::temp_directory_path() /
                ("truck_scene_" + std::to_string(getpid()) + "_" + std::to_string(count++) + ".db");
    std::filesystem::remove(path);
    return path;
}

app::HarnessSetup SetupFor(const eng::InputScript* script, bool draw, double dt, const std::filesystem::path& store) {
    app::HarnessSetup s;
    s.dt = dt;
    s.assets = SANTIYE_SOURCE_DIR "/assets";
    s.store = store.string();
    if (script) s.script = *script;
    s.draw = draw;
    s.renderer.width = 640;
    s.renderer.height = 360;
    s.renderer.headless = true;
    return s;
}

eng::GameObject& Place(eng::Runtime& rt, const char* prefab, eng::Vec3 pos, float yaw) {
    std::string error;
    eng::GameObject* o = eng::InstantiatePrefab(rt, prefab, nullptr, pos, eng::Euler(0, yaw, 0), error);
    if (!o) throw std::runtime_error(error);
    return *o;
}
}  // namespace

// Members are initialised in the order the header declares them, so storeFile_ must stay ahead of
// harness, and harness ahead of the references taken from it.
TruckScene::TruckScene(const eng::InputScript* script, bool draw, double dt)
    : storeFile_(FreshStoreFile()),
      harness(SetupFor(script, draw, dt, storeFile_)),
      rt(harness.rt()),
      input(harness.input()),
      dt(dt) {
    eng::Log::SetStderr(false);
    if (!harness.Build()) throw std::runtime_error(harness.error());
    // The pointer stays null when drawing was asked for but the renderer did not open, so test it
    // before use.
    if (draw && harness.renderer()->IsOpen()) renderer = harness.renderer();
    ui = &harness.ui();
    rt.CreateObject("Ground").AddComponent<eng::GroundCollider>();
    menu = &rt.CreateObject("Switcher").AddComponent<MenuSceneSym>();
}

TruckScene::~TruckScene() {
    harness.Shutdown();  // objects go while their systems still run
    std::filesystem::remove(storeFile_);
    eng::Log::SetStderr(true);
}

eng::GameObject& TruckScene::AddTruck(eng::Vec3 position, float yaw) {
    truckObj_ = &Place(rt, "prefabs/truck.json", position, yaw);
    truck_ = truckObj_->GetComponent<ZelkTruckController>();
    menu->canvasTruck = truckObj_->Find("Controls")->GetComponent<eng::Canvas>();
    return *truckObj_;
}

eng::GameObject& TruckScene::AddTrailer(eng::Vec3 kingPin, float yaw) {
    eng::GameObject& o = Place(rt, "prefabs/trailer.json", kingPin, yaw);
    // The size is read before the push, so the first trailer is "Trailer0", matching trailer(0).
    o.name = "Trailer" + std::to_string(trailers_.size());
    auto* t = o.GetComponent<ZelkTrailer>();
    t->mScript = menu;
    t->truck = truckObj_;
    t->connectedImWhite = truckObj_->Find("Controls/Coupling/Coupled")->GetComponent<eng::Image>();
    truck_->trailerScript.push_back(t);
    trailers_.push_back(&o);
    return o;
}

ZelkTrailer& TruckScene::trailer(int i) const { return *trailers_.at(size_t(i))->GetComponent<ZelkTrailer>(); }

eng::Rigidbody& TruckScene::truckBody() const { return *truckObj_->GetComponent<eng::Rigidbody>(); }

eng::Canvas& TruckScene::truckCanvas() const { return *menu->canvasTruck; }

eng::GameObject& TruckScene::Child(const std::string& path) const {
    // For "Trailer:Lamps/BrakeL" the colon is at 7 and "Lamps/BrakeL" is searched under trailer 0.
    // The text before the colon is not compared with anything.
    size_t colon = path.find(':');
    eng::GameObject* root = colon == std::string::npos ? truckObj_ : trailers_.at(0);
    std::string rest = colon == std::string::npos ? path : path.substr(colon + 1);
    eng::GameObject* o = root->Find(rest);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

eng::Light& TruckScene::Lamp(const std::string& path) const { return *Child(path).GetComponent<eng::Light>(); }

void TruckScene::Press(eng::Key k) {
    // The key stays held after this frame until Release is called for it.
    input.PressKey(k);
    Frame();
}

void TruckScene::Release(eng::Key k) {
    input.ReleaseKey(k);
    Frame();
}

void TruckScene::Axis(const std::string& name, float v) {
    for (auto* pedal : truckObj_->GetComponentsInChildren<eng::AxisButton>(true))
        if (pedal->axisName == name) pedal->SetEnabled(false);
    for (auto* wheel : truckObj_->GetComponentsInChildren<eng::SteeringWheel>(true))
        if (wheel->axisName == name) wheel->SetEnabled(false);
    input.SetVirtualAxis(name, v);
}

WheelTorques ReadTorques(const ZelkTruckController& t) {
    return {t.wheelColFL->brakeTorque, t.wheelColBR2->brakeTorque, t.wheelColBR2->motorTorque};
}
