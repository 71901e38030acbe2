/*
 * Exercises materials and textures in three ways: property access and per-renderer instances
 * without drawing, colours measured in drawn frames, and loading from files that the tests write
 * themselves. The drawing tests place objects, call Shoot and compare mean colours at world
 * points, often before and after one change, so that the other light in the scene cancels out. The
 * loading tests point the global asset library at a directory of their own and put the old root
 * back. The last group follows a texture's pixels as they leave memory after drawing and return
 * from the file.
 */
#include <filesystem>
#include <fstream>

#include "platform/core/assets.h"
#include "platform/render/register.h"
#include "platform/scene_io/scene_file.h"
#include "tests/platform/render/render_fixture.h"
#include "tests/support/quiet_log.h"

using namespace eng;
using namespace eng::test;

namespace {

// --- Material properties and the renderer's own instances (no drawing) ---

struct ColorProp {
    const char* name;
    Color Material::*field;  // nullptr: kept in the named list
};

TEST(Material, WellKnownColourNamesMapOntoTheirFields) {
    const ColorProp cases[] = {{"_Color", &Material::color}, {"_EmissionColor", &Material::emissionColor}, {"_Tint", nullptr}};
    for (const auto& c : cases) {
        // A new material for each case, so that a value set under an earlier name cannot satisfy a
        // later check.
        Material m;
        Color v{0.2f, 0.4f, 0.6f, 0.8f};
        m.SetColor(c.name, v);
        EXPECT_EQ(m.GetColor(c.name), v) << c.name;
        if (c.field) {
            // Member access binds tighter than the pointer-to-member operator, so this reads
            // c.field first and then that field of m.
            EXPECT_EQ(m.*c.field, v) << c.name;
        }
        EXPECT_TRUE(m.HasProperty(c.name));
    }
}

TEST(Material, FloatsTexturesAndKeywordsByName) {
    Material m;
    // A float that was not set reads as 0, so the value alone cannot tell it from one set to 0;
    // HasProperty can.
    EXPECT_EQ(m.GetFloat("_HScrollSpeed"), 0.0f);
    EXPECT_FALSE(m.HasProperty("_HScrollSpeed"));
    m.SetFloat("_HScrollSpeed", 0.5f);
    m.SetFloat("_HScrollSpeed", 0.25f);
    EXPECT_EQ(m.GetFloat("_HScrollSpeed"), 0.25f);
    // Setting the same name twice must overwrite the entry, not add a second one.
    EXPECT_EQ(m.floats.size(), 1u);
    auto t = Texture::Solid(Colors::Red);
    for (const char* name : {"_MainTex", "_EmissionMap", "_AlphaTexture"}) {
        m.SetTexture(name, t);
        EXPECT_EQ(m.GetTexture(name), t) << name;
    }
    EXPECT_EQ(m.mainTexture.shared(), t);
    EXPECT_EQ(m.GetTexture("_Nothing"), nullptr);
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    m.EnableKeyword("_EMISSION");
    // Enabled twice on purpose: a single disable must still leave the keyword list empty.
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(m.keywords.empty());
}

TEST(MeshRendererMaterials, OwnInstancesLeaveTheSharedAssetAlone) {
    Runtime rt;
    auto shared = MakeMaterial(Colors::White);
    auto& a = rt.CreateObject("A").AddComponent<MeshRenderer>();
    auto& b = rt.CreateObject("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(0, shared);
    b.SetSharedMaterial(0, shared);
    // Asking for material() gives this renderer its own copy of slot 0. From here on it draws the
    // copy, while the other renderer still draws the shared asset, which the pointer comparison
    // below confirms.
    a.material()->color = Colors::Green;
    EXPECT_EQ(shared->color, Colors::White);
    EXPECT_EQ(b.DrawnMaterial(0), shared.get());
    EXPECT_EQ(a.DrawnMaterial(0)->color, Colors::Green);
    // If each call made a new copy, the colour set through the earlier call would be lost.
    EXPECT_EQ(a.material(), a.material());  // made once
    b.sharedMaterial()->color = Colors::Red;  // the asset itself: everyone without an instance
    // The red reaches the renderer without an instance. The first one copied the material before
    // this change, so it stays green.
    EXPECT_EQ(b.DrawnMaterial(0)->color, Colors::Red);
    EXPECT_EQ(a.DrawnMaterial(0)->color, Colors::Green);
}

TEST(MeshRendererMaterials, SecondSlotHasItsOwnInstanceToo) {
    Runtime rt;
    auto housing = MakeMaterial(Colors::Black), glass = MakeMaterial(Colors::White);
    auto& r1 = rt.CreateObject("Head1").AddComponent<MeshRenderer>();
    auto& r2 = rt.CreateObject("Head2").AddComponent<MeshRenderer>();
    for (MeshRenderer* r : {&r1, &r2}) {
        r->SetSharedMaterial(0, housing);
        r->SetSharedMaterial(1, glass);
    }
    // The next line indexes slot 1, so a wrong count has to end the test here.
    ASSERT_EQ(r1.materials().size(), 2u);
    // materials() hands out this renderer's instances for its slots, so the keyword must reach
    // neither the second head nor the glass asset that both were given.
    r1.materials()[1]->EnableKeyword("_EMISSION");
    EXPECT_TRUE(r1.DrawnMaterial(1)->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(r2.DrawnMaterial(1)->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(glass->IsKeywordEnabled("_EMISSION"));
    // Two slots exist, 0 and 1; asking for an instance past them gives null and not a new slot.
    EXPECT_EQ(r1.MaterialInstance(2), nullptr);
}

// --- What a player sees ---

class MaterialShot : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip inside the base SetUp ends only that function, so this one has to stop by itself
        // before it builds a scene.
        if (IsSkipped()) return;
        cam = &AddCamera({0, 1, -6}, {0, 1, 0});
        AddSun(Normalize(Vec3{0.3f, -1.0f, 0.4f}), false);
    }
    Camera* cam = nullptr;
};

TEST_F(MaterialShot, EmissionKeywordMakesTheLampGlow) {
    // The glass has little red of its own (0.15), so a rise of more than 0.4 in the red channel
    // has to come from the emission.
    auto glass = MakeMaterial({0.15f, 0.05f, 0.05f});
    glass->emissionColor = Color(1.0f, 0.2f, 0.1f);
    auto& lamp = AddMesh("Lamp", "sphere", {0, 1, 0}, Vec3(1.2f), MakeMaterial({0.1f, 0.1f, 0.1f}));
    lamp.SetSharedMaterial(1, glass);
    // On the side of the sphere that faces the camera, which stands at z -6.
    Vec3 face{0, 1, -0.55f};
    Shoot();
    float dark = At(*cam, face).r;
    lamp.materials()[1]->EnableKeyword("_EMISSION");
    Shoot();
    float lit = At(*cam, face).r;
    EXPECT_GT(lit, dark + 0.4f);
    // The same instance is switched back, and the picture must return to the first reading: the
    // keyword is looked at for each frame, not fixed at the first draw.
    lamp.materials()[1]->DisableKeyword("_EMISSION");
    Shoot();
    EXPECT_NEAR(At(*cam, face).r, dark, 0.02f);
}

TEST_F(MaterialShot, EmissionMapShapesTheGlow) {
    // Black and unlit, so the emission is all that can be seen. White emission times the green map
    // gives (0, 1, 0), hence high green and almost no red.
    auto glass = MakeMaterial(Colors::Black, "Unlit");
    glass->emissionColor = Colors::White;
    glass->EnableKeyword("_EMISSION");
    glass->SetTexture("_EmissionMap", Texture::Solid(Colors::Green));
    AddMesh("Lamp", "quad", {0, 1, 0}, {2, 2, 1}, glass);
    Shoot();
    Mean m = At(*cam, {0, 1, 0});
    EXPECT_GT(m.g, 0.9f);
    EXPECT_LT(m.r, 0.1f);
}

TEST_F(MaterialShot, OwnInstanceColourShowsOnlyOnItsObject) {
    auto shared = MakeMaterial(Colors::White);
    auto& left = AddMesh("Left", "box", {-1.2f, 1, 0}, Vec3(1), shared);
    AddMesh("Right", "box", {1.2f, 1, 0}, Vec3(1), shared);
    left.material()->color = Color(0, 1, 0, 1);
    Shoot();
    // Both points lie on the box faces towards the camera. The checks use green minus red, so they
    // depend on the tint and not on how brightly a box is lit.
    Mean l = At(*cam, {-1.2f, 1, -0.5f}), r = At(*cam, {1.2f, 1, -0.5f});
    EXPECT_GT(l.g - l.r, 0.4f);
    EXPECT_LT(r.g - r.r, 0.15f);  // white under a bluish sky, not green
}

TEST_F(MaterialShot, MainTextureOffsetMovesThePicture) {
    // Left half red, right half blue.
    std::vector<uint8_t> pxs(8 * 4 * 4);
    // Texels 0 to 3 of each row become red and 4 to 7 blue; the green byte keeps the zero that the
    // vector starts with.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &pxs[size_t(y * 8 + x) * 4];
            p[0] = x < 4 ? 255 : 0;
            p[2] = x < 4 ? 0 : 255;
            p[3] = 255;
        }
    auto tex = std::make_shared<Texture>(8, 4, pxs);
    // Without point filtering, texels next to the seam would blend into purple.
    tex->pointFilter = true;
    auto m = MakeMaterial(Colors::White, "Unlit");
    m->mainTexture = AssetRef<Texture>(tex);
    auto& quad = AddMesh("Sign", "quad", {0, 1, 0}, {3, 1.5f, 1}, m);
    // On a quad 3 wide around x 0 this is 0.8 from the left edge, about 0.27 across, in the red
    // half. The offset of 0.5 moves the lookup to about 0.77, in the blue half.
    Vec3 leftPart{-0.7f, 1, 0};
    Shoot();
    EXPECT_GT(At(*cam, leftPart).r, 0.8f);
    quad.material()->mainTextureOffset = {0.5f, 0};
    Shoot();
    EXPECT_GT(At(*cam, leftPart).b, 0.8f);
}

TEST_F(MaterialShot, PointLightLightsOnlyWhileEnabled) {
    AddMesh("Wall", "quad", {0, 1, 1}, {6, 4, 1}, MakeMaterial({0.8f, 0.8f, 0.8f}));
    auto& lampObj = rt.CreateObject("Lamp");
    // The wall stands at z 1, so the lamp is 0.7 in front of it, well inside its range of 4.
    lampObj.transform().SetPosition({0, 1, 0.3f});
    auto& lamp = lampObj.AddComponent<Light>();
    lamp.type = LightType::Point;
    lamp.color = Color(1, 0.6f, 0.1f);
    lamp.intensity = 2;
    lamp.range = 4;
    Vec3 spot{0, 1, 1};
    Shoot();
    float on = At(*cam, spot).r;
    lamp.SetEnabled(false);
    Shoot();
    // The sun and the ambient light still reach the wall, so the test compares the two readings
    // and does not expect black.
    float off = At(*cam, spot).r;
    EXPECT_GT(on, off + 0.2f);
}

TEST_F(MaterialShot, LineRendererDrawsBetweenItsWorldPoints) {
    auto& lr = rt.CreateObject("Rope").AddComponent<LineRenderer>();
    lr.material = AssetRef<Material>(MakeMaterial(Color(1, 0, 1, 1)));
    lr.SetWidth(0.15f, 0.15f);
    lr.SetPosition(0, {-2, 1, 0});
    lr.SetPosition(1, {2, 1, 0});
    EXPECT_EQ(lr.positionCount(), 2);
    Shoot();
    // The line is only 0.15 wide, so the sample is kept small to leave out the background.
    Mean mid = At(*cam, {0.5f, 1, 0}, 1);
    EXPECT_GT(mid.r, 0.8f);
    EXPECT_GT(mid.b, 0.8f);
    EXPECT_LT(mid.g, 0.2f);
    // Half a unit above the line, far beyond its half width of 0.075, so the magenta must be gone.
    Mean beside = At(*cam, {0.5f, 1.5f, 0}, 1);
    EXPECT_LT(beside.r, 0.8f);
}

}  // namespace

