// Which lamps light an object per pixel and which per vertex: a table of lamps around an object,
// then the same choice seen on the screen, where lamps lit per vertex must still light the ground.

#include "platform/render/lamp_split.h"
#include "tests/platform/render/render_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {

LampReach Point(Vec3 pos, float brightness, float range = 10.0f) { return {pos, range, brightness}; }
LampReach Spot(Vec3 pos, Vec3 axis, float coneDegrees, float range = 20.0f) {
    return {pos, range, 1.0f, true, Normalize(axis), std::cos(coneDegrees * 0.5f * kDeg2Rad)};
}

struct SplitCase {
    const char* name;
    std::vector<LampReach> lamps;
    float radius;  // of the object at the origin
    int pixelCount;
    float spacing;  // of its vertices
    unsigned pixel, vertex;
};

class LampSplitTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LampSplitTable, PicksTheMostImportantPerPixel) {
    const SplitCase& c = GetParam();
    LampSplit s = SplitLamps(c.lamps, Vec3(0.0f), c.radius, c.pixelCount, c.spacing);
    EXPECT_EQ(s.pixel, c.pixel);
    EXPECT_EQ(s.vertex, c.vertex);
}

const Vec3 kDown{0, -1, 0};

INSTANTIATE_TEST_SUITE_P(
    Lamps, LampSplitTable,
    ::testing::Values(
        // Bright and near first: lamp 2 (3x at 3 m), then lamp 0 (1x at 2 m); the far one and the
        // dim one per vertex.
        SplitCase{"brightest_and_nearest_per_pixel",
                  {Point({2, 0, 0}, 1), Point({8, 0, 0}, 1), Point({3, 0, 0}, 3), Point({0, 0, 5}, 0.2f)}, 1, 2, 0.5f,
                  0b0101, 0b1010},
        SplitCase{"fewer_lamps_than_the_count_all_per_pixel", {Point({2, 0, 0}, 1), Point({0, 3, 0}, 1)}, 1, 4, 0.5f,
                  0b11, 0},
        SplitCase{"count_zero_all_per_vertex", {Point({2, 0, 0}, 1), Point({0, 3, 0}, 1)}, 1, 0, 0.5f, 0, 0b11},
        // Range 10 and radius 1: 11 m is the reach; a lamp at 11.5 m lights nothing.
        SplitCase{"out_of_range_neither", {Point({11.5f, 0, 0}, 5), Point({10.5f, 0, 0}, 0.1f)}, 1, 2, 0.5f, 0b10, 0},
        SplitCase{"equal_lamps_keep_list_order", {Point({0, 0, 4}, 1), Point({4, 0, 0}, 1), Point({0, 4, 0}, 1)}, 1,
                  1, 0.5f, 0b001, 0b110},
        // A spot above the object shines on it when pointed down, not when pointed up.
        SplitCase{"spot_pointing_down_reaches", {Spot({0, 5, 0}, kDown, 30)}, 1, 2, 0.5f, 0b1, 0},
        SplitCase{"spot_pointing_up_misses", {Spot({0, 5, 0}, {0, 1, 0}, 30)}, 1, 2, 0.5f, 0, 0},
        // A narrow spot 10 m aside, 5 m up, pointing down: its cone misses a 6 m sphere at 63 degrees
        // off its axis but touches a 10 m one (a large ground tile).
        SplitCase{"narrow_spot_misses_small_sphere", {Spot({10, 5, 0}, kDown, 20)}, 6, 2, 0.5f, 0, 0},
        SplitCase{"narrow_spot_touches_large_sphere", {Spot({10, 5, 0}, kDown, 20)}, 10, 2, 0.5f, 0b1, 0},
        SplitCase{"object_around_the_spot_reaches", {Spot({1, 0, 0}, {0, 1, 0}, 10)}, 2, 2, 0.5f, 0b1, 0},
        // A coarse object (vertices 4 m apart, a long slab): a 6 m lamp would light it per vertex
        // only at its corners, so it stays per pixel past the count; a 10 m one can go per vertex.
        SplitCase{"short_lamps_on_a_coarse_object_stay_per_pixel",
                  {Point({2, 0, 0}, 1, 10), Point({0, 2, 0}, 1, 6), Point({0, 0, 2}, 0.5f, 10),
                   Point({-2, 0, 0}, 0.2f, 6)},
                  1, 1, 4.0f, 0b1011, 0b0100}),
    [](const ::testing::TestParamInfo<SplitCase>& i) { return std::string(i.param.name); });

// Three lamps over a dark ground, each reaching the same ground tiles: with one lamp per pixel,
// the two lit per vertex must still make their pools of light, near as bright as per pixel.
class LampShot : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        cam = &AddCamera({0, 16, -12}, {0, 0, 0});
        RenderSettings& s = renderer.settings();
        s.ambientFromSky = false;
        s.ambientColor = Color(0.05f, 0.05f, 0.05f, 1.0f);
        s.ambientIntensity = 1.0f;
        AddMesh("Ground", "plane", {0, 0, 0}, {40, 1, 40}, MakeMaterial({0.6f, 0.6f, 0.6f}));
        for (Vec3 p : kLamps) {
            auto& o = rt.CreateObject("Lamp");
            o.transform().SetPosition(p + Vec3(0, 1.5f, 0));
            auto& l = o.AddComponent<Light>();
            l.type = LightType::Point;
            l.intensity = 2.0f;
            l.range = 6.0f;
        }
    }
    /// Brightness under each lamp and at a dark spot, with `pixelLamps` per pixel.
    std::vector<float> Pools(int pixelLamps) {
        for (QualityPreset& q : renderer.settings().QualityPresets()) q.pixelLightCount = pixelLamps;
        Shoot();
        std::vector<float> b;
        for (Vec3 p : kLamps) b.push_back(At(*cam, p, 3).Brightness());
        b.push_back(At(*cam, {0, 0, -9}, 3).Brightness());
        return b;
    }
    static constexpr Vec3 kLamps[3] = {{-7, 0, 0}, {0, 0, 5}, {7, 0, 0}};
    Camera* cam = nullptr;
};

TEST_F(LampShot, LampsLitPerVertexStillLightTheGround) {
    std::vector<float> all = Pools(8), one = Pools(1);
    float dark = all[3];
    EXPECT_LT(std::abs(one[3] - dark), 0.03f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(all[size_t(i)], dark + 0.15f) << "lamp " << i << " per pixel";
        // Gouraud light over a 3 m grid falls a little short of the peak under the lamp.
        EXPECT_GT(one[size_t(i)] - dark, 0.6f * (all[size_t(i)] - dark)) << "lamp " << i << " with one per pixel";
    }
}

}  // namespace
