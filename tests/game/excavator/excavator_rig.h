#pragma once
// The least excavator the component tests need: a root with the animator, ResetSpeed and
// ExcavatorScript; two track pivots 2.4 apart, tread meshes, four wheels; boom, stick,
// bucket and door moved by 2-second clips with end-of-travel events.

#include <gtest/gtest.h>

#include <string>

#include "game/excavator/excavator_script.h"
#include "game/excavator/reset_speed.h"
#include "platform/anim/animator.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "tests/support/quiet_log.h"

using namespace excavator;

namespace excavator_test {

constexpr float kDt = 0.02f;
constexpr float kGauge = 2.4f;  // between the track pivots
constexpr float kJointClip = 2;  // seconds of each joint clip at speed 1

struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return info.param.name;
    }
};

class ExcavatorRig {
public:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    ExcavatorRig();
    ~ExcavatorRig();

    eng::Runtime rt;
    eng::Input input;
    eng::GameObject* root = nullptr;
    ExcavatorScript* ex = nullptr;
    eng::Animator* anim = nullptr;
    ResetSpeed* reset = nullptr;

    void Frame() { rt.Frame(kDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Simulate(double s) { rt.Simulate(s, kDt); }
    /// Holds a key for the next frames (goes down in the next frame).
    void Press(eng::Key k) { input.PressKey(k); }
    void Release(eng::Key k) { input.ReleaseKey(k); }
    /// One frame with `k` pressed in it, released before the next.
    void Tap(eng::Key k) {
        Press(k);
        Frame();
        Release(k);
    }

    float F(const char* p) const { return anim->GetFloat(p); }
    int I(const char* p) const { return anim->GetInteger(p); }
    eng::Transform& T(const char* path) const { return rt.Find(path)->transform(); }
};

}  // namespace excavator_test