namespace {

// --- Asset kinds through the asset library ---

class TextureAssets : public ::testing::Test {
protected:
    // The old root has to be read before it is replaced. The cache is cleared after the switch
    // because tests here reuse names such as lamp.png, and an entry from before must not answer
    // for a file just written. Scene files name components by type, so those types are registered
    // here too.
    void SetUp() override {
        dir = std::string(SANTIYE_BINARY_DIR) + "/render_assets";
        std::filesystem::create_directories(dir + "/textures");
        oldRoot = AssetLibrary::Global().Root();
        AssetLibrary::Global().SetRoot(dir);
        AssetLibrary::Global().ClearCache();
        RegisterRenderComponents(ComponentRegistry::Global());
    }
    // The library is global, so the root goes back and the cache is emptied; otherwise later tests
    // would look in this directory or get its textures.
    void TearDown() override {
        AssetLibrary::Global().SetRoot(oldRoot);
        AssetLibrary::Global().ClearCache();
    }
    std::string dir, oldRoot;
};

TEST_F(TextureAssets, PngUnderTheRootLoadsByNameWithItsPixels) {
    // Four RGBA pixels, row by row: red and green, then blue and white with alpha 128. Pixel (1,
    // 0) is therefore green, and (1, 1) has an alpha of 128 / 255, about 0.5.
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    ASSERT_TRUE(WritePng(dir + "/textures/lamp.png", 2, 2, px));
    std::string err;
    auto asset = AssetLibrary::Global().Load("Texture", "textures/lamp.png", err);
    ASSERT_TRUE(asset) << err;
    auto t = std::static_pointer_cast<Texture>(asset);
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->GetPixel(1, 0), Color(0, 1, 0, 1));
    EXPECT_NEAR(t->GetPixel(1, 1).a, 128 / 255.0f, 1e-4f);
}

