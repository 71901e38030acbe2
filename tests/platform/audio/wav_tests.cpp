// Reading WAV files: each stored encoding, stereo mixed down, and damaged files.

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/assets.h"
#include "tests/platform/audio/audio_fixture.h"
#include "tests/support/quiet_log.h"

using namespace eng;
using namespace audiotest;

namespace {

// Appends the low `bytes` bytes of v, lowest first, whatever the host's byte order: Put(b, 40, 4)
// adds 40, 0, 0, 0. Higher bytes are dropped, and `bytes` may be at most 8, the width of v.
void Put(std::vector<uint8_t>& b, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Copies exactly four characters and no terminator, so a tag needs its padding space, as in "fmt
// ".
void Put(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

/// Builds a WAV file byte by byte, so the reader is checked against the format, not itself.
struct WavBytes {
    int format = 1;
    int channels = 1;
    int rate = 8000;
    int bits = 16;
    bool extensible = false;  // WAVE_FORMAT_EXTENSIBLE with `format` as the sub-format
    std::vector<uint8_t> data;

    // The fields go out in the fixed order of the format. Byte rate and block size are derived
    // from the others: 8000 Hz, one channel and 16 bits give 16000 and 2. The division is
    // whole-number, so the 4-bit mono case gets a block size of 0.
    std::vector<uint8_t> FmtChunk() const {
        std::vector<uint8_t> c;
        Put(c, "fmt ");
        // 40 is the 16 basic bytes plus 2 for the extension's length, 2 for the valid bits, 4 for
        // the channel mask and 16 for the sub-format. Change the fields below and this number has
        // to change with them.
        Put(c, extensible ? 40 : 16, 4);
        Put(c, extensible ? 0xFFFE : uint64_t(format), 2);
        Put(c, uint64_t(channels), 2);
        Put(c, uint64_t(rate), 4);
        Put(c, uint64_t(rate * channels * bits / 8), 4);
        Put(c, uint64_t(channels * bits / 8), 2);
        Put(c, uint64_t(bits), 2);
        if (extensible) {
            Put(c, 22, 2);
            Put(c, uint64_t(bits), 2);
            Put(c, 4, 4);  // channel mask
            // The sub-format identifier is 16 bytes: the real format code in the first two, then a
            // fixed tail of 14.
            Put(c, uint64_t(format), 2);
            const uint8_t guidTail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
            c.insert(c.end(), guidTail, guidTail + 14);
        }
        return c;
    }
    // No pad byte is added after an odd number of data bytes. The cases here all hold an even
    // number, so a chunk placed after this one still starts where a reader expects it.
    std::vector<uint8_t> DataChunk() const {
        std::vector<uint8_t> c;
        Put(c, "data");
        Put(c, data.size(), 4);
        c.insert(c.end(), data.begin(), data.end());
        return c;
    }
    // Chunks are written in the order given, which lets a test leave one out or swap them. The
    // size field counts "WAVE" and the chunks but not the 8 bytes before it: four 16-bit mono
    // samples give 4 + 24 + 16 = 44 in a file of 52 bytes.
    static std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks) {
        std::vector<uint8_t> body;
        Put(body, "WAVE");
        for (auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
        std::vector<uint8_t> b;
        Put(b, "RIFF");
        Put(b, body.size(), 4);
        b.insert(b.end(), body.begin(), body.end());
        return b;
    }
    std::vector<uint8_t> File() const { return Riff({FmtChunk(), DataChunk()}); }
};

std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = TempPath(name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return path;
}

/// Little-endian bytes of IEEE floats (float or double).
template <class F>
std::vector<uint8_t> Floats(std::initializer_list<F> v) {
    using Bits = std::conditional_t<sizeof(F) == 4, uint32_t, uint64_t>;
    std::vector<uint8_t> b;
    for (F f : v) {
        Bits u;
        // Copying the bits into an integer of the same size lets Put fix the byte order: 0.75f is
        // 0x3F400000 and is stored as 00 00 40 3F.
        std::memcpy(&u, &f, sizeof u);
        Put(b, u, int(sizeof u));
    }
    return b;
}

// `expected` has one value per moment in time, not per stored number, so a stereo case lists half
// as many values as it stores. The name also becomes the file name and the test name, so it must
// be unique and made of letters, digits and underscores.
struct FormatCase {
    const char* name;
    WavBytes wav;
    std::vector<float> expected;
};

WavBytes Wav(int format, int channels, int bits, std::vector<uint8_t> data) {
    WavBytes w;
    w.format = format;
    w.channels = channels;
    w.bits = bits;
    w.data = std::move(data);
    return w;
}

std::vector<uint8_t> Pcm16(std::initializer_list<int16_t> v) {
    std::vector<uint8_t> b;
    for (int16_t s : v) Put(b, uint16_t(s), 2);
    return b;
}

// Takes a copy, so the description passed in keeps its plain header.
WavBytes Extensible(WavBytes w) {
    w.extensible = true;
    return w;
}

}  // namespace

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, ReadsSamplesAsMonoFloats) {
    const FormatCase& c = GetParam();
    std::string error;
    auto clip = LoadWav(WriteFile(std::string(c.name) + ".wav", c.wav.File()), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate(), 8000);
    ASSERT_EQ(clip->sampleCount(), c.expected.size());
    // The tolerance of 1e-3 is wider than one 16-bit step (1/32768) but narrower than one 8-bit
    // step (1/128), so an 8-bit value off by one still fails.
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(clip->samples()[i], c.expected[i], 1e-3f) << i;
    EXPECT_FLOAT_EQ(clip->length(), float(c.expected.size()) / 8000.0f);
}

// Integers are scaled by half their range. For 8 bits, stored unsigned around 128, 255 gives
// 127/128 = 0.9922 and 0 gives -1. For 24 bits, 00 00 40 is 0x400000, and divided by 0x800000 that
// is 0.5. Stereo pairs are averaged: 16384 and 0 give 8192/32768 = 0.25, and -0.5 with -0.25 gives
// -0.375.
INSTANTIATE_TEST_SUITE_P(
    Wav, WavFormats,
    ::testing::Values(
        FormatCase{"pcm8", Wav(1, 1, 8, {128, 255, 0, 192}), {0.0f, 0.9922f, -1.0f, 0.5f}},
        FormatCase{"pcm16", Wav(1, 1, 16, Pcm16({0, 16384, -32768, 32767})), {0.0f, 0.5f, -1.0f, 0.99997f}},
        FormatCase{"pcm16_stereo", Wav(1, 2, 16, Pcm16({16384, 0, -16384, -16384, 32767, -32768})),
                   {0.25f, -0.5f, 0.0f}},
        FormatCase{"pcm24", Wav(1, 1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}), {0.5f, -0.5f}},
        FormatCase{"pcm32", Wav(1, 1, 32, {0, 0, 0, 0x40, 0, 0, 0, 0x80}), {0.5f, -1.0f}},
        FormatCase{"float64", Wav(3, 1, 64, Floats<double>({0.125, -0.5})), {0.125f, -0.5f}},
        FormatCase{"extensible_pcm16", Extensible(Wav(1, 1, 16, Pcm16({-16384, 8192}))), {-0.5f, 0.25f}},
        FormatCase{"extensible_float32", Extensible(Wav(3, 1, 32, Floats<float>({0.75f}))), {0.75f}},
        FormatCase{"float32", Wav(3, 1, 32, Floats<float>({0.25f, -0.75f, 1.0f})), {0.25f, -0.75f, 1.0f}},
        FormatCase{"float32_stereo", Wav(3, 2, 32, Floats<float>({1.0f, 0.0f, -0.5f, -0.25f})), {0.5f, -0.375f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wav, SkipsUnknownChunksAndOddPadding) {
    WavBytes w = Wav(1, 1, 16, Pcm16({8192, -8192}));
    std::vector<uint8_t> list;
    Put(list, "LIST");
    // The size says 3 although 4 bytes follow, because the format leaves the pad byte out of it. A
    // reader that skipped only 3 would look for the data chunk one byte too early.
    Put(list, 3, 4);
    list.insert(list.end(), {'a', 'b', 'c', 0});  // 3 bytes and a pad byte
    std::string error;
    auto clip = LoadWav(WriteFile("chunks.wav", WavBytes::Riff({w.FmtChunk(), list, w.DataChunk()})), error);
    ASSERT_TRUE(clip) << error;
    ASSERT_EQ(clip->sampleCount(), 2u);
    EXPECT_NEAR(clip->samples()[1], -0.25f, 1e-4f);
}

struct DamagedCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
};

class DamagedWav : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedWav, IsRefusedWithTheFileAndReasonLogged) {
    const DamagedCase& c = GetParam();
    test_support::QuietLog quiet;
    // The root belongs to the shared library, so it is put back at the end. The checks in between
    // are EXPECTs, which do not leave the test early, so the last line still runs when one fails.
    AssetLibrary::Global().SetRoot(TempPath(""));
    std::string file = std::string("damaged_") + c.name + ".wav";
    WriteFile(file, c.bytes);
    EXPECT_EQ(LoadClip(file), nullptr);
    // Exactly one line: the failure must not be reported again on the way up.
    EXPECT_EQ(Log::CapturedCount("[audio]"), 1);
    EXPECT_TRUE(Log::CapturedContains(file));
    EXPECT_TRUE(Log::CapturedContains(c.reason)) << (Log::Captured().empty() ? "" : Log::Captured().back());
    AssetLibrary::Global().SetRoot("assets");
}

namespace {
std::vector<uint8_t> Cut(std::vector<uint8_t> b, size_t n) {
    b.resize(n);
    return b;
}
// Its 52 bytes are the 12-byte RIFF header, the 24-byte format chunk, the 8-byte data header and
// four 2-byte samples. The cut positions used below are counted from this layout.
const WavBytes kGood = Wav(1, 1, 16, Pcm16({1, 2, 3, 4}));
}  // namespace

// Cutting at 12 leaves the RIFF header alone, at 24 only 4 of the 16 format bytes, and at 45 a
// single byte of the first sample. The text case is 13 bytes, longer than a RIFF header, so its
// content and not just its length has to be refused.
INSTANTIATE_TEST_SUITE_P(
    Wav, DamagedWav,
    ::testing::Values(
        DamagedCase{"empty", {}, "not a RIFF/WAVE file"},
        DamagedCase{"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a RIFF/WAVE file"},
        DamagedCase{"header_only", Cut(kGood.File(), 12), "no format chunk"},
        DamagedCase{"fmt_cut", Cut(kGood.File(), 24), "format chunk too short"},
        DamagedCase{"no_data", WavBytes::Riff({kGood.FmtChunk()}), "no data chunk"},
        DamagedCase{"data_first", WavBytes::Riff({kGood.DataChunk(), kGood.FmtChunk()}), "before the format chunk"},
        DamagedCase{"adpcm", Wav(2, 1, 4, {1, 2, 3, 4}).File(), "unsupported sample format"},
        DamagedCase{"float16", Wav(3, 1, 16, {1, 2, 3, 4}).File(), "unsupported sample format"},
        DamagedCase{"no_channels", Wav(1, 0, 16, {1, 2, 3, 4}).File(), "bad channel count"},
        DamagedCase{"empty_data", Wav(1, 1, 16, {}).File(), "no samples"},
        DamagedCase{"data_cut_in_first_sample", Cut(kGood.File(), 45), "no samples"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wav, TruncatedDataKeepsTheWholeSamplesThatArrived) {
    std::string error;
    // 44 bytes of headers and 5 of data: two whole samples and half of a third, which is dropped.
    // The data header still promises 8 bytes, so the count has to come from what is there.
    auto clip = LoadWav(WriteFile("cut.wav", Cut(kGood.File(), 44 + 5)), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleCount(), 2u);
}

TEST(Wav, ZeroRateIsRefused) {
    WavBytes w = kGood;
    w.rate = 0;
    std::string error;
    EXPECT_EQ(LoadWav(WriteFile("rate0.wav", w.File()), error), nullptr);
    EXPECT_NE(error.find("bad sample rate"), std::string::npos) << error;
}

TEST(Wav, MissingFileIsLoggedNotThrown) {
    test_support::QuietLog quiet;
    EXPECT_EQ(LoadClip("/nonexistent/dir/engine.wav"), nullptr);
    EXPECT_TRUE(Log::CapturedContains("/nonexistent/dir/engine.wav: cannot be read (No such file or directory)"));
}

// A clip name that points at a folder, a device or a FIFO is refused at once: nothing is read
// until memory runs out, nothing blocks.
TEST(Wav, OnlyRegularFilesAreRead) {
    // A library of its own keeps the changed root away from the shared one. The audio loader has
    // to be registered before "AudioClip" can be loaded by name.
    AssetLibrary lib;
    RegisterAudioAssets(lib);
    const std::string root = TempPath("not_files");
    std::filesystem::create_directories(root + "/sounds");
    // Leftovers from an interrupted run are removed first, since making a link or a FIFO fails
    // when the name is taken.
    std::filesystem::remove(root + "/zero.wav");
    std::filesystem::create_symlink("/dev/zero", root + "/zero.wav");
    std::filesystem::remove(root + "/fifo.wav");
    ASSERT_EQ(mkfifo((root + "/fifo.wav").c_str(), 0600), 0);
    lib.SetRoot(root);
    const std::pair<const char*, const char*> cases[] = {
        {"sounds", "is a folder, not a file"},
        {"zero.wav", "is not a regular file"},
        {"fifo.wav", "is not a regular file"},
        {"../engine.wav", "may not leave the assets folder"},
        {"/dev/zero", "not an absolute path"},
    };
    for (const auto& [name, reason] : cases) {
        std::string error;
        EXPECT_EQ(lib.Load("AudioClip", name, error), nullptr) << name;
        EXPECT_NE(error.find(reason), std::string::npos) << name << ": " << error;
    }
    // Removes the link itself and does not follow it to the device.
    std::filesystem::remove_all(root);
}

TEST(Wav, AssetLibraryLoadsClipsByNameRelativeToItsRoot) {
    AssetLibrary lib;
    RegisterAudioAssets(lib);
    lib.SetRoot(TempPath(""));
    WriteFile("lib_clip.wav", kGood.File());
    std::string error;
    // The cast is unchecked: it is right only because the type asked for by name is "AudioClip".
    auto wav = std::static_pointer_cast<AudioClip>(lib.Load("AudioClip", "lib_clip.wav", error));
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->sampleCount(), 4u);
    // No file of this name was written under the root: the "synth:" prefix leads to a generated
    // clip.
    auto synth = std::static_pointer_cast<AudioClip>(lib.Load("AudioClip", "synth:engine", error));
    ASSERT_TRUE(synth) << error;
    EXPECT_EQ(synth->name(), "synth:engine");
    EXPECT_EQ(lib.Load("AudioClip", "synth:tuba", error), nullptr);
    EXPECT_NE(error.find("tuba"), std::string::npos);
}
