// The chase-camera adjusters: start framings, the per-frame slider overrides, slider
// values applied in the next frame, and scenes without a chase camera.

#include <optional>
#include <string>

#include "game/control/camera_adjusters.h"
#include "platform/ui/ui.h"
#include "tests/game/control/control_fixture.h"

using namespace control;

using namespace eng;
using namespace controltest;

namespace {

// A chase camera behind a car at the origin, set to pitch 5, distance 9 and height 4.5. No start
// framing or slider default uses these values, so a test can tell which settings an adjuster wrote
// and which it left alone.
class AdjusterScene : public ControlScene {
protected:
    AdjusterScene() {
        car = &rt.CreateObject("Car").transform();
        GameObject& camObj = rt.CreateObject("ChaseCam");
        cam = &camObj.AddComponent<ChaseCamera>();
        cam->target = car;
        cam->pitch = 5;
        cam->distance = 9;
        cam->height = 4.5f;
    }
    // Gives each adjuster an object of its own. Objects are created in call order, which is how a
    // test chooses the scene order.
    template <class T> T& Add(const std::string& name) { return rt.CreateObject(name).AddComponent<T>(); }
    // The last two kinds take their camera from the vinc field and get it here. The first three
    // find the chase camera themselves. A name that matches none adds nothing.
    void AddByName(const std::string& kind) {
        if (kind == "kameraacisi") Add<kameraacisi>(kind);
        if (kind == "kamerayuksek") Add<kamerayuksek>(kind);
        if (kind == "kameravinc") Add<kameravinc>(kind);
        if (kind == "dozerkamera") Add<dozerkamera>(kind).vinc = cam;
        if (kind == "paletcamera") Add<paletcamera>(kind).vinc = cam;
    }

    Transform* car;
    ChaseCamera* cam;
};

struct FramingCase {
    std::vector<std::string> adjusters;  // in scene order
    float pitch, distance, height;
};
class AdjusterFraming : public AdjusterScene, public ::testing::WithParamInterface<FramingCase> {};

// Start framings are set once and slider values are written in the frame step, so the slider value
// wins whichever adjuster comes first in the scene. The car stands unrotated at the origin, which
// puts the camera at (0, height, -distance).
TEST_P(AdjusterFraming, FirstFrameShowsTheStartFramingWithTheSliderOverrides) {
    const FramingCase& c = GetParam();
    for (const std::string& a : c.adjusters) AddByName(a);
    rt.Frame(kDt);
    EXPECT_FLOAT_EQ(cam->pitch, c.pitch);
    EXPECT_FLOAT_EQ(cam->distance, c.distance);
    EXPECT_FLOAT_EQ(cam->height, c.height);
    // The camera already stands where those settings put it.
    EXPECT_NEAR(Distance(cam->transform().position(), Vec3(0, c.height, -c.distance)), 0.0f, 1e-4f);
}

// The crane framing alone gives distance 18 and height 7. Adding kameraacisi changes the distance
// to 12.72 in either order, and kamerayuksek changes the height to 6.38. The last case has no
// start framing, so pitch 5 and height 4.5 remain from the fixture.
INSTANTIATE_TEST_SUITE_P(
    Adjusters, AdjusterFraming,
    ::testing::Values(FramingCase{{"kameravinc"}, 12.2f, 18.0f, 7.0f},
                      FramingCase{{"kameravinc", "kameraacisi"}, 12.2f, 12.72f, 7.0f},
                      FramingCase{{"kameraacisi", "kameravinc"}, 12.2f, 12.72f, 7.0f},
                      FramingCase{{"kamerayuksek", "kameravinc"}, 12.2f, 18.0f, 6.38f},
                      FramingCase{{"dozerkamera"}, 15.4f, 10.35f, 4.5f},  // height as the scene had it
                      FramingCase{{"paletcamera"}, 14.2f, 12.12f, 6.72f},
                      FramingCase{{"paletcamera", "kameraacisi", "kamerayuksek"}, 14.2f, 12.72f, 6.38f},
                      FramingCase{{"kameraacisi"}, 5.0f, 12.72f, 4.5f}));

}  // namespace

using AdjusterTest = AdjusterScene;

