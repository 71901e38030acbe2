#pragma once
// The least scene for the control components: runtime, input and a silent mixer,
// with helpers to press keys and step frames.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "tests/support/quiet_log.h"

namespace controltest {

constexpr double kDt = 0.02;
/// Sample value of the quiet clips.
constexpr float kQuietLevel = 0.01f;

/// A quiet clip lasting `seconds`, so tests can see whether it is still sounding.
inline eng::AssetRef<eng::AudioClip> QuietClip(const char* name, double seconds) {
    constexpr int kRate = 8000;
    return eng::AssetRef<eng::AudioClip>(
        std::make_shared<eng::AudioClip>(name, kRate, std::vector<float>(size_t(kRate * seconds), kQuietLevel)));
}

class ControlScene : public ::testing::Test {
protected:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    ControlScene() {
        rt.AddSystem(&input);
        rt.SetService<eng::Input>(&input);
        rt.AddSystem(&audio);
        rt.SetService<eng::AudioSystem>(&audio);
    }

    /// Presses `k` so that it goes down in the next frame, runs that frame and releases it.
    void Tap(eng::Key k, double dt = kDt) {
        input.PressKey(k);
        rt.Frame(dt);
        input.ReleaseKey(k);
    }
    /// Runs `n` frames of `dt`.
    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) rt.Frame(dt);
    }

    // The systems outlive the scene: sources leave the mixer as the scene goes.
    eng::Input input;
    eng::AudioSystem audio;
    eng::Runtime rt;
};

}  // namespace controltest