TEST_F(TextureAssets, MissingOrBrokenFilesAreRefusedWithAReason) {
    std::string err;
    EXPECT_EQ(AssetLibrary::Global().Load("Texture", "textures/none.png", err), nullptr);
    EXPECT_NE(err.find("none.png"), std::string::npos);
    { std::ofstream(dir + "/textures/broken.png") << "not a picture"; }
    // Cleared, since the message from the missing file would otherwise satisfy the last check.
    err.clear();
    EXPECT_EQ(LoadTexture("textures/broken.png", &err), nullptr);
    EXPECT_FALSE(err.empty());
}

// A run that draws nothing decodes a picture only when its pixels are asked for: the same pixels,
// the same refusals of files that are no pictures, and a picture damaged past its header drawn
// transparent with one log line.
TEST_F(TextureAssets, DecodedOnUseGivesTheSamePixelsAndRefusals) {
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    ASSERT_TRUE(WritePng(dir + "/textures/lamp.png", 2, 2, px));
    { std::ofstream(dir + "/textures/broken.png") << "not a picture"; }
    // Holds the whole file, so that a cut copy can be made from it. A PNG starts with an 8 byte
    // signature and a 25 byte IHDR chunk, 33 bytes in all; the first 40 thus give the size but no
    // complete picture data.
    std::string good;
    { std::ifstream in(dir + "/textures/lamp.png", std::ios::binary); good.assign(std::istreambuf_iterator<char>(in), {}); }
    { std::ofstream(dir + "/textures/cut.png", std::ios::binary) << good.substr(0, 40); }  // the header, no pixels

    // The switch is global, so it is on only around the three loads and goes off before an ASSERT
    // can leave the test. The pixels are asked for after that, so a texture must remember that it
    // still has to decode.
    DecodeTexturesOnUse(true);
    std::string err;
    auto t = LoadTexture("textures/lamp.png", &err);
    auto refused = LoadTexture("textures/broken.png", &err);
    // Capture starts before the cut file is loaded, to catch its message whether it comes at the
    // load or at the first use of the pixels.
    test_support::QuietLog quiet;
    auto cut = LoadTexture("textures/cut.png", &err);
    DecodeTexturesOnUse(false);
    ASSERT_TRUE(t) << err;
    EXPECT_EQ(refused, nullptr) << "no picture header: refused at once";
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->pixels(), px);
    EXPECT_EQ(t->GetPixel(1, 0), Color(0, 1, 0, 1));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->GetPixel(0, 0), Colors::Clear);
    // The size still comes from the header: 2 x 2 pixels of 4 bytes, 16 in all, though none could
    // be decoded.
    EXPECT_EQ(cut->pixels().size(), 16u);
    EXPECT_TRUE(Log::CapturedContains("cut.png"));
}

