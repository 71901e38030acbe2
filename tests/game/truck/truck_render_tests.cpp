// What a player sees of the truck: its headlight glass lights up with the headlights.

#include <gtest/gtest.h>

#include "tests/game/truck/truck_scene.h"

namespace {

// Mean brightness (0..1) of a square of pixels around a world point.
float BrightnessAt(TruckScene& s, eng::Vec3 world) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!s.renderer->ReadPixels(px, w, h)) return -1;
    eng::Camera* cam = eng::Camera::Main(s.rt);
    eng::Vec3 screen = cam->WorldToScreenPoint(world);
    float sum = 0;
    int n = 0;
    for (int y = int(screen.y) - 3; y <= int(screen.y) + 3; ++y)
        for (int x = int(screen.x) - 3; x <= int(screen.x) + 3; ++x) {
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const uint8_t* p = &px[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
            sum += (p[0] + p[1] + p[2]) / (3 * 255.0f);
            ++n;
        }
    return n ? sum / float(n) : -1;
}

TEST(TruckLooks, HeadlightGlassGlowsWithTheHeadlights) {
    TruckScene s(nullptr, true);
    if (!s.renderer) GTEST_SKIP() << "no OpenGL ES 3 context can be made here";
    s.AddTruck();
    auto& cam = s.rt.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({4, 3.5f, 12});
    cam.transform().LookAt({0, 1.4f, 2});
    cam.AddComponent<eng::Camera>();
    s.truckCanvas().SetEnabled(false);  // keep the controls out of the picture
    s.Simulate(0.5);
    eng::Vec3 glass = s.Child("Lamps/HeadL").transform().position() + eng::Vec3(0, 0, 0.03f);
    float dark = BrightnessAt(s, glass);
    s.Press(eng::Key::L);
    s.Frame();
    float lit = BrightnessAt(s, glass);
    if (const char* out = std::getenv("TRUCK_SCREENSHOT")) s.renderer->SaveScreenshot(out);
    EXPECT_GT(lit, dark + 0.1f) << "dark " << dark << ", lit " << lit;
}

}  // namespace
