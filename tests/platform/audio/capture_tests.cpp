// The mix written to a WAV file in a headless run: read back from the file as a
// person's tools would, the engine's pitch change shows in its frequency.

#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/quiet_log.h"

using namespace eng;
using namespace audiotest;

namespace {

// Stays zero and empty when the file is not a capture, so a bad read shows up in the field checks
// of the tests.
struct WavFile {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0, riffSize = 0, dataSize = 0;
    std::vector<float> samples;
};

/// Reads the capture's 44-byte header and 16-bit samples straight from the file.
WavFile ReadCapture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavFile w;
    // Finding "data" at byte 36 means the 16-byte format block is followed directly by the
    // samples: 12 + 8 + 16 = 36.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 36, "data", 4) != 0)
        return w;
    // WAV numbers are little-endian and are put together byte by byte, so the host's byte order
    // does not matter: 0x80 0xBB gives 0xBB80, which is 48000.
    auto u16 = [&](size_t at) { return uint16_t(b[at] | b[at + 1] << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
    w.riffSize = u32(4);
    w.format = u16(20);
    w.channels = u16(22);
    w.rate = u32(24);
    w.bits = u16(34);
    w.dataSize = u32(40);
    // The cast to int16_t brings the sign back, so 0x8000 becomes -32768 and then -1.0. A lone
    // last byte is left out.
    for (size_t i = 44; i + 1 < b.size(); i += 2) w.samples.push_back(float(int16_t(u16(i))) / 32768.0f);
    return w;
}

/// Drives an engine source's pitch: 1 for the first second, rising to 2 by 3 s, then 2.
class PitchRamp : public Component {
    ENG_COMPONENT(PitchRamp)
public:
    Ref<AudioSource> motorSound;
    void OnFrame() override {
        double t = time().time;
        // Half way up the ramp, at 2 s, this gives 1 + 0.5 = 1.5.
        motorSound->pitch = float(1.0 + std::clamp((t - 1.0) / 2.0, 0.0, 1.0));
    }
};

/// Plays the synthesised engine for 4 s with the pitch ramp, capturing to `path`.
void RecordEngine(const std::string& path) {
    // Declared before the runtime, which is given a pointer to it, so it is destroyed after it.
    // The capture is never stopped by hand; callers open the file once this function has returned
    // and the audio system is gone.
    AudioSystem audio{AudioSettings{AudioOutput::Silent, kRate}};
    Runtime rt;
    rt.AddSystem(&audio);
    rt.SetService<AudioSystem>(&audio);
    ASSERT_TRUE(audio.StartWavCapture(path));
    auto& truck = rt.CreateObject("Truck");
    auto& src = truck.AddComponent<AudioSource>();
    src.clip = LoadClip("synth:engine");
    src.loop = true;
    src.Play();
    truck.AddComponent<PitchRamp>().motorSound = src;
    rt.Simulate(4.0, kDt);
}

}  // namespace

TEST(Capture, EnginePitchRiseShowsInTheWrittenFile) {
    const std::string path = TempPath("engine_pitch.wav");
    RecordEngine(path);
    WavFile w = ReadCapture(path);
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.rate, uint32_t(kRate));
    // 4 s x 48000 samples x 2 bytes = 384000.
    EXPECT_EQ(w.dataSize, 4u * kRate * 2);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 on top of the samples.
    EXPECT_EQ(w.riffSize, w.dataSize + 36);
    ASSERT_EQ(w.samples.size(), size_t(4 * kRate));  // exactly one frame's worth per frame

    std::span<const float> all = w.samples;
    // The first second ends as the ramp begins and the last one starts as it reaches 2, so each
    // has a steady pitch.
    auto first = all.subspan(0, kRate), last = all.subspan(3 * kRate, kRate);
    double f1 = DominantFrequency(first, kRate, 20, 400), f2 = DominantFrequency(last, kRate, 20, 400);
    EXPECT_NEAR(f1, 40.0, 1.5);
    EXPECT_NEAR(f2, 80.0, 2.0);
    double z1 = ZeroCrossingRate(first, kRate), z2 = ZeroCrossingRate(last, kRate);
    // A second measure that needs no frequency search. The ratio cancels how often the waveform
    // crosses zero in one period.
    EXPECT_NEAR(z2 / z1, 2.0, 0.2) << z1 << " " << z2;
}

TEST(Capture, HeadlessRunsWriteTheSameBytes) {
    const std::string a = TempPath("engine_a.wav"), b = TempPath("engine_b.wav");
    RecordEngine(a);
    RecordEngine(b);
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    std::string sa((std::istreambuf_iterator<char>(fa)), {}), sb((std::istreambuf_iterator<char>(fb)), {});
    // Two files with nothing but a header would also be equal, so there must be samples.
    EXPECT_GT(sa.size(), 44u);
    EXPECT_EQ(sa, sb);
}

TEST(Capture, StoppingFinishesTheFileAndLaterFramesAreNotWritten) {
    const std::string path = TempPath("stopped.wav");
    AudioSystem audio{AudioSettings{AudioOutput::Silent, kRate}};
    Runtime rt;
    rt.AddSystem(&audio);
    rt.SetService<AudioSystem>(&audio);
    auto& src = rt.CreateObject("Beeper").AddComponent<AudioSource>();
    src.clip = LoadClip("synth:beep");
    src.Play();
    ASSERT_TRUE(audio.StartWavCapture(path));
    EXPECT_TRUE(audio.capturing());
    rt.Simulate(0.5, 1.0 / 60);  // frame times that do not divide the sample rate evenly
    audio.StopWavCapture();
    EXPECT_FALSE(audio.capturing());
    // If these frames were still written, the file would hold about 48000 samples and not 24000.
    rt.Simulate(0.5, kDt);
    WavFile w = ReadCapture(path);
    EXPECT_NEAR(double(w.samples.size()), 0.5 * kRate, 1.0);
    EXPECT_EQ(w.dataSize, w.samples.size() * 2);
    double beep = DominantFrequency(std::span<const float>(w.samples).subspan(0, kRate / 10), kRate, 500, 2000);
    EXPECT_NEAR(beep, 1000.0, 10.0);
}

TEST(Capture, UnwritablePathIsLoggedAndRefused) {
    test_support::QuietLog quiet;
    AudioSystem audio;
    EXPECT_FALSE(audio.StartWavCapture("/nonexistent/dir/out.wav"));
    EXPECT_FALSE(audio.capturing());
    EXPECT_TRUE(Log::CapturedContains("[audio] no capture: cannot create /nonexistent/dir/out.wav"));
}
