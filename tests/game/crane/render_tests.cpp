// What a player sees of the crane truck: a screenshot of the prefab with the boom
// raised and out and the panel powered shows the yellow boom above the truck and the
// control canvas on top. Written to crane_truck.png in the build folder.
#include <gtest/gtest.h>

#include "platform/render/render.h"
#include "tests/game/crane/prefab_scene.h"

namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb At(const std::vector<uint8_t>& rgba, int w, int h, eng::Vec2 p) {
    const int x = int(p.x), y = int(p.y);
    const uint8_t* px = &rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f};
}

class CraneRender : public ::testing::Test {
protected:
    void SetUp() override {
        crane_test::RegisterForPrefabs();
        eng::Log::SetStderr(false);
        rt.AddSystem(&input);
        rt.SetService<eng::Input>(&input);
        eng::RendererOptions o;
        o.width = 960, o.height = 540, o.headless = true;
        if (!renderer.Open(o)) GTEST_SKIP() << "no OpenGL ES 3 context can be made here";
        physics.Attach(rt);
        ui = std::make_unique<eng::UiSystem>(rt, &input);
        auto loaded = eng::LoadSceneText(crane_test::kScene, "crane_render_scene.json");
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        rt.AddRoots(std::move(loaded.roots));
        auto& cam = rt.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({16, 9, 14});
        cam.transform().LookAt({0, 5, 2});
        cam.AddComponent<eng::Camera>();
        auto& sun = rt.CreateObject("Sun");
        sun.transform().SetRotation(eng::LookRotation({-0.4f, -1, -0.3f}));
        sun.AddComponent<eng::Light>().type = eng::LightType::Directional;
        auto& ground = rt.CreateObject("GroundMesh");
        auto& m = ground.AddComponent<eng::MeshRenderer>();
        m.mesh = "plane", m.size = {80, 1, 80};
        m.SetSharedMaterial(0, eng::MakeMaterial({0.45f, 0.42f, 0.36f, 1}));
    }

    eng::Runtime rt;
    eng::Input input;
    eng::Renderer renderer{rt};
    eng::PhysicsWorld physics;
    std::unique_ptr<eng::UiSystem> ui;
};

TEST_F(CraneRender, BoomAndPanelShow) {
    auto* truck = rt.Find("CraneTruck");
    auto* crane = truck->GetComponent<ZelkCompactCrane>();
    rt.Simulate(0.5);
    crane->sistemgel();
    crane->hookC1->AddComponent<eng::Rigidbody>().isKinematic = true;
    for (eng::Key k : {crane->upArrow, crane->AB_UpEndDown, crane->backArrowKey, crane->aBKeyArrowFor})
        input.PressKey(k);
    rt.Simulate(4.0);
    for (eng::Key k : {crane->upArrow, crane->AB_UpEndDown, crane->backArrowKey, crane->aBKeyArrowFor})
        input.ReleaseKey(k);
    rt.Simulate(0.1);
    const std::string file = std::string(SANTIYE_BINARY_DIR) + "/crane_truck.png";
    ASSERT_TRUE(renderer.SaveScreenshot(file));
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.ReadPixels(rgba, w, h));
    // The boom head, projected: yellow (red and green high, blue low).
    auto* cam = rt.Find("Main Camera")->GetComponent<eng::Camera>();
    const eng::Vec3 head = crane->arrow4->TransformPoint({0, 0, 3.6f});
    const eng::Vec3 p = cam->WorldToScreenPoint(head);
    ASSERT_TRUE(p.x > 0 && p.y > 0 && p.x < w && p.y < h) << "boom head off screen at " << p.x << "," << p.y;
    const Rgb boom = At(rgba, w, h, {p.x, p.y});
    EXPECT_GT(boom.r, 0.4f);
    EXPECT_GT(boom.g, 0.25f);
    EXPECT_LT(boom.b, boom.g * 0.7f);
    // The power button, top right, is green while the crane is on.
    const eng::ScreenRect power = ui->ScreenRectOf(*rt.Find("CraneTruck/CraneCanvas/Power"));
    const Rgb button = At(rgba, w, h, power.center() + eng::Vec2(0, power.height * 0.35f));
    EXPECT_GT(button.g, 0.8f);
    EXPECT_LT(button.b, 0.5f);
}

}  // namespace
