// Sources in a running scene: looping, ending, pitch, one-shots, volumes,
// disabled sources and distance attenuation, read from the mixed frames.

#include "tests/platform/audio/audio_fixture.h"

using namespace eng;
using namespace audiotest;

using SourceTest = AudioScene;

TEST_F(SourceTest, LoopedClipKeepsPlayingAndPlainClipStopsAtItsEnd) {
    auto& looped = AddSource("Looped");
    auto& plain = AddSource("Plain");
    // Both sources share one clip object, yet each keeps its own place in it.
    looped.clip = plain.clip = ConstantClip(0.25f, 0.5);
    looped.loop = true;
    looped.Play();
    plain.Play();
    // With constant clips the mean of a frame is the sum of the levels: 0.25 + 0.25.
    EXPECT_NEAR(FrameMean(), 0.5f, 1e-5f);
    rt.Simulate(2.0, kDt);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_FALSE(plain.isPlaying());
    // A clip that has run out goes back to the start; it does not stay at its end.
    EXPECT_FLOAT_EQ(plain.playbackTime(), 0.0f);
    EXPECT_NEAR(FrameMean(), 0.25f, 1e-5f);  // only the loop is left
}

struct DurationCase {
    float pitch;
    int clipRate;
    double seconds;
};
class PitchDuration : public AudioScene, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(PitchDuration, ClipLastsItsLengthOverPitch) {
    const DurationCase& c = GetParam();
    auto& src = AddSource();
    src.clip = ConstantClip(0.5f, 1.0, c.clipRate);
    src.pitch = c.pitch;
    src.Play();
    // PlayedFor counts whole frames, so the time can run over by part of a frame; the margin is
    // one and a half.
    EXPECT_NEAR(PlayedFor(src, 5.0), c.seconds, kDt * 1.5);
}

// The clips are all 1 s long, so the time is 1 / pitch whatever the clip's own sample rate. Pitch
// 9 lasts 1/3 s and not 1/9, which shows that the pitch is held at 3.
INSTANTIATE_TEST_SUITE_P(Source, PitchDuration,
                         ::testing::Values(DurationCase{1.0f, kRate, 1.0}, DurationCase{2.0f, kRate, 0.5},
                                           DurationCase{0.5f, kRate, 2.0}, DurationCase{1.0f, 22050, 1.0},
                                           DurationCase{2.0f, 11025, 0.5}, DurationCase{9.0f, kRate, 1.0 / 3}));

TEST_F(SourceTest, PitchChangeIsHeardInTheNextMixedFrame) {
    auto& src = AddSource();
    // A ramp from 0 to 1 over one second: the position read back shows the playback rate.
    std::vector<float> ramp(kRate);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / kRate;
    src.clip = std::make_shared<AudioClip>("ramp", kRate, ramp);
    src.Play();
    rt.Frame(kDt);
    src.pitch = 2.0f;
    rt.Frame(kDt);
    auto mix = audio.LastMix();
    // At pitch 2 a frame of 0.02 s covers 0.04 of the ramp. First to last sample is one step short
    // of that, well within the margin.
    EXPECT_NEAR(mix.back() - mix.front(), 2 * kDt, 1e-3);
    // One frame at pitch 1 and one at pitch 2 use up three frames' worth of the clip, 0.06 s.
    EXPECT_NEAR(src.playbackTime(), 3 * kDt, 1e-4);
}

TEST_F(SourceTest, OneShotsLayerOverTheMainClipWithoutTouchingIt) {
    auto& src = AddSource();
    src.clip = ConstantClip(0.1f, 1.0);
    src.loop = true;
    src.volume = 0.5f;
    src.Play();
    rt.Frame(kDt);
    src.PlayOneShot(ConstantClip(0.4f, 0.1), 1.0f);
    src.PlayOneShot(ConstantClip(0.4f, 0.2), 0.5f);
    // The source's volume scales the one-shots too, on top of their own: 0.5 x (0.1 + 0.4 x 1 +
    // 0.4 x 0.5) = 0.35.
    EXPECT_NEAR(FrameMean(), 0.5f * (0.1f + 0.4f + 0.2f), 1e-5f);
    EXPECT_EQ(src.OneShotsPlaying(), 2);
    rt.Simulate(0.1, kDt);
    // With the frame measured above, 0.12 s have passed: the 0.1 s shot is over and the 0.2 s one
    // still sounds.
    EXPECT_EQ(src.OneShotsPlaying(), 1);
    rt.Simulate(0.1, kDt);
    EXPECT_EQ(src.OneShotsPlaying(), 0);
    EXPECT_NEAR(FrameMean(), 0.05f, 1e-5f);
    EXPECT_TRUE(src.isPlaying());
    // 13 frames have run since Play: 1 + 1 + 5 + 5 + 1, times 0.02 s.
    EXPECT_NEAR(src.playbackTime(), 0.26f, 1e-4f);  // the main clip went on undisturbed
}

