#include "tests/game/truck/truck_scene.h"

#include <gtest/gtest.h>

#include "game/truck/register.h"
#include "platform/audio/register.h"
#include "platform/core/assets.h"
#include "platform/physics/register.h"
#include "platform/render/register.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/register.h"

using namespace truck;

namespace {
void RegisterOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = eng::ComponentRegistry::Global();
    eng::RegisterPhysicsComponents(r);
    eng::RegisterRenderComponents(r);
    eng::RegisterUiComponents(r);
    eng::RegisterAudioComponents(r);
    RegisterTruckComponents(r);
    r.Register<MenuSceneSym>();
    eng::AssetLibrary::Global().SetRoot(SANTIYE_SOURCE_DIR "/assets");
}

eng::GameObject& Place(eng::Runtime& rt, const char* prefab, eng::Vec3 pos, float yaw) {
    std::string error;
    eng::GameObject* o = eng::InstantiatePrefab(rt, prefab, nullptr, pos, eng::Euler(0, yaw, 0), error);
    if (!o) throw std::runtime_error(error);
    return *o;
}
}  // namespace

TruckScene::TruckScene(const eng::InputScript* script, bool draw) {
    RegisterOnce();
    eng::Log::SetStderr(false);
    if (script) {
        player = std::make_unique<eng::ScriptPlayer>(rt, input, *script);
        rt.AddSystem(player.get());
    }
    rt.AddSystem(&input);
    rt.SetService<eng::Input>(&input);
    physics.Attach(rt);
    rt.AddSystem(&audio);
    rt.SetService<eng::AudioSystem>(&audio);
    if (draw) {
        renderer = std::make_unique<eng::Renderer>(rt);
        eng::RendererOptions o;
        o.width = 640;
        o.height = 360;
        o.headless = true;
        if (!renderer->Open(o)) renderer.reset();
    }
    ui = std::make_unique<eng::UiSystem>(rt, &input);
    if (player) ui->Connect(*player);
    rt.RegisterScene("empty", [](eng::Runtime&, auto&, std::string&) { return true; });
    rt.CreateObject("Ground").AddComponent<eng::GroundCollider>();
    menu = &rt.CreateObject("Switcher").AddComponent<MenuSceneSym>();
}

TruckScene::~TruckScene() {
    rt.LoadSceneNow("empty");  // objects go while their systems still run
    ui.reset();
    renderer.reset();
    rt.RemoveSystem(&audio);
    if (player) rt.RemoveSystem(player.get());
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
    size_t colon = path.find(':');
    eng::GameObject* root = colon == std::string::npos ? truckObj_ : trailers_.at(0);
    std::string rest = colon == std::string::npos ? path : path.substr(colon + 1);
    eng::GameObject* o = root->Find(rest);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

eng::Light& TruckScene::Lamp(const std::string& path) const { return *Child(path).GetComponent<eng::Light>(); }

void TruckScene::Press(eng::Key k) {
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
