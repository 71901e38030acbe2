// Headroom and the peak limiter: loud sounds on top of each other never reach full scale, quiet
// ones pass at the bus gain, and the gain comes back once the peak is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/platform/audio/audio_fixture.h"

namespace audiotest {
namespace {

float Peak(std::span<const float> s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

struct LimiterCase {
    const char* name;
    float level;    // each of three sources
    float ceiling;  // 0: no limiter
    float expectPeak;
};

class Limiter : public ::testing::TestWithParam<LimiterCase> {};

TEST_P(Limiter, KeepsThePeakUnderTheCeiling) {
    const LimiterCase& c = GetParam();
    eng::Log::SetStderr(false);
    eng::AudioSettings s{eng::AudioOutput::Silent, kRate};
    s.busGain = 0.5f;
    s.limiterCeiling = c.ceiling;
    eng::AudioSystem audio(s);
    eng::Runtime rt;
    rt.AddSystem(&audio);
    rt.SetService<eng::AudioSystem>(&audio);
    for (int i = 0; i < 3; ++i) {
        auto& src = rt.CreateObject("S" + std::to_string(i)).AddComponent<eng::AudioSource>();
        src.playOnAwake = false;
        src.clip = ConstantClip(c.level, 1.0);
        src.Play();
    }
    float peak = 0;
    for (int f = 0; f < 10; ++f) {
        rt.Frame(kDt);
        peak = std::max(peak, Peak(audio.LastMix()));
    }
    EXPECT_NEAR(peak, c.expectPeak, 1e-4f);
    rt.RemoveSystem(&audio);
    eng::Log::SetStderr(true);
}

INSTANTIATE_TEST_SUITE_P(
    Mix, Limiter,
    ::testing::Values(LimiterCase{"QuietPassesAtTheBusGain", 0.2f, 0.89f, 0.3f},      // 3 x 0.2 x 0.5
                      LimiterCase{"LoudStopsAtTheCeiling", 0.9f, 0.89f, 0.89f},       // 1.35 asked
                      LimiterCase{"WithoutTheLimiterItClips", 0.9f, 0.0f, 1.0f}),      // the clamp at full scale
    [](const auto& info) { return std::string(info.param.name); });

TEST(LimiterRelease, TheGainComesBackAfterThePeak) {
    eng::Log::SetStderr(false);
    eng::AudioSettings s{eng::AudioOutput::Silent, kRate};
    s.limiterCeiling = 0.5f;
    s.limiterRelease = 0.1f;
    eng::AudioSystem audio(s);
    eng::Runtime rt;
    rt.AddSystem(&audio);
    rt.SetService<eng::AudioSystem>(&audio);
    auto& loud = rt.CreateObject("Loud").AddComponent<eng::AudioSource>();
    loud.playOnAwake = false;
    loud.clip = ConstantClip(1.0f, 0.1);
    loud.Play();
    for (int f = 0; f < 5; ++f) rt.Frame(kDt);
    EXPECT_NEAR(audio.limiterGain(), 0.5f, 0.01f) << "held down while the peak lasts";
    for (int f = 0; f < 50; ++f) rt.Frame(kDt);  // a second of silence
    EXPECT_GT(audio.limiterGain(), 0.99f);
    rt.RemoveSystem(&audio);
    eng::Log::SetStderr(true);
}

}  // namespace
}  // namespace audiotest