// A few bytes of PNG header may claim a picture of 5000 x 5000 pixels (100 MB): refused before decoding.
TEST_F(TextureAssets, PictureLargerThanTheCapIsRefusedBeforeDecoding) {
    // The length is given because the literal holds zero bytes, at the first of which a plain C
    // string would end. It counts 8 signature bytes, 4 of chunk length, 4 of chunk name and 13 of
    // header data, 29 in all. Width and height are both 0x1388, which is 5000.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x13\x88\0\0\x13\x88\x08\x06\0\0\0", 29);
    png += std::string(4, '\0');  // the header's checksum, unchecked by the size probe
    { std::ofstream(dir + "/textures/huge.png", std::ios::binary) << png; }
    std::string err;
    EXPECT_EQ(LoadTexture("textures/huge.png", &err), nullptr);
    EXPECT_NE(err.find("5000 x 5000 pixels, more than 4096"), std::string::npos) << err;
    // The path names the directory made in SetUp: it exists but is no file, and gets a reason of
    // its own.
    EXPECT_EQ(LoadTexture("textures", &err), nullptr);
    EXPECT_NE(err.find("is a folder"), std::string::npos) << err;
}

TEST_F(TextureAssets, SceneFilesDefineMaterialsAndSetDrawingFieldsByName) {
    const char* text = R"({
      "assets": [
        {"name": "LampGlass", "type": "Material", "fields": {
          "color": [1, 0.9, 0.6, 1], "keywords": ["_EMISSION"], "emissionColor": [1, 0.5, 0],
          "floats": [{"name": "_GlowIntensity", "value": 2.5}], "mainTexture": "textures/stripe.png"}}
      ],
      "objects": [
        {"name": "Lamp", "components": [
          {"type": "MeshRenderer", "fields": {"mesh": "capsule", "size": [0.5, 1.5, 0.5], "sharedMaterials": ["LampGlass", "LampGlass"]}},
          {"type": "Light", "fields": {"type": "Spot", "range": 12, "spotAngle": 40}}
        ]},
        {"name": "Rope", "components": [
          {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [0, 5, 0]], "startWidth": 0.2, "material": "LampGlass"}}
        ]},
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "bloom": true}}]}
      ]
    })";
    // Written before the scene is loaded, because the LampGlass material names it as its main
    // texture.
    ASSERT_TRUE(WritePng(dir + "/textures/stripe.png", 1, 1, {255, 255, 255, 255}));
    SceneLoadResult r = LoadSceneText(text, "lamp.json");
    ASSERT_TRUE(r.ok()) << r.error;
    Runtime rt;
    // The roots move into the runtime, so from here on objects are looked up there and not in r.
    rt.AddRoots(std::move(r.roots));
    auto* mr = rt.Find("Lamp")->GetComponent<MeshRenderer>();
    // Slot 1 is indexed on the next line, so the count must hold first.
    ASSERT_EQ(mr->materialCount(), 2);
    EXPECT_EQ(mr->sharedMaterial(), mr->sharedMaterials[1].get());  // one shared asset in both slots
    EXPECT_TRUE(mr->sharedMaterial()->IsKeywordEnabled("_EMISSION"));
    EXPECT_FLOAT_EQ(mr->sharedMaterial()->GetFloat("_GlowIntensity"), 2.5f);
    EXPECT_EQ(mr->sharedMaterial()->mainTexture->width(), 1);
    auto* light = rt.Find("Lamp")->GetComponent<Light>();
    EXPECT_EQ(light->type, LightType::Spot);
    EXPECT_FLOAT_EQ(light->spotAngle, 40);
    auto* line = rt.Find("Rope")->GetComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 2);
    // The rope belongs to another object, yet the name LampGlass must lead to the same material
    // and not to a second copy.
    EXPECT_EQ(line->material.get(), mr->sharedMaterial());
    Camera* cam = Camera::Main(rt);
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->bloom);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
}