TEST_F(SourceTest, StopEndsTheMainClipButOneShotsPlayOut) {
    // The engine stop: stop the running loop, then the stop sound once on the same source.
    auto& src = AddSource();
    src.clip = ConstantClip(0.2f, 1.0);
    src.loop = true;
    src.Play();
    rt.Frame(kDt);
    src.Stop();
    src.PlayOneShot(ConstantClip(0.3f, 0.1));
    // Stopping again after the one-shot has begun shows that Stop does not cut it off.
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_NEAR(FrameMean(), 0.3f, 1e-5f);
    rt.Simulate(0.1, kDt);
    EXPECT_NEAR(FrameMean(), 0.0f, 1e-6f);
}

TEST_F(SourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
    auto& src = AddSource();
    src.clip = ConstantClip(0.2f, 1.0);
    src.Play();
    rt.Simulate(0.2, kDt);
    src.Pause();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_NEAR(FrameMean(), 0.0f, 1e-6f);
    rt.Simulate(0.5, kDt);
    src.UnPause();
    EXPECT_NEAR(FrameMean(), 0.2f, 1e-5f);
    // 0.2 s before the pause and one frame after it; the 0.52 s in between do not count.
    EXPECT_NEAR(src.playbackTime(), 0.22f, 1e-4f);
    src.Play();  // restarts
    EXPECT_FLOAT_EQ(src.playbackTime(), 0.0f);
}

// The expected level is the clip's 0.8 x volume (at most 1) x master, or 0 when either mute is
// set. For quarter_master that is 0.8 x 0.5 x 0.25 = 0.1.
struct LevelCase {
    const char* name;
    float volume;
    bool mute;
    float master;
    bool systemMuted;
    float expected;
};
class MixLevel : public AudioScene, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(MixLevel, VolumeMuteAndMasterScaleTheMix) {
    const LevelCase& c = GetParam();
    auto& src = AddSource();
    src.clip = ConstantClip(0.8f, 0.1);
    src.volume = c.volume;
    src.mute = c.mute;
    audio.SetMasterVolume(c.master);
    audio.SetMuted(c.systemMuted);
    src.Play();
    EXPECT_NEAR(FrameMean(), c.expected, 1e-5f);
    // Silenced sources still run: the clip ends on time.
    EXPECT_NEAR(PlayedFor(src, 1.0), 0.1 - kDt, kDt / 2);
}

