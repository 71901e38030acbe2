// Synthesised clips: every kind exists, sounds, fits the timings the game gives it,
// and the loops wrap without a click.

#include <algorithm>

#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/quiet_log.h"

using namespace eng;
using namespace audiotest;

namespace {

struct SynthCase {
    const char* kind;
    float minSeconds, maxSeconds;
    bool loops;
};

float Peak(std::span<const float> s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

/// Largest jump between neighbouring samples.
float LargestStep(const std::vector<float>& s) {
    float m = 0;
    for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
    return m;
}

}  // namespace

class SynthKinds : public ::testing::TestWithParam<SynthCase> {};

TEST_P(SynthKinds, IsAudibleAndSizedForItsUse) {
    const SynthCase& c = GetParam();
    auto clip = SynthClip(c.kind);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), std::string("synth:") + c.kind);
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    float peak = Peak(clip->samples());
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 1.0f);
    if (c.loops) {
        // The wrap from the last sample to the first is no bigger than steps inside the clip.
        const auto& s = clip->samples();
        EXPECT_LE(std::abs(s.front() - s.back()), LargestStep(s) * 1.01f);
    }
}

// Start and stop lengths follow the machine switcher: the loop is set 0.64 s after the start
// sound begins, and the machine is switched off 1.508 s after the stop sound begins.
INSTANTIATE_TEST_SUITE_P(Synth, SynthKinds,
                         ::testing::Values(SynthCase{"engine", 0.5f, 2.0f, true},
                                           SynthCase{"engine_start", 0.64f, 0.9f, false},
                                           SynthCase{"engine_stop", 1.0f, 1.508f, false},
                                           SynthCase{"hydraulic", 0.5f, 2.0f, true},
                                           SynthCase{"alarm", 0.5f, 2.0f, true},
                                           SynthCase{"door", 0.1f, 1.0f, false},
                                           SynthCase{"coupling", 0.1f, 1.0f, false},
                                           SynthCase{"turn_signal", 0.6f, 0.6f, true},
                                           SynthCase{"beep", 0.05f, 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST(Synth, EveryListedKindIsMadeWithTheLengthKnownBeforehand) {
    for (std::string_view kind : kSynthClipKinds) {
        auto clip = SynthClip(kind);
        ASSERT_TRUE(clip) << kind;
        const size_t promised = clip->sampleCount();  // before the samples are made
        EXPECT_GT(promised, 0u) << kind;
        EXPECT_EQ(clip->samples().size(), promised) << kind;  // the debug build also asserts the maker's own length
    }
}

TEST(Synth, EngineRumblesAtFortyHertz) {
    auto clip = SynthClip("engine");
    EXPECT_NEAR(DominantFrequency(clip->samples(), clip->sampleRate(), 20, 400), 40.0, 1.0);
}

TEST(Synth, EngineStopRunsDownInPitchAndLevel) {
    auto clip = SynthClip("engine_stop");
    std::span<const float> s = clip->samples();
    const size_t tenth = size_t(clip->sampleRate() / 10);
    auto first = s.subspan(0, tenth * 2), late = s.subspan(tenth * 8, tenth * 2);
    EXPECT_GT(ZeroCrossingRate(first, clip->sampleRate()), 1.5 * ZeroCrossingRate(late, clip->sampleRate()));
    EXPECT_GT(Peak(first), 3 * Peak(late));
}

TEST(Synth, TurnSignalClicksTwicePerLoop) {
    auto clip = SynthClip("turn_signal");
    std::span<const float> s = clip->samples();
    const size_t ms = size_t(clip->sampleRate() / 1000);
    EXPECT_GT(Peak(s.subspan(0, 20 * ms)), 0.3f);
    EXPECT_LT(Peak(s.subspan(100 * ms, 150 * ms)), 0.05f);
    EXPECT_GT(Peak(s.subspan(300 * ms, 20 * ms)), 0.3f);
    EXPECT_LT(Peak(s.subspan(400 * ms, 150 * ms)), 0.05f);
}

TEST(Synth, UnknownKindIsLoggedAndGivesNothing) {
    test_support::QuietLog quiet;
    EXPECT_EQ(SynthClip("tuba"), nullptr);
    EXPECT_EQ(LoadClip("synth:tuba"), nullptr);
    EXPECT_EQ(Log::CapturedCount("tuba"), 2);
}

TEST(Synth, SameKindGivesTheSameSamples) {
    EXPECT_EQ(SynthClip("hydraulic")->samples(), SynthClip("hydraulic")->samples());
}
