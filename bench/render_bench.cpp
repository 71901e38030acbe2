// Frame time of a 1280x720 site scene (300 objects, 4 lights, 2 lines, an on-screen panel)
// and the time from process start to the first drawn frame. Prints its figures.
//
// render_bench [--frames N] [--quality 0|1|2] [--size WxH] [--effects] [--no-panel] [--window] [--shot FILE]
// --effects turns on bloom and sun shafts on the camera; --no-panel leaves the on-screen panel out.

#include <GLES3/gl3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

/// Milliseconds since the process started (from /proc), or -1 when unknown.
double ProcessAgeMs() {
    // Field 22 of /proc/self/stat is the process's start in clock ticks since boot; /proc/uptime
    // gives the seconds since boot, so the difference is the age.
    std::ifstream stat("/proc/self/stat"), up("/proc/uptime");
    std::string s((std::istreambuf_iterator<char>(stat)), {});
    // The program name in field 2 may itself hold spaces and brackets, so fields are counted from
    // the last ')'.
    size_t close = s.rfind(')');
    if (close == std::string::npos) return -1;
    // Skipping ") " lands on field 3; 19 hops from space to space then reach field 22.
    const char* p = s.c_str() + close + 2;
    for (int field = 3; field < 22; ++field) p = std::strchr(p, ' ') + 1;
    double startTicks = std::atof(p), uptime = 0;
    up >> uptime;
    // At 100 ticks a second, an uptime of 500.25 s and a start at tick 50000 give 250 ms. Both
    // sources count in hundredths of a second there, so the result is good to about 10 ms.
    return (uptime - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

struct Options {
    int frames = 300;
    int quality = 2;
    int width = 1280, height = 720;
    bool window = false;
    bool effects = false;
    bool panel = true;
    std::string shot;
};

// Unknown arguments are passed over in silence. An option with a value is taken only when another
// argument follows, and ++i consumes that argument so it is not read as an option itself.
Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) o.frames = std::atoi(argv[++i]);
        if (a == "--quality" && i + 1 < argc) o.quality = std::atoi(argv[++i]);
        if (a == "--shot" && i + 1 < argc) o.shot = argv[++i];
        if (a == "--window") o.window = true;
        if (a == "--effects") o.effects = true;
        if (a == "--no-panel") o.panel = false;
        // sscanf fills the fields from left to right, so "800" alone changes the width and keeps
        // the height of 720.
        if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &o.width, &o.height);
    }
    return o;
}

// `kind` serves as both the object's name and its mesh name. The material is shared, not made per
// object, so changing it through one renderer would show on the others that use it.
MeshRenderer& Add(Runtime& rt, const char* kind, Vec3 pos, Vec3 size, std::shared_ptr<Material> m, float yaw = 0) {
    auto& o = rt.CreateObject(kind);
    o.transform().SetPosition(pos);
    o.transform().SetRotation(Euler(0, yaw, 0));
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = kind;
    r.size = size;
    r.SetSharedMaterial(0, std::move(m));
    return r;
}

