/*
 * Most of these tests build a small scene, render it and judge the user interface by the pixels
 * that come out; the rest check text layout, UTF-8 decoding and the icon atlas without rendering.
 * The rendered tests follow one cycle: change components, call Shoot(), then read px, w and h,
 * which hold that shot until the next one. Element positions come from the UI system in screen
 * pixels with y running down, while px is stored bottom row first. The font tests skip themselves
 * when the font cannot be loaded.
 */
#include <cmath>
#include <memory>

#include "platform/ui/font.h"
#include "platform/ui/icons.h"
#include "platform/ui/ui.h"
#include "tests/platform/render/render_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {

class UiShot : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip raised in the base SetUp() only returns from that function, so without this check
        // the scene would still be built for a skipped test.
        if (IsSkipped()) return;
        ui = std::make_unique<UiSystem>(rt, &input);
        AddCamera({0, 2, -10}, {0, 2, 0});
        canvasObj = &rt.CreateObject("Canvas");
        canvas = &canvasObj->AddComponent<Canvas>();
    }
    // Destroys the UI system while the runtime and input it was built from still exist. After a
    // skipped SetUp() the pointer is null and reset() does nothing.
    void TearDown() override { ui.reset(); }

    // Both anchors are the same point, so the element does not stretch with the canvas and
    // sizeDelta alone gives its size.
    GameObject& AddElement(const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
        auto& o = canvasObj->CreateChild(name);
        auto& r = o.AddComponent<UiRect>();
        r.anchorMin = r.anchorMax = anchor;
        r.anchoredPosition = offset;
        r.sizeDelta = size;
        return o;
    }

    // Samples the last shot, so call Shoot() after a change and before this.
    Mean AtElement(const GameObject& o, int half = 4) { return MeanAround(px, w, h, ui->ScreenRectOf(o).center(), half); }

    /// Pixels inside an element's rectangle darker than `level` (0..255).
    int DarkPixels(const GameObject& o, int level) {
        ScreenRect r = ui->ScreenRectOf(o);
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                // An element may reach past the window; those pixels are passed over, as indexing
                // them would read outside px.
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                // Flips the row, then steps four bytes a pixel: in a 360-row shot, screen row 0 is
                // stored row 359.
                const uint8_t* p = &px[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
                // All three channels must be below the level, so a strong colour such as pure red
                // is not counted as ink.
                if (p[0] < level && p[1] < level && p[2] < level) ++n;
            }
        return n;
    }

    std::unique_ptr<UiSystem> ui;
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiShot, DisablingTheCanvasHidesItsImages) {
    auto& pic = AddElement("Lamp", {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto& img = pic.AddComponent<Image>();
    img.color = Color(1, 0, 0, 1);
    img.cornerRadius = 30;
    Shoot();
    Mean shown = AtElement(pic);
    EXPECT_GT(shown.r, 0.9f);
    EXPECT_LT(shown.g, 0.1f);
    canvas->SetEnabled(false);
    Shoot();
    Mean hidden = AtElement(pic);
    EXPECT_LT(hidden.r, hidden.b);  // the sky shows through
    // With the canvas back on, the next shot depends on the image's own enabled flag alone.
    canvas->SetEnabled(true);
    img.SetEnabled(false);
    Shoot();
    EXPECT_LT(AtElement(pic).r, AtElement(pic).b);
}

TEST_F(UiShot, TurkishTextDrawsGlyphPixels) {
    auto& panel = AddElement("Panel", {0.5f, 0.5f}, {0, 0}, {900, 160});
    panel.AddComponent<Image>().color = Colors::White;
    auto& label = AddElement("Label", {0.5f, 0.5f}, {0, 0}, {900, 160});
    auto& t = label.AddComponent<Text>();
    t.fontSize = 72;
    t.alignment = TextAnchor::MiddleCenter;
    Shoot();
    // The label has no text yet, so a count of zero shows the panel adds no dark pixels and later
    // counts are ink alone.
    EXPECT_EQ(DarkPixels(label, 100), 0);
    t.text = "Kargo Bırakıldı";
    Shoot();
    int ink = DarkPixels(label, 100);
    EXPECT_GT(ink, 1500);
    t.text = "Level Tamamlandı İğŞ";
    Shoot();
    EXPECT_GT(DarkPixels(label, 100), 1500);
}

// At value 0.5 the fill should end halfway, so the slider is sampled at 20% and 80% of its width,
// well clear of the handle's middle position. The toggle is never switched on here: the first shot
// relies on a new one starting on.
TEST_F(UiShot, ControlsShowTheirState) {
    auto& sliderObj = AddElement("Slider", {0.5f, 0.7f}, {0, 0}, {400, 40});
    auto& slider = sliderObj.AddComponent<Slider>();
    slider.fillColor = Color(1, 0, 1, 1);
    slider.SetValueWithoutNotify(0.5f);
    auto& toggleObj = AddElement("Toggle", {0.5f, 0.4f}, {0, 0}, {40, 40});
    auto& toggle = toggleObj.AddComponent<Toggle>();
    toggle.checkColor = Color(1, 1, 0, 1);
    auto& drop = AddElement("Drop", {0.2f, 0.2f}, {0, 0}, {200, 40}).AddComponent<Dropdown>();
    drop.options = {"a", "b"};
    drop.value = 7;  // out of range from a scene file: drawn empty, not a crash
    Shoot();
    ScreenRect r = ui->ScreenRectOf(sliderObj);
    Mean filled = MeanAround(px, w, h, {r.x + r.width * 0.2f, r.center().y}, 2);
    Mean empty = MeanAround(px, w, h, {r.x + r.width * 0.8f, r.center().y}, 2);
    EXPECT_GT(filled.r, 0.8f);
    EXPECT_GT(filled.b, 0.8f);
    EXPECT_LT(empty.r, 0.5f);
    Mean check = AtElement(toggleObj, 2);
    EXPECT_GT(check.r, 0.8f);
    EXPECT_GT(check.g, 0.8f);
    toggle.SetIsOnWithoutNotify(false);
    Shoot();
    EXPECT_LT(AtElement(toggleObj, 2).g, 0.5f);
}

TEST_F(UiShot, ImageMaterialOffsetScrollsItsTexture) {
    // Left half red, right half blue.
    std::vector<uint8_t> pixels(8 * 2 * 4);
    for (int i = 0; i < 16; ++i) {
        // The index modulo 8 is the column, so both rows get the same pattern: i = 13 is column 5
        // of the second row, blue.
        pixels[size_t(i) * 4] = i % 8 < 4 ? 255 : 0;
        pixels[size_t(i) * 4 + 2] = i % 8 < 4 ? 0 : 255;
        pixels[size_t(i) * 4 + 3] = 255;
    }
    auto tex = std::make_shared<Texture>(8, 2, pixels);
    // Point sampling keeps the red and blue halves from blending where they meet.
    tex->pointFilter = true;
    auto& band = AddElement("Band", {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto& img = band.AddComponent<Image>();
    img.texture = AssetRef<Texture>(tex);
    img.material = AssetRef<Material>(MakeMaterial(Colors::White));
    ScreenRect r{};
    Shoot();
    r = ui->ScreenRectOf(band);
    Vec2 leftQuarter{r.x + r.width * 0.25f, r.center().y};
    EXPECT_GT(MeanAround(px, w, h, leftQuarter, 2).r, 0.9f);
    // The same screen point now reads u = 0.25 + 0.5 = 0.75, which is column 6, in the blue half.
    // The material is changed in place and not assigned to the image again.
    img.material->mainTextureOffset = {0.5f, 0};
    Shoot();
    EXPECT_GT(MeanAround(px, w, h, leftQuarter, 2).b, 0.9f);
}

class DrawsCrosshair : public Component {
    ENG_COMPONENT(DrawsCrosshair)
public:
    std::shared_ptr<Texture> tex = Texture::Solid(Colors::Green, 33, 33);
    void OnDrawGui() override {
        auto& ui = Get<UiSystem>();
        Vec2 s = ui.ScreenSize();
        // Integer halves keep the corner on whole pixels: in a 640 by 360 window it is (320 - 16,
        // 180 - 16) = (304, 164).
        ui.DrawTexture(float(int(s.x) / 2 - tex->width() / 2), float(int(s.y) / 2 - tex->height() / 2),
                       float(tex->width()), float(tex->height()), tex);
    }
};

TEST_F(UiShot, ImmediateModeTextureLandsInTheScreenCentre) {
    rt.CreateObject("Doors").AddComponent<DrawsCrosshair>();
    Shoot();
    Mean c = MeanAround(px, w, h, {float(w) / 2, float(h) / 2}, 8);
    EXPECT_GT(c.g, 0.9f);
    EXPECT_LT(c.r, 0.1f);
    // The texture reaches about 16 pixels from the centre, so a sample 30 pixels to the right lies
    // outside it.
    Mean off = MeanAround(px, w, h, {float(w) / 2 + 30, float(h) / 2}, 2);
    EXPECT_LT(off.g, 0.9f);
}

TEST(Font, TurkishLettersHaveTheirOwnGlyphs) {
    FontCache fonts;
    if (!fonts.ok()) GTEST_SKIP() << "DejaVu Sans is not installed";
    // The glyph of '?' stands for a missing letter. It is laid out at the same size and weight as
    // the letters, so the uv rectangles can be compared.
    TextLayout unknown = fonts.Layout("?", 32, false, 0, 0);
    for (const char* letter : {"ı", "İ", "ğ", "Ğ", "ş", "Ş", "ç", "Ç", "ö", "Ö", "ü", "Ü"}) {
        TextLayout t = fonts.Layout(letter, 32, false, 0, 0);
        // Each letter takes two bytes in UTF-8, so a single glyph shows that layout works on
        // characters, not bytes. The assert also guards the glyphs[0] reads below.
        ASSERT_EQ(t.glyphs.size(), 1u) << letter;
        EXPECT_GT(t.glyphs[0].rect.width, 1.0f) << letter;
        EXPECT_NE(t.glyphs[0].uv, unknown.glyphs[0].uv) << letter << " drawn as '?'";
    }
}

TEST(Font, GlyphsAreBakedAtTheSizeAskedFor) {
    FontCache fonts;
    if (!fonts.ok()) GTEST_SKIP() << "DejaVu Sans is not installed";
    TextLayout small = fonts.Layout("H", 24, false, 0, 0), big = fonts.Layout("H", 96, false, 0, 0);
    ASSERT_EQ(small.glyphs.size(), 1u);
    ASSERT_EQ(big.glyphs.size(), 1u);
    // 96 / 24 = 4; the tolerance leaves room for glyph boxes rounded to pixels.
    EXPECT_NEAR(big.glyphs[0].rect.height / small.glyphs[0].rect.height, 4.0f, 0.5f);
    // Each size has its own atlas, so the big glyph covers about 16 times the texels.
    auto texels = [](const TextLayout& t) {
        // uv holds the left, top or bottom, right and opposite edges as fractions of the atlas, so
        // scaling the differences by its size gives an area in texels.
        const Vec4& uv = t.glyphs[0].uv;
        return (uv.z - uv.x) * float(t.atlas->width()) * (uv.w - uv.y) * float(t.atlas->height());
    };
    EXPECT_GT(texels(big), texels(small) * 10);
}

TEST(Font, BoldLettersAreWider) {
    FontCache fonts;
    if (!fonts.ok()) GTEST_SKIP() << "DejaVu Sans is not installed";
    TextLayout regular = fonts.Layout("GAZ", 40, false, 0, 0), bold = fonts.Layout("GAZ", 40, true, 0, 0);
    EXPECT_GT(bold.size.x, regular.size.x);
    EXPECT_NE(bold.atlas, regular.atlas);
}

TEST(Font, WrapsAtSpacesAndKeepsExplicitLines) {
    FontCache fonts;
    if (!fonts.ok()) GTEST_SKIP() << "DejaVu Sans is not installed";
    const std::string warning = "UNHOOK THE HOOK BEFORE OPERATING THE CRANE";
    // The fourth argument is the width to wrap at; 0 turns wrapping off, and then only explicit
    // newlines break a line.
    TextLayout wrapped = fonts.Layout(warning, 20, false, 200, 0), oneLine = fonts.Layout(warning, 20, false, 0, 0);
    EXPECT_EQ(oneLine.lines, 1);
    EXPECT_GT(oneLine.size.x, 200);
    EXPECT_GE(wrapped.lines, 3);
    EXPECT_LE(wrapped.size.x, 200);
    EXPECT_EQ(wrapped.glyphs.size(), oneLine.glyphs.size());  // no letter lost at the breaks
    EXPECT_EQ(fonts.Layout("a\nb\nc", 20, false, 0, 0).lines, 3);
    EXPECT_EQ(fonts.Layout("CENTER", 20, false, 0, 0).lines, 1);
}

TEST(Font, Utf8DecodingReplacesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("Bı"), (std::vector<uint32_t>{'B', 0x131}));
    // 0xC4 opens a two-byte sequence that the string ends before completing, which gives one
    // replacement character.
    EXPECT_EQ(DecodeUtf8("a\xC4"), (std::vector<uint32_t>{'a', 0xFFFD}));
    // The literal is split because a hex escape takes in every hex digit that follows, and 'b' is
    // one.
    EXPECT_EQ(DecodeUtf8("\xFF" "b"), (std::vector<uint32_t>{0xFFFD, 'b'}));
}



// A control's icon goes beside a short label, above a longer one, and is left out where neither fits;
// the label is drawn either way.
struct IconCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    Vec2 size;
    const char* text;
    bool iconShown;
};

class UiIconShot : public UiShot, public ::testing::WithParamInterface<IconCase> {};

TEST_P(UiIconShot, IconBesideOrAboveTheLabelOrLeftOut) {
    const IconCase& c = GetParam();
    canvas->referenceResolution = {640.0f, 360.0f};  // the window's size: one canvas unit a pixel, as in the game
    auto& button = AddElement("Button", {0.5f, 0.5f}, {0, 0}, c.size);
    button.AddComponent<Image>().color = Colors::White;
    auto& label = button.CreateChild("Label");
    auto& rect = label.AddComponent<UiRect>();
    // Anchors at opposite corners with a zero sizeDelta make the label fill the button, whatever
    // size the case gives it.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    auto& t = label.AddComponent<Text>();
    t.text = c.text;
    t.fontSize = 16;
    t.bold = true;
    t.alignment = TextAnchor::MiddleCenter;
    Shoot();
    Shoot();
    int textOnly = DarkPixels(button, 128);
    EXPECT_GT(textOnly, 40) << "the label is drawn";
    button.AddComponent<Icon>().icon = "power";
    Shoot();
    int withIcon = DarkPixels(button, 128);
    // A shown icon must add more than 40 dark pixels. A left-out one must leave the count exactly
    // as it was, so the label may not change either.
    if (c.iconShown)
        EXPECT_GT(withIcon, textOnly + 40) << "the icon adds its picture";
    else
        EXPECT_EQ(withIcon, textOnly) << "no room: only the label";
    EXPECT_GT(withIcon, 40);
}

INSTANTIATE_TEST_SUITE_P(Fits, UiIconShot,
                         ::testing::Values(IconCase{"ShortLabelBeside", {100, 60}, "GÜÇ", true},
                                           IconCase{"WideLabelAbove", {96, 60}, "ARKA SAĞ", true},
                                           IconCase{"TwoLinesInAShortButtonLeftOut", {96, 44}, "AYAK\nTOPLA", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IconAtlas, EveryIconHasCoverInsideItsCellAndUnknownNamesAreRefused) {
    auto atlas = IconAtlas();
    ASSERT_TRUE(atlas);
    for (const std::string& name : IconNames()) {
        Vec4 uv;
        ASSERT_TRUE(IconUv(name, uv)) << name;
        // Rounds instead of truncating, as a product that falls just short of a whole number would
        // move the cell's edge by a pixel.
        int x0 = int(std::lround(uv.x * float(atlas->width()))), x1 = int(std::lround(uv.z * float(atlas->width())));
        // v runs up from the bottom row; pixel rows run down from the top.
        int y0 = int(std::lround((1.0f - uv.w) * float(atlas->height()))), y1 = int(std::lround((1.0f - uv.y) * float(atlas->height())));
        int covered = 0, atEdge = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                float a = atlas->GetPixel(x, y).a;
                if (a > 0.5f) ++covered;
                // The border is three pixels deep on each side: in a cell from 0 to 64, columns 0
                // to 2 and 61 to 63. Even faint alpha counts there, while the cover count needs
                // more than half.
                bool edge = x < x0 + 3 || x >= x1 - 3 || y < y0 + 3 || y >= y1 - 3;
                if (edge && a > 0.0f) ++atEdge;
            }
        EXPECT_GT(covered, 150) << name << " draws a picture";
        EXPECT_EQ(atEdge, 0) << name << " stays off its cell's border (no bleeding into its neighbours)";
    }
    Vec4 uv;
    EXPECT_FALSE(IconUv("no-such-icon", uv));
    EXPECT_FALSE(IconUv("", uv));
}

}  // namespace
