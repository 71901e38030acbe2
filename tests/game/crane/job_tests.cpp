// The hook's job played by assets/scripts/hook-job.txt on the crane with the hook block,
// marker, controls, camera and crate prefabs: release, lower onto the crate, attach, lift,
// slew, lower into a goal zone, release; the zone counts the delivery.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "game/crane/hook_view.h"
#include "game/flow/cargo_zones.h"
#include "platform/input/input_script.h"
#include "platform/scene_io/scene_file.h"
#include "platform/store/store.h"
#include "tests/game/crane/crane_rig.h"
#include "tests/game/crane/hook_rig.h"

using namespace crane;

namespace {

using eng::Vec3;
namespace fs = std::filesystem;

// mkdtemp fills in the X's in pattern's own buffer and creates the directory, so pattern names a
// fresh one when it is returned. Counts saved by an earlier run then can't add to the delivery
// count checked here.
std::string TempStore() {
    std::string pattern = (fs::temp_directory_path() / "hook-job-XXXXXX").string();
    return std::string(mkdtemp(pattern.data()) ? pattern : ".") + "/progress.db";
}

// Throws on a failed load so that callers can use the reference at once; googletest's ASSERT
// macros can't be used in a function that returns a value. The position is in the parent's space,
// which is why BuildHook converts its world point first.
eng::GameObject& Place(eng::Runtime& rt, const char* prefab, eng::GameObject* parent, Vec3 at) {
    std::string error;
    eng::GameObject* o = eng::InstantiatePrefab(rt, prefab, parent, at, eng::QuatIdentity(), error);
    if (!o) throw std::runtime_error(error);
    return *o;
}

class HookJob : public ::testing::Test {
protected:
    // storePath is declared before store, so it is already built when the store takes it. Keep
    // that order.
    HookJob() : storePath(TempStore()), store(storePath) {}

    void SetUp() override {
        // Registration comes before the first Place call because prefabs name their component
        // types as text. The load and zone come last, since they read hookObj, hook and switcher,
        // which BuildHook sets.
        hook_test::RegisterForPrefabs();
        rig.rt.SetService<eng::ProgressStore>(&store);
        rig.rt.CreateObject("Ground").AddComponent<eng::GroundCollider>();
        BuildHook();
        BuildLoadAndZone();
    }
    void TearDown() override { fs::remove_all(fs::path(storePath).parent_path()); }

    // The hook block hangs 2.89 below a kinematic boom head on the fourth section; the
    // upper works take the crane truck's name for them, which the controls' paths use.
    void BuildHook() {
        eng::GameObject& upper = rig.crane->rotCrane->gameObject();
        upper.name = "Turntable";
        eng::GameObject& head = rig.crane->arrow4->gameObject().CreateChild("Head");
        head.transform().SetLocalPosition({0, 2.5f, 8});
        head.AddComponent<eng::Rigidbody>().isKinematic = true;
        eng::GameObject& rest = upper.CreateChild("HookRest");
        rest.transform().SetPosition(head.transform().position() + hook_test::kRopePointBelowHead);
        rig.rt.Destroy(*rig.hook);  // the crane rig's plain hook object
        hookObj = &Place(rig.rt, "prefabs/hook-block.json", &upper, upper.transform().InverseTransformPoint(
                                                                         rest.transform().position()));
        rig.crane->hookC1 = hookObj;
        hook = hookObj->GetComponent<ZelkCompactHook>();
        ASSERT_NE(hook, nullptr);
        marker = &Place(rig.rt, "prefabs/hook-marker.json", nullptr, Vec3(0));
        auto& switcherObj = rig.rt.CreateObject("Switcher");
        switcher = &switcherObj.AddComponent<MenuSceneSym>();
        // Disabled, the switcher only serves as an object for the hook and crate to refer to, so
        // blockRay_Bool has to be set by hand below.
        switcher->SetEnabled(false);
        switcher->canvasCompact = rig.rt.Find("CraneCanvas")->GetComponent<eng::Canvas>();
        camera = Place(rig.rt, "prefabs/hook-camera.json", nullptr, Vec3(0)).GetComponent<HookCamera>();
        eng::GameObject& controls = Place(rig.rt, "prefabs/hook-controls.json", rig.rt.Find("CraneCanvas"), Vec3(0));
        lamp = controls.Find("ConnectLamp")->GetComponent<eng::Image>();
        hook->rigArrow = head.GetComponent<eng::Rigidbody>();
        hook->startPointHook = &rest.transform();
        hook->rotCable2 = rig.crane->rotCable2;
        hook->decalPoint = &marker->transform();
        hook->connectedIm = lamp;
        hook->g1 = switcher;
        hook->butonbahla = controls.Find("Bagla");
        hook->blockRay_Bool = true;  // as the switcher sets it when it starts the crane
    }