void BuildSite(Runtime& rt, bool effects) {
    auto& cam = rt.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 9, -24});
    cam.transform().LookAt({0, 0, 4});
    auto& camera = cam.AddComponent<Camera>();
    camera.bloom = camera.sunShafts = effects;
    auto& sun = rt.CreateObject("Sun");
    sun.transform().SetRotation(LookRotation(Normalize(Vec3{0.45f, -0.75f, -0.5f})));
    auto& sl = sun.AddComponent<Light>();
    sl.type = LightType::Directional;
    sl.shadows = true;
    const Color lampColors[] = {{1, 0.6f, 0.2f}, {0.3f, 0.6f, 1}, {1, 0.2f, 0.2f}};
    // With the sun these make the four lights: point lamps at x = -10 and 10, and a spot at x = 0
    // turned to the ground below it.
    for (int i = 0; i < 3; ++i) {
        auto& l = rt.CreateObject("Lamp");
        l.transform().SetPosition({-10.0f + 10.0f * float(i), 3, 2});
        auto& c = l.AddComponent<Light>();
        c.type = i == 1 ? LightType::Spot : LightType::Point;
        c.color = lampColors[i];
        c.intensity = 2;
        c.range = 9;
        c.spotAngle = 60;
        l.transform().LookAt({0, 0, 2});
    }
    Add(rt, "plane", {0, 0, 0}, {120, 1, 120}, MakeMaterial({0.5f, 0.47f, 0.4f}));
    const Color palette[] = {{0.95f, 0.7f, 0.1f}, {0.8f, 0.2f, 0.15f}, {0.2f, 0.45f, 0.8f}, {0.6f, 0.6f, 0.6f}, {0.3f, 0.6f, 0.25f}};
    std::vector<std::shared_ptr<Material>> mats;
    for (Color c : palette) mats.push_back(MakeMaterial(c));
    const char* kinds[] = {"box", "cylinder", "sphere", "capsule"};
    for (int i = 0; i < 300; ++i) {
        // 20 columns by 15 rows: x runs from -19 to 19 and z from -4 to 26.8.
        int gx = i % 20, gz = i / 20;
        Vec3 pos{-19.0f + 2.0f * float(gx), 0.6f, -4.0f + 2.2f * float(gz)};
        Vec3 size = i % 4 == 3 ? Vec3{0.7f, 1.2f, 0.7f} : Vec3{1.1f, 1.2f, 1.1f};
        // Shape repeats every 4 objects and colour every 5, so a row of 20 holds each pairing once
        // and a column keeps one pairing. Only the yaw differs down a column, by 20 degrees a row
        // modulo 90.
        Add(rt, kinds[i % 4], pos, size, mats[size_t(i * 7 % 5)], float(i * 37 % 90));
    }
    for (int k = 0; k < 2; ++k) {
        auto& lr = rt.CreateObject("Rope").AddComponent<LineRenderer>();
        lr.material = AssetRef<Material>(MakeMaterial({0.1f, 0.1f, 0.1f}));
        lr.SetWidth(0.06f, 0.06f);
        // Odd points are shifted 0.8 sideways, so the line zigzags down from y = 6.0 to 1.8 and
        // has a corner at each inner point.
        for (int p = 0; p < 8; ++p) lr.SetPosition(p, {-4.0f + 8.0f * float(k) + (p % 2 ? 0.8f : 0.0f), 6.0f - 0.6f * float(p), 1.0f});
    }
}

void BuildPanel(Runtime& rt) {
    auto& canvasObj = rt.CreateObject("Canvas");
    canvasObj.AddComponent<Canvas>();
    // Both anchors get the same point, so an element is placed by an offset from one spot of the
    // canvas; x = 1 is used with negative offsets.
    auto element = [&](const char* name, Vec2 anchor, Vec2 pos, Vec2 size) -> GameObject& {
        auto& o = canvasObj.CreateChild(name);
        auto& r = o.AddComponent<UiRect>();
        r.anchorMin = r.anchorMax = anchor;
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        return o;
    };
    const char* labels[] = {"GAZ", "FREN", "KORNA"};
    for (int i = 0; i < 3; ++i) {
        // Centres lie 170 apart at -110, -280 and -450; at 150 wide, the buttons keep gaps of 20.
        auto& b = element(labels[i], {1, 0}, {-110.0f - 170.0f * float(i), 90}, {150, 110});
        auto& img = b.AddComponent<Image>();
        img.color = i == 1 ? Color(1, 0.25f, 0.25f, 0.96f) : Color(0.28f, 1, 0.3f, 0.96f);
        img.cornerRadius = 22;
        b.AddComponent<Button>();
        auto& t = b.AddComponent<Text>();
        t.text = labels[i];
        t.fontSize = 28;
        t.bold = true;
        t.alignment = TextAnchor::MiddleCenter;
    }
    element("Stick", {0, 0}, {150, 150}, {220, 220}).AddComponent<Joystick>().joystickName = "vincana";
    element("Wheel", {0, 0}, {400, 130}, {180, 180}).AddComponent<SteeringWheel>();
    auto& slider = element("Mesafe", {1, 1}, {-190, -40}, {300, 36}).AddComponent<Slider>();
    slider.value = 0.6f;
    auto& toggle = element("Shaft", {1, 1}, {-300, -100}, {80, 40}).AddComponent<Toggle>();
    toggle.isOn = true;
    auto& quality = element("Quality", {0, 1}, {150, -50}, {220, 44}).AddComponent<Dropdown>();
    quality.options = {"Düşük", "Orta", "Yüksek"};
    // Fixed for the picture; it does not follow --quality, which goes to the renderer alone.
    quality.value = 2;
    auto& info = element("Info", {0.5f, 1}, {0, -50}, {560, 60});
    auto& panel = info.AddComponent<Image>();
    panel.color = Color(0.05f, 0.07f, 0.1f, 0.7f);
    panel.cornerRadius = 14;
    auto& t = info.AddComponent<Text>();
    t.text = "Kargo Bırakıldı — Level Tamamlandı";
    t.fontSize = 26;
    t.color = Colors::White;
    t.alignment = TextAnchor::MiddleCenter;
}

