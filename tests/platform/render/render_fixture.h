#pragma once
// A runtime with an offscreen renderer and helpers to build small scenes and read pixels back.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/render/render.h"

namespace eng::test {

/// Mean colour of a square of pixels around a screen point (pixels, origin bottom-left).
struct Mean {
    float r = 0, g = 0, b = 0;
    float Brightness() const { return (r + g + b) / 3.0f; }
};

inline Mean MeanAround(const std::vector<uint8_t>& rgba, int w, int h, Vec2 p, int half = 4) {
    Mean m;
    int n = 0;
    for (int y = int(p.y) - half; y <= int(p.y) + half; ++y)
        for (int x = int(p.x) - half; x <= int(p.x) + half; ++x) {
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            const uint8_t* px = &rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
            m.r += px[0] / 255.0f;
            m.g += px[1] / 255.0f;
            m.b += px[2] / 255.0f;
            ++n;
        }
    if (n > 0) {
        m.r /= float(n);
        m.g /= float(n);
        m.b /= float(n);
    }
    return m;
}

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        rt.AddSystem(&input);
        rt.SetService<Input>(&input);
        RendererOptions o;
        o.width = 640;
        o.height = 360;
        o.headless = true;
        if (!renderer.Open(o)) GTEST_SKIP() << "no OpenGL ES 3 context can be made here";
    }

    /// A camera tagged "MainCamera" at `pos` looking at `target`.
    Camera& AddCamera(Vec3 pos, Vec3 target) {
        auto& o = rt.CreateObject("Main Camera");
        o.tag = "MainCamera";
        o.transform().SetPosition(pos);
        o.transform().LookAt(target);
        return o.AddComponent<Camera>();
    }

    /// A sun shining along `dir`.
    Light& AddSun(Vec3 dir, bool shadows = true) {
        auto& o = rt.CreateObject("Sun");
        o.transform().SetRotation(LookRotation(dir));
        auto& l = o.AddComponent<Light>();
        l.type = LightType::Directional;
        l.intensity = 1.0f;
        l.shadows = shadows;
        return l;
    }

    MeshRenderer& AddMesh(const std::string& name, const std::string& kind, Vec3 pos, Vec3 size,
                          std::shared_ptr<Material> m) {
        auto& o = rt.CreateObject(name);
        o.transform().SetPosition(pos);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = kind;
        r.size = size;
        r.SetSharedMaterial(0, std::move(m));
        return r;
    }

    /// Draws one frame and reads it back.
    void Shoot() {
        rt.Frame(0.02);
        ASSERT_TRUE(renderer.ReadPixels(px, w, h));
    }

    /// Mean colour where `world` lands on the screen.
    Mean At(const Camera& cam, Vec3 world, int half = 4) const {
        return MeanAround(px, w, h, Vec2(cam.WorldToScreenPoint(world)), half);
    }

    Runtime rt;
    Input input;
    Renderer renderer{rt};
    std::vector<uint8_t> px;
    int w = 0, h = 0;
};

}  // namespace eng::test
