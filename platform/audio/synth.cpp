// Sounds made from code, so a fresh checkout has every machine sound without
// shipping recordings. Loops hold whole numbers of cycles so they wrap cleanly.

#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/log.h"

namespace eng {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRate = kSynthSampleRate;
constexpr float kPeak = 0.8f;  // loudest sample after normalising

using Samples = std::vector<float>;

Samples Silence(double seconds) { return Samples(size_t(std::lround(seconds * kRate)), 0.0f); }
double TimeOf(size_t i) { return double(i) / kRate; }

/// Deterministic white noise in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

/// One-pole low-pass filter with its corner at `hz`.
class LowPass {
public:
    explicit LowPass(double hz) : a_(float(1.0 - std::exp(-kTwoPi * hz / kRate))) {}
    float Step(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0;
};

/// Filtered noise between `lowHz` and `highHz`, `seconds` long; the top falls off at
/// 12 dB per octave so raising the pitch does not fold hiss back down.
Samples BandNoise(double seconds, double lowHz, double highHz, uint32_t seed) {
    Samples out = Silence(seconds);
    Noise n(seed);
    LowPass hi1(highHz), hi2(highHz), lo(lowHz);
    for (float& s : out) {
        float x = hi2.Step(hi1.Step(n.Next()));
        s = x - lo.Step(x);
    }
    return out;
}

/// Noise that wraps without a seam: the tail is faded into the head.
Samples LoopedNoise(double seconds, double lowHz, double highHz, uint32_t seed) {
    const size_t n = Silence(seconds).size();
    const size_t fade = n / 8;
    Samples raw = BandNoise(seconds + double(fade) / kRate, lowHz, highHz, seed);
    Samples out(raw.begin(), raw.begin() + long(n));
    for (size_t i = 0; i < fade; ++i) {
        float w = float(i) / float(fade);
        out[i] = raw[i] * w + raw[n + i] * (1.0f - w);
    }
    return out;
}

/// Engine harmonics at running phase `phase` (radians of the firing frequency).
float Rumble(double phase) {
    static constexpr float kAmp[] = {1.0f, 0.6f, 0.45f, 0.3f, 0.2f, 0.12f, 0.08f, 0.05f};
    static constexpr float kPhase[] = {0.0f, 1.3f, 2.1f, 0.4f, 2.9f, 1.7f, 0.8f, 2.4f};
    float s = 0;
    for (int k = 0; k < 8; ++k) s += kAmp[k] * float(std::sin(double(k + 1) * phase + kPhase[k]));
    return s;
}

/// Rumble whose firing frequency (Hz) and level follow functions of time.
Samples SweptRumble(double seconds, const std::function<double(double)>& hz,
                    const std::function<float(double)>& level) {
    Samples out = Silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = TimeOf(i);
        phase += kTwoPi * hz(t) / kRate;
        out[i] = Rumble(phase) * level(t);
    }
    return out;
}

/// Adds a decaying sine at `hz` starting at `start` seconds, time constant `tau` seconds.
void AddPing(Samples& s, double start, double hz, double tau, float amp) {
    for (size_t i = size_t(start * kRate); i < s.size(); ++i) {
        double t = TimeOf(i) - start;
        s[i] += amp * float(std::exp(-t / tau) * std::sin(kTwoPi * hz * t));
    }
}

/// Adds a burst of noise starting at `start` seconds that decays with time constant `tau`.
void AddBurst(Samples& s, double start, double tau, double lowHz, double highHz, float amp, uint32_t seed) {
    Samples n = BandNoise(tau * 6, lowHz, highHz, seed);
    size_t at = size_t(start * kRate);
    for (size_t i = 0; i < n.size() && at + i < s.size(); ++i)
        s[at + i] += amp * n[i] * float(std::exp(-TimeOf(i) / tau));
}

void Normalise(Samples& s) {
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::abs(x));
    if (peak > 0)
        for (float& x : s) x *= kPeak / peak;
}

float Smooth(double x) { return float(std::clamp(x, 0.0, 1.0)); }

// --- The kinds ---

/// 1 s loop, 40 Hz firing frequency with whole-number harmonics and a 20 Hz lope.
Samples Engine() {
    Samples s = SweptRumble(1.0, [](double) { return 40.0; },
                            [](double t) { return 1.0f - 0.25f * float(std::cos(kTwoPi * 20.0 * t)); });
    Samples hiss = LoopedNoise(1.0, 200, 1500, 11);
    for (size_t i = 0; i < s.size(); ++i) s[i] += 0.6f * hiss[i];
    return s;
}

/// Starter cranking (compression pulses) until 0.45 s, then the engine catches and settles.
Samples EngineStart() {
    Samples s = Silence(0.7);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = TimeOf(i);
        double crankHz = 7.0 + 8.0 * t;
        phase += kTwoPi * crankHz / kRate;
        float pulse = float(std::pow(0.5 + 0.5 * std::sin(phase), 6.0));
        float crank = t < 0.45 ? pulse * 0.8f * float(std::sin(kTwoPi * 90.0 * t)) : 0.0f;
        s[i] = crank + 0.15f * float(std::sin(kTwoPi * (320.0 + 80.0 * t) * t)) * Smooth((0.45 - t) * 20.0);
    }
    Samples caught = SweptRumble(0.7, [](double t) { return t < 0.45 ? 25.0 : 25.0 + 15.0 * Smooth((t - 0.45) / 0.15); },
                                 [](double t) { return Smooth((t - 0.42) / 0.05); });
    for (size_t i = 0; i < s.size(); ++i) s[i] += caught[i];
    return s;
}