INSTANTIATE_TEST_SUITE_P(Source, MixLevel,
                         ::testing::Values(LevelCase{"full", 1, false, 1, false, 0.8f},
                                           LevelCase{"half_volume", 0.5f, false, 1, false, 0.4f},
                                           LevelCase{"volume_above_one_is_one", 4, false, 1, false, 0.8f},
                                           LevelCase{"muted_source", 1, true, 1, false, 0.0f},
                                           LevelCase{"quarter_master", 0.5f, false, 0.25f, false, 0.1f},
                                           LevelCase{"muted_system", 1, false, 1, true, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SourceTest, LoudMixIsClampedNotWrapped) {
    for (int i = 0; i < 3; ++i) {
        auto& s = AddSource();
        s.clip = ConstantClip(0.6f, 1.0);
        s.Play();
    }
    // The sum would be 3 x 0.6 = 1.8.
    EXPECT_FLOAT_EQ(FrameMean(), 1.0f);
}

TEST_F(SourceTest, DisabledSourceOrInactiveObjectIsSilent) {
    auto& src = AddSource();
    src.clip = ConstantClip(0.5f, 2.0);
    src.loop = true;
    src.Play();
    EXPECT_NEAR(FrameMean(), 0.5f, 1e-5f);
    src.SetEnabled(false);
    // Disabling stops the clip and does not merely pause it, so a new Play is needed once the
    // source is on again.
    EXPECT_FALSE(src.isPlaying());
    EXPECT_NEAR(FrameMean(), 0.0f, 1e-6f);
    src.Play();  // refused, with one log line however often it is asked
    src.PlayOneShot(ConstantClip(0.5f, 1.0));
    EXPECT_NEAR(FrameMean(), 0.0f, 1e-6f);
    // The refused Play and PlayOneShot share this single line, which names the object.
    EXPECT_EQ(Log::CapturedCount("disabled audio source: Speaker"), 1);

    src.SetEnabled(true);
    src.Play();
    EXPECT_NEAR(FrameMean(), 0.5f, 1e-5f);
    src.gameObject().SetActive(false);
    EXPECT_NEAR(FrameMean(), 0.0f, 1e-6f);
}

TEST_F(SourceTest, PlayOnAwakePlaysWhenTheSourceComesOn) {
    auto& obj = rt.CreateObject("Alarm");
    // Switched off before the source is added, so the clip can be set before the source comes on.
    // AddSource is not used because it turns playOnAwake off.
    obj.SetActive(false);
    auto& src = obj.AddComponent<AudioSource>();
    src.clip = ConstantClip(0.3f, 1.0);
    EXPECT_NEAR(FrameMean(), 0.0f, 1e-6f);
    obj.SetActive(true);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_NEAR(FrameMean(), 0.3f, 1e-5f);
}

TEST_F(SourceTest, NewClipWhilePlayingStopsUntilPlay) {
    auto& src = AddSource();
    src.clip = ConstantClip(0.3f, 1.0);
    src.Play();
    rt.Frame(kDt);
    // Changing the clip neither carries the place over nor starts the new sound.
    src.clip = ConstantClip(0.6f, 1.0);
    EXPECT_NEAR(FrameMean(), 0.0f, 1e-6f);
    EXPECT_FALSE(src.isPlaying());
    src.Play();
    EXPECT_NEAR(FrameMean(), 0.6f, 1e-5f);
}

TEST_F(SourceTest, DestroyedSourceLeavesTheMix) {
    auto& src = AddSource();
    src.clip = ConstantClip(0.3f, 1.0);
    src.Play();
    rt.Destroy(src.gameObject());
    // A frame passes before the measurement, and src must not be used after the destroy.
    rt.Frame(kDt);
    EXPECT_NEAR(FrameMean(), 0.0f, 1e-6f);
}

struct SpatialCase {
    float blend;
    float distance;
    float expected;
};
class Spatial : public AudioScene, public ::testing::WithParamInterface<SpatialCase> {};

TEST_P(Spatial, BlendAttenuatesByDistanceToTheListener) {
    const SpatialCase& c = GetParam();
    auto& cam = rt.CreateObject("Main Camera");
    cam.AddComponent<AudioListener>();
    cam.transform().SetPosition({5, 0, 0});
    auto& src = AddSource();
    // Same x as the listener, so the distance is the z value alone.
    src.transform().SetPosition({5, 0, c.distance});
    src.clip = ConstantClip(1.0f, 1.0);
    src.spatialBlend = c.blend;
    src.minDistance = 2;
    src.maxDistance = 50;
    src.Play();
    EXPECT_NEAR(FrameMean(), c.expected, 1e-4f);
}

// At full blend the gain is minDistance / distance, with the distance held between 2 and 50: 2 / 8
// = 0.25, 1 counts as 2 and gives 1, 500 counts as 50 and gives 0.04. Blend 0.5 mixes that with
// the plain level: 0.5 x 1 + 0.5 x 0.25 = 0.625.
INSTANTIATE_TEST_SUITE_P(Source, Spatial,
                         ::testing::Values(SpatialCase{0, 40, 1}, SpatialCase{1, 1, 1}, SpatialCase{1, 2, 1},
                                           SpatialCase{1, 8, 0.25f}, SpatialCase{0.5f, 8, 0.625f},
                                           SpatialCase{1, 500, 0.04f}));

TEST_F(SourceTest, WithoutAListenerSpatialSourcesAreNotAttenuated) {
    auto& cam = rt.CreateObject("Main Camera");
    auto& listener = cam.AddComponent<AudioListener>();
    auto& src = AddSource();
    src.transform().SetPosition({0, 0, 100});
    src.clip = ConstantClip(0.5f, 1.0);
    src.spatialBlend = 1;
    src.Play();
    // Shows first that the distance does quieten the source while a listener is on; otherwise the
    // last check would prove nothing.
    EXPECT_LT(FrameMean(), 0.01f);
    listener.SetEnabled(false);
    // A disabled listener counts as none, although its component still exists.
    EXPECT_EQ(audio.listener(), nullptr);
    EXPECT_NEAR(FrameMean(), 0.5f, 1e-5f);
}
