// Rounded, soft, ringed and raised interface quads are drawn in pieces (plain inside, distance field
// only on the rim). A quad with a picture is always drawn whole through the field, so the same quad
// with a white picture is the reference: both must give the same pixels.

#include <cstdlib>
#include <ostream>

#include "tests/platform/render/render_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {

struct ShapeCase {
    const char* name;
    Quad2D quad;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

Quad2D Shape(ScreenRect r, float radius, float softness, float outline, bool raised, float rotation = 0) {
    Quad2D q;
    q.rect = r;
    q.color = Color(0.9f, 0.55f, 0.2f, 0.85f);
    q.cornerRadius = radius;
    q.softness = softness;
    q.outline = outline;
    q.raised = raised;
    q.rotation = rotation;
    q.pivot = r.center();
    return q;
}

class OverlayPieces : public RenderFixture, public ::testing::WithParamInterface<ShapeCase> {
protected:
    /// Draws `q` alone over a black frame and reads it back.
    std::vector<uint8_t> Draw(const Quad2D& q) {
        renderer.Draw();
        renderer.overlay().Add(q);
        renderer.AfterGui();
        std::vector<uint8_t> out;
        EXPECT_TRUE(renderer.ReadPixels(out, w, h));
        return out;
    }
};

TEST_P(OverlayPieces, MatchTheWholeQuadDrawnThroughTheField) {
    Quad2D q = GetParam().quad;
    std::vector<uint8_t> pieces = Draw(q);
    q.texture = Texture::Solid(Colors::White, 1, 1);
    std::vector<uint8_t> whole = Draw(q);
    ASSERT_EQ(pieces.size(), whole.size());
    int covered = 0, worst = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < whole.size(); i += 4) {
        if (whole[i] + whole[i + 1] + whole[i + 2] > 0) ++covered;
        for (size_t c = 0; c < 3; ++c) {
            int d = std::abs(int(pieces[i + c]) - int(whole[i + c]));
            if (d > worst) worst = d, worstAt = i / 4;
        }
    }
    EXPECT_GT(covered, 200) << "the quad drew nothing";
    EXPECT_LE(worst, 2) << "at pixel x " << worstAt % size_t(w) << ", y " << worstAt / size_t(w) << " from the top";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OverlayPieces,
    ::testing::Values(ShapeCase{"RoundedButton", Shape({100, 80, 180, 70}, 10, 1, 0, false)},
                      ShapeCase{"RaisedControl", Shape({100, 80, 180, 70}, 10, 1, 0, true)},
                      ShapeCase{"RaisedSmallCorners", Shape({60, 60, 240, 120}, 3, 1, 0, true)},
                      ShapeCase{"RaisedTallSmallCorners", Shape({80, 40, 90, 260}, 2, 1, 0, true)},
                      ShapeCase{"RaisedSoftLargeCorners", Shape({100, 80, 200, 120}, 24, 9, 0, true)},
                      ShapeCase{"SoftShadow", Shape({90, 70, 200, 90}, 13, 6, 0, false)},
                      ShapeCase{"WideSoftnessSmallCorners", Shape({90, 70, 200, 90}, 2, 18, 0, false)},
                      ShapeCase{"Ring", Shape({200, 100, 120, 120}, 60, 1, 6, false)},
                      ShapeCase{"SquareRing", Shape({150, 100, 200, 90}, 0, 1, 3, false)},
                      ShapeCase{"TurnedRaised", Shape({200, 120, 160, 80}, 12, 1, 0, true, 30)},
                      ShapeCase{"TooSmallForPieces", Shape({300, 200, 24, 18}, 10, 1, 0, true)}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

}  // namespace

// Glyph atlases are one-byte masks: the text they draw is the same as from the RGBA picture of the
// same coverage that they replaced, and they cost a quarter of its memory.
TEST_F(RenderFixture, GlyphMaskDrawsAsItsRgbaPictureAtAQuarterOfTheMemory) {
    const int n = 64;
    std::vector<uint8_t> cover(size_t(n) * n), rgba(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t c = uint8_t((x * 4 + y * 3) % 256);
            if ((x / 8 + y / 8) % 2) c = 0;
            cover[size_t(y) * n + size_t(x)] = c;
            std::fill_n(&rgba[(size_t(y) * n + size_t(x)) * 4], 4, c);
        }
    auto mask = Texture::Mask(n, n, cover);
    auto picture = std::make_shared<Texture>(n, n, rgba);
    ASSERT_EQ(mask->channels(), 1);
    EXPECT_EQ(mask->pixels().size(), cover.size());
    EXPECT_EQ(mask->GetPixel(5, 2), picture->GetPixel(5, 2));
    auto draw = [&](const std::shared_ptr<Texture>& t, size_t& bytes) {
        renderer.Draw();
        Quad2D q;
        q.rect = {100, 80, float(n), float(n)};  // one texel a pixel, as glyphs are drawn
        q.texture = t;
        q.alphaOnlyTexture = true;
        q.color = Color(1.0f, 0.9f, 0.3f, 1.0f);
        renderer.overlay().Add(q);
        renderer.AfterGui();
        bytes = renderer.stats().textureBytes;
        std::vector<uint8_t> out;
        EXPECT_TRUE(renderer.ReadPixels(out, w, h));
        return out;
    };
    size_t maskBytes = 0, pictureBytes = 0;
    std::vector<uint8_t> fromMask = draw(mask, maskBytes);
    mask.reset();
    std::vector<uint8_t> fromPicture = draw(picture, pictureBytes);
    EXPECT_EQ(fromMask, fromPicture);
    EXPECT_LE(maskBytes * 4, pictureBytes) << "the mask is one byte a pixel, without mipmaps";
    int lit = 0;
    for (size_t i = 0; i < fromMask.size(); i += 4) lit += fromMask[i] > 40;
    EXPECT_GT(lit, n * n / 4);
}