// The slider call only stores a number, and the next frame copies it to the camera. Reading the
// distance between the two shows the old 12.72.
TEST_F(AdjusterTest, DistanceSliderMovesTheCameraBackInTheNextFrame) {
    auto& a = Add<kameraacisi>("Slider");
    rt.Frame(kDt);
    FloatOperation slide = FindFloatOperation(a, "setvolume");
    // Stops the test if the lookup by name found nothing, before the result is called.
    ASSERT_TRUE(slide);
    slide(30);
    EXPECT_FLOAT_EQ(cam->distance, 12.72f);  // applied by the frame step, not by the slider
    rt.Frame(kDt);
    EXPECT_FLOAT_EQ(cam->distance, 30.0f);
    EXPECT_NEAR(cam->transform().position().z, -30.0f, 1e-4f);
    // A negative distance passes through unchanged and puts the camera at z = 2, in front of the
    // car.
    slide(-2);  // no clamp
    rt.Frame(kDt);
    EXPECT_NEAR(cam->transform().position().z, 2.0f, 1e-4f);
}

struct SliderCase {
    const char* component;
    const char* operation;
    float value;
    float distance, height;  // what the camera shows a frame later
};
class AdjusterSlider : public AdjusterScene, public ::testing::WithParamInterface<SliderCase> {};

// Covers the whole path from the UI: the slider's value goes to a UiCall, which finds component
// and operation by name on the target object. Both adjusters sit on that object and both have a
// setvolume, so the component name has to decide between distance and height.
TEST_P(AdjusterSlider, SliderBoundByNameDrivesTheCamera) {
    const SliderCase& c = GetParam();
    GameObject& adjusters = rt.CreateObject("Adjusters");
    adjusters.AddComponent<kameraacisi>();
    adjusters.AddComponent<kamerayuksek>();
    auto& slider = rt.CreateObject("Slider").AddComponent<Slider>();
    slider.minValue = 0;
    // The range has to contain the values of all cases, the largest being 30.
    slider.maxValue = 40;
    slider.onValueChanged.push_back(UiCall{Ref<GameObject>(adjusters), c.component, c.operation});
    rt.Frame(kDt);
    slider.SetValue(c.value);
    rt.Frame(kDt);
    EXPECT_FLOAT_EQ(cam->distance, c.distance);
    EXPECT_FLOAT_EQ(cam->height, c.height);
}

// The untouched setting keeps its slider default, 12.72 for distance or 6.38 for height. In the
// third case both do, since setyukske on kameraacisi does not reach the camera.
INSTANTIATE_TEST_SUITE_P(Adjusters, AdjusterSlider,
                         ::testing::Values(SliderCase{"kameraacisi", "setvolume", 30, 30, 6.38f},
                                           SliderCase{"kamerayuksek", "setvolume", 9, 12.72f, 9},
                                           SliderCase{"kameraacisi", "setyukske", 20, 12.72f, 6.38f}));

// The height comes from kamerayuksek, which writes its own value in the frame step. The 20 given
// to kameraacisi therefore leaves 6.38 in place, while 11 given to kamerayuksek shows a frame
// later.
TEST_F(AdjusterTest, HeightSliderOfTheTwinAppliesAndTheStoredOneDoesNot) {
    auto& dist = Add<kameraacisi>("Dist");
    auto& high = Add<kamerayuksek>("High");
    rt.Frame(kDt);
    FindFloatOperation(dist, "setyukske")(20);
    rt.Frame(kDt);
    EXPECT_FLOAT_EQ(cam->height, 6.38f);
    FindFloatOperation(high, "setvolume")(11);
    rt.Frame(kDt);
    EXPECT_FLOAT_EQ(cam->height, 11.0f);
    EXPECT_NEAR(cam->transform().position().y, 11.0f, 1e-4f);
}

TEST_F(AdjusterTest, FindingAdjustersWithoutAChaseCameraDoNothing) {
    // An inactive object is not found by the adjusters' search, yet its fields can still be read
    // to show that nothing wrote to them.
    cam->gameObject().SetActive(false);
    auto& a = Add<kameraacisi>("Dist");
    Add<kamerayuksek>("High");
    Add<kameravinc>("Crane");
    rt.Frame(kDt);
    FindFloatOperation(a, "setvolume")(30);
    rt.Frame(kDt);
    EXPECT_FLOAT_EQ(cam->distance, 9.0f);
    EXPECT_FLOAT_EQ(cam->pitch, 5.0f);
    // Finding no camera is an accepted state for these adjusters, so it must not be reported like
    // an unset field.
    EXPECT_FALSE(Log::CapturedContains("missing reference"));
}

// This kind does not search. An active chase camera exists in the scene, but with vinc unset it is
// left at distance 9. Two frames run so that a message repeated per frame would be counted.
TEST_F(AdjusterTest, SetPerSceneAdjusterWithoutItsCameraIsLoggedOnce) {
    Add<dozerkamera>("Dozer");
    rt.Frame(kDt);
    rt.Frame(kDt);
    EXPECT_EQ(Log::CapturedCount("vinc"), 1);
    EXPECT_FLOAT_EQ(cam->distance, 9.0f);
}
