#include <cstdio>
#include <ostream>

#include "tests/platform/render/render_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {

// The sun shines from behind the objects toward the camera, so their shadows fall in view.
const Vec3 kSunDir = Normalize(Vec3{0.35f, -0.8f, -0.45f});

class SceneShot : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        cam = &AddCamera({0, 4, -10}, {0, 0.5f, 0});
        AddSun(kSunDir);
        AddMesh("Ground", "plane", {0, 0, 0}, {40, 1, 40}, MakeMaterial({0.55f, 0.55f, 0.5f}));
        AddMesh("RedBox", "box", {-3, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, MakeMaterial({0.9f, 0.1f, 0.1f}));
        AddMesh("GreenCylinder", "cylinder", {0, 1, 0}, {1.4f, 2, 1.4f}, MakeMaterial({0.1f, 0.8f, 0.15f}));
        AddMesh("BlueSphere", "sphere", {3, 0.8f, 0}, {1.6f, 1.6f, 1.6f}, MakeMaterial({0.1f, 0.2f, 0.9f}));
    }
    Camera* cam = nullptr;
};

enum class Hue { Red, Green, Blue };

struct ObjectCase {
    const char* name;
    Vec3 where;
    Hue hue;
};

bool Dominant(const Mean& m, Hue hue) {
    float c[3] = {m.r, m.g, m.b};
    int i = int(hue);
    return c[i] > c[(i + 1) % 3] + 0.15f && c[i] > c[(i + 2) % 3] + 0.15f;
}

TEST_F(SceneShot, EachObjectShowsItsColourWhereTheCameraSeesIt) {
    Shoot();
    const ObjectCase cases[] = {
        {"red box", {-3, 0.75f, -0.75f}, Hue::Red},
        {"green cylinder", {0, 1.2f, -0.7f}, Hue::Green},
        {"blue sphere", {3, 0.9f, -0.8f}, Hue::Blue},
    };
    for (const auto& c : cases) {
        Mean m = At(*cam, c.where);
        EXPECT_TRUE(Dominant(m, c.hue)) << c.name << ": " << m.r << " " << m.g << " " << m.b;
    }
    // Above the horizon the sky is blue and bright; the ground below is grey.
    Mean sky = MeanAround(px, w, h, {float(w) / 2, float(h) - 10});
    EXPECT_GT(sky.b, sky.r + 0.1f);
    Mean ground = At(*cam, {0, 0, -5});
    EXPECT_LT(std::abs(ground.r - ground.b), 0.15f);
    EXPECT_GT(ground.Brightness(), 0.2f);
}

TEST_F(SceneShot, LitSidesDifferFromShadedSides) {
    Shoot();
    // The sun comes from above and behind: the box's top is lit more than its front.
    Mean top = At(*cam, {-3, 1.5f, 0});
    Mean front = At(*cam, {-3, 0.75f, -0.75f});
    EXPECT_GT(top.r, front.r + 0.03f);
}

TEST_F(SceneShot, ShadowsDarkenTheGroundOnHighQualityOnly) {
    // Ground in front of the box, where the sun casts its shadow.
    Vec3 shadowed{-2.8f, 0, -1.2f};
    renderer.settings().SetQualityLevel(2);
    Shoot();
    float high = At(*cam, shadowed, 2).Brightness();
    renderer.settings().SetQualityLevel(0);
    Shoot();
    float low = At(*cam, shadowed, 2).Brightness();
    EXPECT_LT(high, low - 0.05f) << "high " << high << " low " << low;
}

TEST_F(SceneShot, ObjectsOutsideTheViewDoNotShow) {
    cam->transform().LookAt({0, 0.5f, -30});
    Shoot();
    for (Vec3 p : {Vec3{-3, 0.75f, 0}, Vec3{0, 1, 0}, Vec3{3, 0.8f, 0}}) EXPECT_LT(cam->WorldToScreenPoint(p).z, 0);
    // Nothing red, green or blue in the frame.
    int strong = 0;
    for (size_t i = 0; i < px.size(); i += 4)
        if (px[i] > px[i + 1] + 80 && px[i] > px[i + 2] + 80) ++strong;
    EXPECT_EQ(strong, 0);
}

TEST_F(SceneShot, ScreenshotRequestWritesAPngOfTheFrame) {
    std::string path = std::string(SANTIYE_BINARY_DIR) + "/render_test_shot.png";
    std::remove(path.c_str());
    renderer.RequestScreenshot(path);
    Shoot();
    std::string err;
    auto t = LoadTexture(path, &err);
    ASSERT_TRUE(t) << err;
    EXPECT_EQ(t->width(), w);
    EXPECT_EQ(t->height(), h);
    Vec3 s = cam->WorldToScreenPoint({-3, 0.75f, -0.75f});
    Color c = t->GetPixel(int(s.x), h - 1 - int(s.y));
    EXPECT_GT(c.r, c.g + 0.15f);
}

TEST_F(SceneShot, SkyChoiceChangesTheBackground) {
    Shoot();
    Mean day = MeanAround(px, w, h, {float(w) / 2, float(h) - 10});
    renderer.settings().SetSky(1);
    Shoot();
    Mean evening = MeanAround(px, w, h, {float(w) / 2, float(h) - 10});
    EXPECT_GT(std::abs(day.b - evening.b) + std::abs(day.r - evening.r), 0.1f);
}

