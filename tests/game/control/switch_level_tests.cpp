// One small level with the crane truck and truck prefabs, the switcher, its
// selection buttons and the orbit camera, played headless by an input script that
// takes the truck, then the crane, then the truck again.

#include <memory>

#include "game/control/camera_zelk.h"
#include "game/control/menu_scene_sym.h"
#include "game/crane/zelk_compact_car.h"
#include "game/crane/zelk_compact_crane.h"
#include "game/crane/zelk_compact_hook.h"
#include "game/crane/zelk_compact_support.h"
#include "game/truck/zelk_trailer.h"
#include "game/truck/zelk_truck_controller.h"
#include "game/control/register.h"
#include "game/crane/register.h"
#include "game/truck/register.h"
#include "platform/audio/register.h"
#include "platform/input/input_script.h"
#include "platform/physics/register.h"
#include "platform/render/register.h"
#include "platform/scene_io/scene_file.h"
#include "platform/ui/register.h"
#include "platform/ui/ui.h"
#include "tests/game/control/control_fixture.h"

using namespace control;
using namespace crane;
using namespace truck;

using namespace eng;
using namespace controltest;

namespace {

const std::string kData = std::string(SANTIYE_SOURCE_DIR) + "/tests/game/control/data/";

class SwitchLevel : public ::testing::Test {
protected:
    void SetUp() override {
        static bool registered = [] {
            auto& r = ComponentRegistry::Global();
            RegisterPhysicsComponents(r);
            RegisterRenderComponents(r);
            RegisterUiComponents(r);
            RegisterAudioComponents(r);
            RegisterCraneComponents(r);
            RegisterTruckComponents(r);
            RegisterControlComponents(r);
            return true;
        }();
        (void)registered;
        AssetLibrary::Global().SetRoot(std::string(SANTIYE_SOURCE_DIR) + "/assets");
        Log::SetStderr(false);
        Log::BeginCapture();

        std::string error;
        auto script = LoadInputScript(kData + "truck_crane_truck.txt", error);
        ASSERT_TRUE(script) << error;
        player = std::make_unique<ScriptPlayer>(rt, input, std::move(*script));
        rt.AddSystem(player.get());
        rt.AddSystem(&input);
        rt.SetService<Input>(&input);
        rt.AddSystem(&audio);
        rt.SetService<AudioSystem>(&audio);
        physics.Attach(rt);
        ui = std::make_unique<UiSystem>(rt, &input);
        ui->Connect(*player);

        auto loaded = LoadSceneFile(kData + "switch_level.json");
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        rt.AddRoots(std::move(loaded.roots));
        sw = rt.Find("Switcher")->GetComponent<MenuSceneSym>();
        cam = rt.Find("Camera")->GetComponent<CameraZelk>();
        craneTruck = rt.Find("CraneTruck");
        truck = rt.Find("Truck");
        ASSERT_TRUE(sw && cam && craneTruck && truck);
    }
    void TearDown() override { Log::EndCapture(); }

    void RunUntil(double t) {
        while (rt.time().time + 1e-9 < t) rt.Frame(kDt);
    }
    bool CraneMode() const { return sw->canvasCompact->enabled() && !sw->canvasTruck->enabled(); }
    bool TruckMode() const { return sw->canvasTruck->enabled() && !sw->canvasCompact->enabled(); }
    const Transform* CameraTarget() const { return cam->target(); }

    AudioSystem audio;
    Input input;
    PhysicsWorld physics;
    Runtime rt;
    std::unique_ptr<ScriptPlayer> player;
    std::unique_ptr<UiSystem> ui;
    MenuSceneSym* sw = nullptr;
    CameraZelk* cam = nullptr;
    GameObject* craneTruck = nullptr;
    GameObject* truck = nullptr;
};

}  // namespace

TEST_F(SwitchLevel, ScriptSwitchesTruckCraneTruck) {
    rt.Frame(kDt);
    // The level starts with no machine: both canvases and machines off, the truck frozen.
    EXPECT_FALSE(sw->canvasCompact->enabled() || sw->canvasTruck->enabled());
    EXPECT_FALSE(craneTruck->GetComponent<ZelkCompactCrane>()->enabled());
    EXPECT_EQ(truck->GetComponent<Rigidbody>()->constraints, int(RigidbodyConstraints::FreezeAll));
    EXPECT_EQ(CameraTarget(), &rt.Find("StartView")->transform());

    RunUntil(3.5);
    EXPECT_TRUE(Log::CapturedContains("took the truck"));
    EXPECT_TRUE(TruckMode());
    EXPECT_TRUE(truck->GetComponent<ZelkTruckController>()->enabled());
    EXPECT_EQ(truck->GetComponent<Rigidbody>()->constraints, int(RigidbodyConstraints::None));
    EXPECT_EQ(CameraTarget(), &truck->transform());
    EXPECT_TRUE(truck->GetComponent<AudioSource>()->isPlaying());  // the engine loop

    RunUntil(5.0);  // 0.9 s into the switch: the truck still has its controls
    EXPECT_TRUE(TruckMode());
    EXPECT_FALSE(truck->GetComponent<AudioSource>()->isPlaying());
    Vec3 parked = truck->transform().position();

    RunUntil(7.5);
    EXPECT_TRUE(CraneMode());
    EXPECT_TRUE(craneTruck->GetComponent<ZelkCompactCar>()->enabled());
    EXPECT_TRUE(rt.Find("CraneTruck/Hook")->GetComponent<ZelkCompactHook>()->blockRay_Bool);
    EXPECT_EQ(truck->GetComponent<Rigidbody>()->constraints, int(RigidbodyConstraints::FreezeAll));
    EXPECT_LT(Distance(truck->transform().position(), parked), 1e-3f);
    EXPECT_EQ(CameraTarget(), &craneTruck->transform());

    RunUntil(9.0);  // switching back: the camera stays on the crane until its canvas goes
    EXPECT_EQ(CameraTarget(), &craneTruck->transform());
    RunUntil(12.0);
    EXPECT_TRUE(Log::CapturedContains("took the truck again"));
    EXPECT_TRUE(TruckMode());
    EXPECT_FALSE(craneTruck->GetComponent<ZelkCompactCar>()->enabled());
    EXPECT_FALSE(rt.Find("CraneTruck/Hook")->GetComponent<ZelkCompactHook>()->blockRay_Bool);
    EXPECT_EQ(CameraTarget(), &truck->transform());
    EXPECT_TRUE(player->Finished());
}