    // The crate stands on the ground under the hook; the zone waits a quarter turn away.
    void BuildLoadAndZone() {
        const Vec3 below = hookObj->transform().position();
        // Reusing the hook's x and z lets it reach the crate by lowering alone, without slewing.
        crate = Place(rig.rt, "prefabs/cargo-crate.json", nullptr, {below.x, 0.9f, below.z}).GetComponent<Cargo>();
        ASSERT_NE(crate, nullptr);
        crate->scriptM2 = hook;
        crate->scriptM3 = switcher;
        eng::GameObject& controls = *rig.rt.Find("CraneCanvas/HookControls");
        // The buttons call the crate's methods by name, and the crate exists only from here on, so
        // the controls can't be wired in BuildHook.
        controls.Find("Bagla")->GetComponent<eng::Button>()->onPress = {{&crate->gameObject(), "Cargo", "bagla"}};
        controls.Find("Cikar")->GetComponent<eng::Button>()->onPress = {{&crate->gameObject(), "Cargo", "cikar"}};
        const Vec3 head = hook->rigArrow->transform().position();
        auto& zoneObj = rig.rt.CreateObject("GoalZone");
        // A quarter turn from +z takes the boom head to the -x axis at the same distance from the
        // origin: a head at x 0, z 12 gives a zone centre at x -12. The box is 3 high around y
        // 1.5, so it spans 0 to 3, and it reaches 2 to each side.
        zoneObj.transform().SetPosition({-std::hypot(head.x, head.z), 1.5f, 0});
        auto& box = zoneObj.AddComponent<eng::BoxCollider>();
        box.isTrigger = true;
        box.size = {4, 3, 4};
        finish = &rig.rt.CreateObject("Finish");
        // Starts inactive, so finding it active at the end shows that the delivery switched it on.
        finish->SetActive(false);
        zone = &zoneObj.AddComponent<flow::kargo>();
        zone->kargosayisi = 1;
        zone->finish = finish;
    }

    std::string storePath;
    eng::ProgressStore store;
    crane_test::CraneRig rig;  // after the store: its objects go first
    eng::UiSystem ui{rig.rt, &rig.input};
    eng::GameObject* hookObj = nullptr;
    ZelkCompactHook* hook = nullptr;
    eng::GameObject* marker = nullptr;
    MenuSceneSym* switcher = nullptr;
    eng::Image* lamp = nullptr;
    HookCamera* camera = nullptr;
    Cargo* crate = nullptr;
    flow::kargo* zone = nullptr;
    eng::GameObject* finish = nullptr;
};

}  // namespace

TEST_F(HookJob, ScriptedLiftIntoAGoalZone) {
    std::string error;
    auto script = eng::LoadInputScript(std::string(SANTIYE_SOURCE_DIR) + "/assets/scripts/hook-job.txt", error);
    ASSERT_TRUE(script) << error;
    eng::ScriptPlayer player(rig.rt, rig.input, *script);
    rig.rt.AddSystem(&player);
    ui.Connect(player);
    eng::Text& height = *rig.rt.Find("CraneCanvas/HookControls/HookHeight")->GetComponent<eng::Text>();
    // Takes absolute times and simulates only the remainder, so a checkpoint can be added without
    // shifting later ones. Times must not decrease.
    auto runTo = [&](double t) { rig.rt.Simulate(t - rig.rt.time().time); };
    const Vec3 start = crate->transform().position();

    runTo(0.8);
    ASSERT_TRUE(rig.crane->onCraneCom_Bool);
    ASSERT_FALSE(hook->onHook_Bool) << "hook released";
    EXPECT_EQ(height.text, "1.3 m");  // from the hook's bottom down to the top of the crate below
    runTo(3.4);
    EXPECT_EQ(hook->nameSupportPaltform, "Crate") << "hook lowered over the crate";
    EXPECT_TRUE(lamp->enabled());
    EXPECT_TRUE(rig.rt.Find("CraneCanvas/HookControls/Bagla")->activeSelf());
    runTo(3.8);
    // connectedS_Bool reads opposite to its name: false while the crate hangs on the hook, true
    // once it is free.
    ASSERT_FALSE(crate->connectedS_Bool) << "crate attached";
    runTo(6.6);
    EXPECT_GT(crate->transform().position().y - start.y, 2.0f) << "crate lifted";
    EXPECT_EQ(zone->count(), 0);
    runTo(8.0);
    ASSERT_TRUE(camera->IsOn());
    const eng::Transform& cam = camera->transform();
    const Vec3 aim = hook->pointLineHook->position() - eng::Dir::Up * camera->lookBelow;  // past the hook, at its load
    // Above 0.999, the angle between the two unit vectors is under about 2.6 degrees.
    EXPECT_GT(eng::Dot(cam.forward(), eng::Normalize(aim - cam.position())), 0.999f);
    runTo(11.5);
    const Vec3 swung = crate->transform().position();
    EXPECT_LT(swung.x, -3.0f) << "slewed a quarter turn";
    runTo(14.9);
    // The crate is still attached here, so the count comes from entering the zone. The check at 18
    // s then shows that letting go doesn't count it again.
    EXPECT_FALSE(crate->connectedS_Bool);
    EXPECT_LT(crate->transform().position().y, 0.95f) << "lowered onto the ground";
    EXPECT_EQ(zone->count(), 1) << "counted on entering the zone";
    runTo(18.0);
    EXPECT_TRUE(crate->connectedS_Bool) << "released";
    EXPECT_EQ(crate->gameObject().layer(), 12);
    EXPECT_LT(crate->transform().position().y, 1.0f) << "set down on the ground";
    // 1.5 minus 0.6 is 0.9, the height at which the crate was first placed, so the 2 m limit
    // mostly measures the horizontal miss.
    EXPECT_LT(eng::Distance(crate->transform().position(), zone->transform().position() - Vec3(0, 0.6f, 0)), 2.0f);
    EXPECT_EQ(zone->count(), 1);
    EXPECT_EQ(store.GetInt("sayi"), 1);
    EXPECT_TRUE(finish->activeSelf());
}