TEST_F(SceneShot, PostEffectsAndQualityLevelsAllDraw) {
    cam->bloom = true;
    cam->sunShafts = true;
    for (int q : {0, 1, 2}) {
        renderer.settings().SetQualityLevel(q);
        Shoot();
        EXPECT_TRUE(Dominant(At(*cam, {-3, 0.75f, -0.75f}), Hue::Red)) << "quality " << q;
    }
}

}  // namespace

namespace {

TEST_F(SceneShot, DrawOnlyForScreenshotsSkipsTheFramesNobodySees) {
    RendererOptions o;
    o.width = 320;
    o.height = 180;
    o.headless = true;
    o.drawOnlyForScreenshots = true;
    ASSERT_TRUE(renderer.Open(o));
    rt.Simulate(0.1);
    EXPECT_EQ(renderer.stats().framesDrawn, 0);
    std::string path = std::string(SANTIYE_BINARY_DIR) + "/render_test_only_shot.png";
    std::remove(path.c_str());
    renderer.RequestScreenshot(path);
    rt.Frame(0.02);
    rt.Frame(0.02);
    EXPECT_EQ(renderer.stats().framesDrawn, 1);
    std::string err;
    auto t = LoadTexture(path, &err);
    ASSERT_TRUE(t) << err;
    Vec3 s = cam->WorldToScreenPoint({-3, 0.75f, -0.75f});
    Color c = t->GetPixel(int(s.x), t->height() - 1 - int(s.y));
    EXPECT_GT(c.r, c.g + 0.15f);  // the red box is in the picture
}

}  // namespace

namespace {

// A white unlit box on black: bloom (and sun shafts) add a glow just beside it and nothing far from it.
struct EffectCase {
    const char* name;
    bool bloom, shafts;
};
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

class EffectShot : public RenderFixture, public ::testing::WithParamInterface<EffectCase> {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        cam = &AddCamera({0, 0, -10}, {0, 0, 0});
        cam->clearToSky = false;
        cam->backgroundColor = Colors::Black;
        // The sun ahead of the camera, low: in view, to the upper left of the box.
        AddSun(Normalize(Vec3{0.35f, -0.25f, -1.0f}), false);
        AddMesh("Lamp", "box", {0, 0, 0}, {2, 2, 2}, MakeMaterial(Colors::White, "Unlit"));
        renderer.settings().SetQualityLevel(2);
    }
    Camera* cam = nullptr;
};

TEST_P(EffectShot, GlowBesideTheBrightBoxAndNothingFarFromIt) {
    Shoot();
    std::vector<uint8_t> plain = px;
    cam->bloom = GetParam().bloom;
    cam->sunShafts = GetParam().shafts;
    Shoot();
    // The box's right edge on the screen (away from the sun, where its rays fall), points beside it
    // and inside it, and the lower left corner: far from the box, and no bright part lies between
    // it and the sun.
    Vec2 edge = Vec2(cam->WorldToScreenPoint({1.0f, 0, -1.0f}));
    auto at = [&](const std::vector<uint8_t>& img, Vec2 p) { return MeanAround(img, w, h, p, 1).Brightness(); };
    Vec2 beside = edge + Vec2(4, 0), inside = edge + Vec2(-20, 0), far(12.0f, 12.0f);
    EXPECT_GT(at(plain, inside), 0.9f) << "the box is drawn white";
    EXPECT_LT(at(plain, beside), 0.02f);
    EXPECT_GT(at(px, beside), at(plain, beside) + 0.03f) << "glow beside the box";
    EXPECT_GT(at(px, inside), 0.9f);
    EXPECT_NEAR(at(px, far), at(plain, far), 0.01f) << "nothing added far from the box";
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectShot,
                         ::testing::Values(EffectCase{"Bloom", true, false}, EffectCase{"SunShafts", false, true},
                                           EffectCase{"Both", true, true}),
                         [](const ::testing::TestParamInfo<EffectCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// A long low wall from near the eye to far past the shadow box, the sun low from its side: its
// shadow is a strip beside it. Past the box's edge nothing is shadowed, the strip included: a
// look-up beyond the shadow map must not read the wall's shadow from the map's edge.
TEST_F(RenderFixture, NoShadowPastTheShadowBox) {
    renderer.settings().SetQualityLevel(2);
    Camera& cam = AddCamera({0, 12, -20}, {0, 0, 20});
    AddSun(Normalize(Vec3{1, -0.45f, 0}));
    // One flat box, not a tiled plane: every pixel of it looks the shadow up.
    AddMesh("Ground", "box", {0, -0.05f, 60}, {60, 0.1f, 200}, MakeMaterial({0.6f, 0.6f, 0.6f}));
    AddMesh("Wall", "box", {2, 0.5f, 60}, {0.4f, 1, 200}, MakeMaterial({0.6f, 0.6f, 0.6f}));
    Shoot();
    auto shade = [&](float z) {
        // Beside the wall on its shadowed side against the same spot mirrored on its lit side.
        return At(cam, {3.4f, 0, z}, 2).Brightness() / std::max(At(cam, {0.6f, 0, z}, 2).Brightness(), 0.01f);
    };
    EXPECT_LT(shade(5), 0.85f) << "the strip is in shadow near the eye";
    for (float z : {70.0f, 100.0f}) EXPECT_GT(shade(z), 0.95f) << z << " m, past the shadow box";
}

}  // namespace