// An unknown enum name does not fail the load: the scene comes back ok, the light keeps the type
// it had, Point, and the log names the rejected value.
TEST_F(TextureAssets, UnknownLightTypeIsLoggedAndTheTypeKept) {
    Log::BeginCapture();
    SceneLoadResult r = LoadSceneText(R"({"objects": [{"name": "L", "components": [{"type": "Light", "fields": {"type": "Laser"}}]}]})",
                                      "l.json");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.roots[0]->GetComponent<Light>()->type, LightType::Point);
    EXPECT_TRUE(Log::CapturedContains("Laser"));
    Log::EndCapture();
}

TEST_F(MaterialShot, TransparentAndHoloMaterialsBlendWithWhatIsBehind) {
    // This wall is at z 1, behind both signs at z 0 as the camera sees them, so whatever they let
    // through is blue.
    AddMesh("Back", "quad", {0, 1, 1}, {6, 4, 1}, MakeMaterial(Colors::Blue, "Unlit"));
    auto glass = MakeMaterial(Color(1, 0, 0, 0.5f), "Transparent");
    AddMesh("Glass", "quad", {-1, 1, 0}, {1.5f, 1.5f, 1}, glass);
    auto holo = MakeMaterial(Color(0, 1, 0, 1), "Holo");
    // With every byte zero, the texture masks out the whole hologram.
    std::vector<uint8_t> none(4 * 4 * 4, 0);
    holo->SetTexture("_AlphaTexture", std::make_shared<Texture>(4, 4, none));
    AddMesh("Sign", "quad", {1, 1, 0}, {1.5f, 1.5f, 1}, holo);
    Shoot();
    // Red at half alpha over blue gives about (0.5, 0, 0.5) in a plain blend; the bounds of 0.3
    // leave room around that.
    Mean g = At(*cam, {-1, 1, 0}), s = At(*cam, {1, 1, 0});
    EXPECT_GT(g.r, 0.3f);  // half red over blue
    EXPECT_GT(g.b, 0.3f);
    EXPECT_LT(s.g, 0.1f);  // a fully masked hologram adds nothing
    EXPECT_GT(s.b, 0.8f);
}

}  // namespace

