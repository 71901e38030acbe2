// The SDL2 device: used when a driver opens, a silent mixer with one log line when not.

#include <cstdlib>

#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/quiet_log.h"

using namespace eng;
using namespace audiotest;

namespace {
void RunBeep(AudioSystem& audio, double seconds) {
    Runtime rt;
    rt.AddSystem(&audio);
    rt.SetService<AudioSystem>(&audio);
    auto& src = rt.CreateObject("Beeper").AddComponent<AudioSource>();
    src.clip = LoadClip("synth:beep");
    src.loop = true;
    src.Play();
    rt.Simulate(seconds, kDt);
}
}  // namespace

TEST(Device, MissingDriverFallsBackToSilentMixingWithOneLogLine) {
    test_support::QuietLog quiet;
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    AudioSystem audio{AudioSettings{AudioOutput::Device, kRate}};
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_EQ(Log::CapturedCount("[audio] no sound device"), 1);
    RunBeep(audio, 0.5);
    EXPECT_EQ(audio.SamplesMixed(), kRate / 2);
    EXPECT_EQ(Log::CapturedCount("[audio]"), 1);
}

TEST(Device, DummyDriverTakesTheMixAndKeepsItsQueueShort) {
    test_support::QuietLog quiet;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem audio{AudioSettings{AudioOutput::Device, kRate, 0.05f}};
    unsetenv("SDL_AUDIODRIVER");
    if (!audio.HasDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    RunBeep(audio, 2.0);
    // Frames run far faster than real time here: the mixer trims to at most twice the latency queued.
    EXPECT_GT(audio.SamplesMixed(), 0);
    EXPECT_LE(audio.SamplesMixed(), int64_t(2 * 0.05 * kRate) + kRate);
    EXPECT_EQ(Log::CapturedCount("[audio]"), 0);
}
