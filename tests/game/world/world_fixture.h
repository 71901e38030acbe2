#pragma once
// The least scenes for the ambient world's tests: lamp heads built in code (each lamp a
// renderer whose second material is its glass), a timeline of what the lamps show frame
// by frame, and a physics world for the crossing and traffic cases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/tl_graphics_control.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "tests/support/quiet_log.h"

namespace world_test {

/// A renderer with a housing and a glass slot.
inline eng::MeshRenderer& LampRenderer(eng::GameObject& head, const std::string& name) {
    auto& o = head.CreateChild(name);
    auto& r = o.AddComponent<eng::MeshRenderer>();
    r.SetSharedMaterial(0, eng::MakeMaterial(eng::Colors::Black));
    r.SetSharedMaterial(1, eng::MakeMaterial(eng::Colors::White));
    return r;
}

inline std::shared_ptr<eng::Texture> Map(const std::string& name) {
    auto t = eng::Texture::Solid(eng::Colors::White);
    t->name = name;
    return t;
}

/// A car head: red, yellow, green and arrow lamps. Built inactive so that its creation step
/// runs when the test activates it (after the controller's, as a scene may order them).
inline world::ViewCarSemaphore& CarHead(eng::Runtime& rt, const std::string& name, bool active = true) {
    auto& o = rt.CreateObject(name);
    o.SetActive(false);
    auto& red = LampRenderer(o, "Red");
    auto& yellow = LampRenderer(o, "Yellow");
    auto& green = LampRenderer(o, "Green");
    auto& arrow = LampRenderer(o, "Arrow");
    auto& head = o.AddComponent<world::ViewCarSemaphore>();
    head.mshR = red;
    head.mshY = yellow;
    head.mshG = green;
    head.mshA = arrow;
    head.redG = Map("red");
    head.yellowG = Map("yellow");
    head.greenG = Map("green");
    head.arrowG = Map("arrow");
    if (active) o.SetActive(true);
    return head;
}

inline world::ViewPeopleSemaphore& PeopleHead(eng::Runtime& rt, const std::string& name, bool active = true) {
    auto& o = rt.CreateObject(name);
    o.SetActive(false);
    auto& red = LampRenderer(o, "Red");
    auto& green = LampRenderer(o, "Green");
    auto& head = o.AddComponent<world::ViewPeopleSemaphore>();
    head.mshR = red;
    head.mshG = green;
    head.redG = Map("red");
    head.greenG = Map("green");
    if (active) o.SetActive(true);
    return head;
}

inline bool Lit(const eng::Ref<eng::MeshRenderer>& r) {
    return world::IsLit(r->DrawnMaterial(1));
}

/// What a car head shows: the letters of its lit lamps ("R", "RY", "G", "GA", "RA", "" ...).
inline std::string Show(const world::ViewCarSemaphore& h) {
    std::string s;
    if (Lit(h.mshR)) s += 'R';
    if (Lit(h.mshY)) s += 'Y';
    if (Lit(h.mshG)) s += 'G';
    if (Lit(h.mshA)) s += 'A';
    return s.empty() ? "-" : s;
}
inline std::string Show(const world::ViewPeopleSemaphore& h) {
    std::string s;
    if (Lit(h.mshR)) s += 'r';
    if (Lit(h.mshG)) s += 'g';
    return s.empty() ? "-" : s;
}

/// Runs of equal frames: what was shown and for how long.
struct Run {
    std::string shown;
    double seconds;
};

class Timeline {
public:
    void Add(const std::string& shown, double dt) {
        if (!runs_.empty() && runs_.back().shown == shown)
            runs_.back().seconds += dt;
        else
            runs_.push_back({shown, dt});
    }
    const std::vector<Run>& runs() const { return runs_; }
    /// The runs joined as "shown:seconds" for messages.
    std::string Text() const {
        std::string out;
        for (auto& r : runs_) out += r.shown + ":" + std::to_string(r.seconds).substr(0, 5) + " ";
        return out;
    }

private:
    std::vector<Run> runs_;
};

class WorldTest : public ::testing::Test {
protected:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    /// Steps `seconds` of frames, sampling `sample()` after each into the timeline.
    template <class F> void Record(double seconds, F&& sample, double dt = 0.02) {
        const int frames = int(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) {
            rt.Frame(dt);
            timeline.Add(sample(), dt);
        }
    }
    Timeline timeline;
    eng::Runtime rt;
};

}  // namespace world_test