/// 1.5 s run-down: the firing frequency falls from 40 to about 8 Hz as the level dies.
Samples EngineStop() {
    return SweptRumble(1.5, [](double t) { return 8.0 + 32.0 * std::exp(-t / 0.45); },
                       [](double t) { return float(std::exp(-t / 0.5)) * Smooth((1.5 - t) * 10.0); });
}

/// 1 s loop: pump hum at 100 Hz under a hiss of oil, with a slow 4 Hz swell.
Samples Hydraulic() {
    Samples s = LoopedNoise(1.0, 400, 4000, 23);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = TimeOf(i);
        float hum = 0.3f * float(std::sin(kTwoPi * 100 * t)) + 0.15f * float(std::sin(kTwoPi * 200 * t + 1.0)) +
                    0.08f * float(std::sin(kTwoPi * 300 * t + 2.0));
        s[i] = (2.0f * s[i] + hum) * (0.85f + 0.15f * float(std::sin(kTwoPi * 4 * t)));
    }
    return s;
}

/// 1 s loop: 880 Hz then 660 Hz, half a second each.
Samples Alarm() {
    Samples s = Silence(1.0);
    const double ramp = 0.005;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = TimeOf(i);
        double local = std::fmod(t, 0.5);
        double hz = t < 0.5 ? 880 : 660;
        float edge = Smooth(std::min(local, 0.5 - local) / ramp);
        double ph = kTwoPi * hz * t;
        s[i] = edge * float(std::sin(ph) + 0.3 * std::sin(3 * ph));
    }
    return s;
}

/// Latch click, then the heavy thud of the door panel.
Samples Door() {
    Samples s = Silence(0.5);
    AddBurst(s, 0.0, 0.004, 2000, 8000, 0.5f, 31);
    AddPing(s, 0.015, 70, 0.08, 1.0f);
    AddPing(s, 0.015, 140, 0.05, 0.4f);
    AddBurst(s, 0.015, 0.03, 80, 600, 1.2f, 37);
    return s;
}

/// Metallic clank of the coupling jaw, then the softer click of its latch.
Samples Coupling() {
    Samples s = Silence(0.45);
    static constexpr double kHz[] = {520, 1370, 2610, 3900};
    static constexpr double kTau[] = {0.12, 0.08, 0.05, 0.03};
    for (int k = 0; k < 4; ++k) {
        AddPing(s, 0.0, kHz[k], kTau[k], 0.5f);
        AddPing(s, 0.14, kHz[k] * 1.1, kTau[k] * 0.5, 0.2f);
    }
    AddBurst(s, 0.0, 0.008, 1000, 9000, 1.0f, 41);
    return s;
}

/// 0.6 s loop of the flasher relay: a tick at 0 s and a lower tock at 0.3 s.
Samples TurnSignal() {
    Samples s = Silence(0.6);
    AddPing(s, 0.0, 2100, 0.006, 0.8f);
    AddPing(s, 0.0, 3300, 0.004, 0.4f);
    AddBurst(s, 0.0, 0.003, 2000, 9000, 0.4f, 53);
    AddPing(s, 0.3, 1250, 0.008, 0.6f);
    AddBurst(s, 0.3, 0.003, 1000, 6000, 0.3f, 59);
    for (size_t i = size_t(0.55 * kRate); i < s.size(); ++i) s[i] = 0;  // quiet tail so the loop wraps on silence
    return s;
}

/// 0.2 s tone at 1000 Hz with soft edges.
Samples Beep() {
    Samples s = Silence(0.2);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = TimeOf(i);
        s[i] = Smooth(std::min(t, 0.2 - t) / 0.005) * float(std::sin(kTwoPi * 1000 * t));
    }
    return s;
}

/// 4 s loop of a distant building site: low wind and far traffic, with a slow swell.
Samples Site() {
    Samples s = LoopedNoise(4.0, 60, 500, 23);
    Samples air = LoopedNoise(4.0, 800, 3000, 29);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = TimeOf(i);
        s[i] = (0.8f + 0.2f * float(std::sin(kTwoPi * 0.25 * t))) * s[i] + 0.15f * air[i];
    }
    return s;
}

struct SynthKind {
    std::string_view name;
    Samples (*make)();
    double seconds;  // the length `make` gives, known before the samples are made
};

constexpr SynthKind kKinds[] = {
    {"engine", Engine, 1.0},         {"engine_start", EngineStart, 0.7}, {"engine_stop", EngineStop, 1.5},
    {"hydraulic", Hydraulic, 1.0},   {"alarm", Alarm, 1.0},              {"door", Door, 0.5},
    {"coupling", Coupling, 0.45},    {"turn_signal", TurnSignal, 0.6},   {"beep", Beep, 0.2},
    {"site", Site, 4.0},
};
static_assert(std::size(kKinds) == std::size(kSynthClipKinds), "every listed kind has a maker");

}  // namespace

std::shared_ptr<AudioClip> MakeSynthClip(std::string_view kind) {
    for (const SynthKind& k : kKinds) {
        if (k.name != kind) continue;
        // The samples are made when first asked for: a run that nobody hears never needs them.
        return std::make_shared<AudioClip>("synth:" + std::string(kind), kSynthSampleRate,
                                           Silence(k.seconds).size(), [make = k.make] {
                                               Samples s = make();
                                               Normalise(s);
                                               return s;
                                           });
    }
    return nullptr;
}

std::shared_ptr<AudioClip> SynthClip(std::string_view kind) {
    auto clip = MakeSynthClip(kind);
    if (!clip) Log::Warn("audio", "unknown synthesised clip '" + std::string(kind) + "'");
    return clip;
}

}  // namespace eng