namespace {

// A picture from a file gives up its pixels once the renderer holds them, and reads them from the file
// again when they are needed: for GetPixel, and for a new GL context (the renderer closed and opened).
class ReleasedTexture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        dir = std::string(SANTIYE_BINARY_DIR) + "/released_textures";
        std::filesystem::create_directories(dir);
        // Left half red, right half green, a pixel of blue in the top left corner.
        std::vector<uint8_t> px(size_t(kSide) * kSide * 4, 255);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                uint8_t* p = &px[(size_t(y) * kSide + size_t(x)) * 4];
                p[0] = x < kSide / 2 ? 255 : 0;
                p[1] = x < kSide / 2 ? 0 : 255;
                p[2] = 0;
            }
        // Pixel (0, 0) turns from red to blue. It tells the first row and column from the rest in
        // GetPixel, while the drawn samples at mid height do not touch it.
        px[2] = 255;
        px[0] = 0;
        // One file a test: ctest runs them side by side, and one removes its file.
        path = dir + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-halves.png";
        ASSERT_TRUE(WritePng(path, kSide, kSide, px));
    }
    /// Draws `t` over the whole frame and returns the mean colour at a quarter and three quarters across.
    std::pair<Mean, Mean> DrawAcross(const std::shared_ptr<Texture>& t) {
        // The order matters: the quad is queued after Draw and before AfterGui, and the pixels are
        // read back once both have run.
        renderer.Draw();
        Quad2D q;
        q.rect = {0, 0, float(renderer.width()), float(renderer.height())};
        q.texture = t;
        renderer.overlay().Add(q);
        renderer.AfterGui();
        EXPECT_TRUE(renderer.ReadPixels(px, w, h));
        // In a frame 640 wide these are x 160 and x 480, each far from the seam at 320.
        return {MeanAround(px, w, h, {float(w) * 0.25f, float(h) * 0.5f}), MeanAround(px, w, h, {float(w) * 0.75f, float(h) * 0.5f})};
    }
    // Even, so that both halves are 8 pixels wide.
    static constexpr int kSide = 16;
    std::string dir, path;
};

