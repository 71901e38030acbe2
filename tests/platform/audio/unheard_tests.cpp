// A mixer nobody hears advances every source exactly as one that mixes, without summing samples.
#include "tests/platform/audio/audio_fixture.h"

namespace audiotest {
namespace {

using eng::AudioOutput;

/// One scene with a looping source at a changing pitch, a clip that ends, and one-shots.
struct Scene {
    // Both systems and services are registered before the objects exist and before either source
    // plays. Two scenes built this way differ only in the output passed in, which is what lets
    // their sources be compared frame by frame.
    explicit Scene(AudioOutput output) : audio(eng::AudioSettings{output, kRate}) {
        rt.AddSystem(&audio);
        rt.SetService<eng::AudioSystem>(&audio);
        auto& o = rt.CreateObject("Speaker");
        loop = &o.AddComponent<eng::AudioSource>();
        loop->playOnAwake = false;
        loop->loop = true;
        loop->clip = eng::AssetRef<eng::AudioClip>(eng::SynthClip("engine"));
        once = &o.AddComponent<eng::AudioSource>();
        once->playOnAwake = false;
        once->clip = eng::AssetRef<eng::AudioClip>(ConstantClip(0.25f, 0.37, 44100));
        loop->Play();
        once->Play();
    }
    void Frame(int i) {
        // Pitch climbs from 0.6 to 2.05 over 30 frames and then drops back, so the read position
        // moves by a different amount from frame to frame. A beep starts when i is a multiple of
        // 17, so six times in a 90-frame run, while Frame(1) starts none.
        loop->pitch = 0.6f + 0.05f * float(i % 30);
        once->pitch = 1.3f;
        if (i % 17 == 0) loop->PlayOneShot(eng::AssetRef<eng::AudioClip>(eng::SynthClip("beep")), 0.5f);
        rt.Frame(kDt);
    }
    // Declared before the runtime so that it is destroyed after it: the runtime holds a raw
    // pointer to this system.
    eng::AudioSystem audio;
    eng::Runtime rt;
    eng::AudioSource* loop = nullptr;
    eng::AudioSource* once = nullptr;
};

TEST(Unheard, PlaybackFollowsAMixingRunExactly) {
    eng::Log::SetStderr(false);
    Scene mixed(AudioOutput::Silent), unheard(AudioOutput::Unheard);
    bool ended = false;
    for (int i = 0; i < 90; ++i) {
        mixed.Frame(i);
        unheard.Frame(i);
        // Times are compared for exact equality, with no tolerance. Stopping at the first mismatch
        // names the frame where the two runs part.
        ASSERT_EQ(unheard.loop->playbackTime(), mixed.loop->playbackTime()) << "frame " << i;
        ASSERT_EQ(unheard.once->isPlaying(), mixed.once->isPlaying()) << "frame " << i;
        ASSERT_EQ(unheard.once->playbackTime(), mixed.once->playbackTime()) << "frame " << i;
        ASSERT_EQ(unheard.loop->OneShotsPlaying(), mixed.loop->OneShotsPlaying()) << "frame " << i;
        ASSERT_EQ(unheard.audio.SamplesMixed(), mixed.audio.SamplesMixed());
        ended |= !mixed.once->isPlaying();
        EXPECT_EQ(Mean(unheard.audio.LastMix()), 0.0f) << "nothing is summed";
    }
    EXPECT_TRUE(ended) << "the short clip ran off its end in both";
    EXPECT_TRUE(mixed.loop->isPlaying());
    // Without this check, two mixers that both summed nothing would pass the loop above.
    EXPECT_NE(Mean(mixed.audio.LastMix()), 0.0f);
}

TEST(Unheard, AWavCaptureMixesAsUsual) {
    eng::Log::SetStderr(false);
    Scene unheard(AudioOutput::Unheard);
    // The capture must be running before the frame: the same output without one leaves a mix whose
    // mean is zero, as the test above expects.
    ASSERT_TRUE(unheard.audio.StartWavCapture(TempPath("unheard.wav")));
    unheard.Frame(1);
    float peak = 0;
    for (float x : unheard.audio.LastMix()) peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.05f);
    EXPECT_TRUE(unheard.audio.StopWavCapture());
}

}  // namespace
}  // namespace audiotest
