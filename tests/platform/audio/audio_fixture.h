#pragma once
// Shared pieces of the audio tests: a scene with a silent mixer, test clips, and
// measurements of mixed sound.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "tests/support/quiet_log.h"

namespace audiotest {

constexpr int kRate = 48000;
constexpr double kDt = 0.02;  // 960 samples a frame

/// A clip holding one value throughout: the mix level shows gains exactly.
inline std::shared_ptr<eng::AudioClip> ConstantClip(float value, double seconds, int rate = kRate) {
    return std::make_shared<eng::AudioClip>("const", rate, std::vector<float>(size_t(seconds * rate), value));
}

inline float Mean(std::span<const float> s) {
    return s.empty() ? 0.0f : std::accumulate(s.begin(), s.end(), 0.0f) / float(s.size());
}

/// Magnitude of the frequency `hz` in `s` (sample rate `rate`), by correlation with a sinusoid.
inline double Magnitude(std::span<const float> s, int rate, double hz) {
    double re = 0, im = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double ph = 2 * std::numbers::pi * hz * double(i) / rate;
        re += s[i] * std::cos(ph);
        im += s[i] * std::sin(ph);
    }
    return std::hypot(re, im) / double(s.size());
}

/// Strongest frequency between `lowHz` and `highHz`, searched in 0.5 Hz steps.
inline double DominantFrequency(std::span<const float> s, int rate, double lowHz, double highHz) {
    double best = lowHz, bestMag = -1;
    for (double hz = lowHz; hz <= highHz; hz += 0.5) {
        double m = Magnitude(s, rate, hz);
        if (m > bestMag) {
            bestMag = m;
            best = hz;
        }
    }
    return best;
}

/// Sign changes per second.
inline double ZeroCrossingRate(std::span<const float> s, int rate) {
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    return double(crossings) * rate / double(s.size());
}

inline std::string TempPath(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / "santiye_audio_tests";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

/// A scene with a silent mixer at 48 kHz and one object carrying a source.
class AudioScene : public ::testing::Test {
protected:
    test_support::QuietLog quietLog;  // first, so it outlives the rest
    AudioScene() {
        rt.AddSystem(&audio);
        rt.SetService<eng::AudioSystem>(&audio);
    }

    /// An object with a source that does not play on its own.
    eng::AudioSource& AddSource(const std::string& name = "Speaker") {
        auto& src = rt.CreateObject(name).AddComponent<eng::AudioSource>();
        src.playOnAwake = false;
        return src;
    }
    /// Runs frames until `src` stops or `limit` seconds pass; returns the seconds it played.
    double PlayedFor(eng::AudioSource& src, double limit) {
        double t = 0;
        while (src.isPlaying() && t < limit) {
            rt.Frame(kDt);
            t += kDt;
        }
        return t;
    }
    float FrameMean() {
        rt.Frame(kDt);
        return Mean(audio.LastMix());
    }

    eng::AudioSystem audio{eng::AudioSettings{eng::AudioOutput::Silent, kRate}};
    eng::Runtime rt;
};

}  // namespace audiotest