TEST_F(ReleasedTexture, PixelsAreReadFromTheFileAgainForGetPixelAndANewContext) {
    auto t = LoadTexture(path);
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->pixelsInMemory());
    auto [left, right] = DrawAcross(t);
    EXPECT_GT(left.r, 0.9f);
    EXPECT_GT(right.g, 0.9f);
    EXPECT_FALSE(t->pixelsInMemory()) << "the renderer holds the picture: no copy kept";
    // The memory copy is gone at this point, so the blue corner can only have come from the file.
    EXPECT_EQ(t->GetPixel(0, 0), Color(0, 0, 1, 1));
    EXPECT_EQ(t->GetPixel(kSide - 1, 5), Color(0, 1, 0, 1));
    EXPECT_EQ(t->pixels().size(), size_t(kSide) * kSide * 4);
    // A lost context: drawn again from the file.
    ASSERT_TRUE(t->ReleasePixels());
    renderer.Close();
    RendererOptions o;
    // Closing ends the old context, and with it the renderer's picture; the draw below has to
    // upload the texture again.
    o.width = 640;
    o.height = 360;
    o.headless = true;
    ASSERT_TRUE(renderer.Open(o));
    auto [left2, right2] = DrawAcross(t);
    EXPECT_GT(left2.r, 0.9f);
    EXPECT_GT(right2.g, 0.9f);
    EXPECT_LT(right2.r, 0.1f);
}

TEST_F(ReleasedTexture, AnEditedPictureKeepsItsPixels) {
    auto t = LoadTexture(path);
    ASSERT_TRUE(t);
    // The edit exists only in memory. Releasing the pixels now would bring the file's green back
    // at this spot, so ReleasePixels must refuse even after the texture has been drawn.
    t->SetPixel(kSide - 1, 5, Color(1, 1, 1, 1));
    DrawAcross(t);
    EXPECT_TRUE(t->pixelsInMemory()) << "no longer the file's picture";
    EXPECT_FALSE(t->ReleasePixels());
    EXPECT_EQ(t->GetPixel(kSide - 1, 5), Color(1, 1, 1, 1));
    auto made = Texture::Solid(Colors::Red);
    DrawAcross(made);
    EXPECT_TRUE(made->pixelsInMemory()) << "a picture made in code has no file to come back from";
}

TEST_F(ReleasedTexture, AFileGoneSinceIsDrawnTransparentWithALogLine) {
    auto t = LoadTexture(path);
    ASSERT_TRUE(t);
    DrawAcross(t);
    // With the pixels still in memory the missing file would not be needed, and the checks below
    // would prove nothing.
    ASSERT_FALSE(t->pixelsInMemory());
    std::filesystem::remove(path);
    test_support::QuietLog quiet;
    EXPECT_EQ(t->GetPixel(3, 3), Colors::Clear);
    // The buffer keeps its full size, 16 x 16 x 4 = 1024 bytes, so code that indexes by width and
    // height stays in range.
    EXPECT_EQ(t->pixels().size(), size_t(kSide) * kSide * 4);
    EXPECT_TRUE(Log::CapturedContains("halves.png"));
}

}  // namespace