// Nearest rank on a sorted copy, so the caller's order is kept; v must not be empty. With 300
// values the median is index 150 and p95 is index 284 (0.95 * 299 + 0.5 = 284.55, cut down).
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
    Options o = Parse(argc, argv);
    Log::SetStderr(false);
    // Declared first, so it is destroyed last and outlives the renderer and UI system that refer
    // to it.
    Runtime rt;
    Input input;
    Renderer renderer(rt);
    rt.AddSystem(&input);
    rt.SetService<Input>(&input);
    // Read after the runtime, input and renderer are constructed, so their cost counts in the "to
    // main" figure.
    double atMain = ProcessAgeMs();
    auto openStart = Clock::now();
    RendererOptions ro;
    ro.headless = !o.window;
    // With vsync on, frame times would follow the display's refresh and hide the real cost.
    ro.vsync = false;
    ro.width = o.width;
    ro.height = o.height;
    if (!renderer.Open(ro)) {
        std::printf("render_bench: no OpenGL ES 3 context, nothing measured\n");
        return 1;
    }
    double openMs = std::chrono::duration<double, std::milli>(Clock::now() - openStart).count();
    renderer.settings().SetQualityLevel(o.quality);
    // glGetString needs a current context, so this must stay after Open.
    std::printf("render_bench: GL renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Created even with --no-panel: that option leaves out the panel's objects, not the UI system.
    UiSystem ui(rt, &input);
    BuildSite(rt, o.effects);
    if (o.panel) BuildPanel(rt);
    auto frameStart = Clock::now();
    // The time step is fixed whatever the frame really took, so a slow machine advances the scene
    // by the same amount per frame.
    rt.Frame(1.0 / 60);
    // Waits until the GL commands are complete; without it the clock would mostly time their
    // submission.
    glFinish();
    double firstFrame = ProcessAgeMs();
    double firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();

    // The first frame is kept out of these samples, so its one-off costs do not weigh on the
    // median or p95.
    std::vector<double> ms;
    for (int i = 0; i < o.frames; ++i) {
        auto t0 = Clock::now();
        rt.Frame(1.0 / 60);
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    // Saved after the timed loop, so the capture costs no sample; a failed write is reported but
    // leaves the exit code at 0.
    if (!o.shot.empty() && !renderer.SaveScreenshot(o.shot)) std::printf("render_bench: cannot write %s\n", o.shot.c_str());
    std::printf("render_bench: %dx%d quality %d%s, %d frames, %d draw calls per frame\n", renderer.width(),
                renderer.height(), o.quality, o.effects ? " with bloom and sun shafts" : "", o.frames,
                renderer.stats().drawCalls);
    std::printf("  frame time median %.2f ms, p95 %.2f ms (target: median <= 16.6 ms)\n", Percentile(ms, 0.5),
                Percentile(ms, 0.95));
    // The three parts add up to less than the total, since building the site and panel falls
    // between opening and the first frame.
    std::printf("  process start to first drawn frame %.0f ms (target: <= 300 ms): %.0f ms to main, %.0f ms to open,"
                " %.0f ms the first frame\n", firstFrame, atMain, openMs, firstFrameMs);
    return 0;
}
