// Clips: the clip type, WAV reading and lookup of clips by asset name.

#include <cassert>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"
#include "platform/core/assets.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace eng {

// Members initialise in declaration order, and count_ is declared before samples_, so the size is
// read before the vector is moved away.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), count_(samples.size()), samples_(std::move(samples)) {}

// Keeps only the promised count, so sampleCount() and length() can answer without running `make`.
AudioClip::AudioClip(std::string name, int sampleRate, size_t sampleCount, std::function<std::vector<float>()> make)
    : name_(std::move(name)), sampleRate_(sampleRate), count_(sampleCount), make_(std::move(make)) {}

// Runs the generator at the first samples() call. make_ is emptied explicitly because a moved-from
// std::function has an unspecified state, and samples() tests it to decide whether to come here
// again.
void AudioClip::Make() const {
    auto make = std::move(make_);
    make_ = nullptr;
    samples_ = make();
    assert(samples_.size() == count_ && "a clip made later has the length it promised");
    // Where asserts are off, a wrong length is cut or padded with zeros, so samples_ still agrees
    // with count_. AudioSource relies on that: MixVoice measures the vector, AdvanceVoice the
    // count.
    samples_.resize(count_);
}

// Works from count_, so asking for the duration does not make the samples: 22050 samples at 44100
// Hz give 0.5 s.
float AudioClip::length() const { return sampleRate_ > 0 ? float(double(count_) / sampleRate_) : 0.0f; }

namespace {

constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Builds the value byte by byte, lowest first, so neither the host's byte order nor the alignment
// of `p` matters. The casts come before the shifts to keep a high top byte out of signed
// arithmetic.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

struct WavFormat {
    uint16_t format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

/// One sample of the stored encoding as -1..1.
float DecodeSample(const uint8_t* p, const WavFormat& f) {
    if (f.format == kFormatFloat) {
        if (f.bits == 32) {
            float v;
            // Copied rather than cast, because a sample can start at an unaligned address in the
            // file buffer.
            std::memcpy(&v, p, 4);
            return v;
        }
        double d;
        std::memcpy(&d, p, 8);
        return float(d);
    }
    switch (f.bits) {
    // 8-bit WAV data is unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives about
    // 0.992.
    case 8: return (float(p[0]) - 128.0f) / 128.0f;
    case 16: return float(int16_t(U16(p))) / 32768.0f;
    // The three bytes go into the top of a 32-bit word so that bit 23 lands on the sign bit. Bytes
    // 00 00 40 become 0x40000000, which divided by 2^31 is 0.5.
    case 24: return float(int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24)) / 2147483648.0f;
    default: return float(int32_t(U32(p))) / 2147483648.0f;
    }
}

// Downmix and DecodeSample depend on these checks: whole-byte sample widths and at least one
// channel keep the frame size above zero, and the decoder has a branch for each width accepted
// here.
bool ValidFormat(const WavFormat& f, std::string& error) {
    bool pcm = f.format == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    bool flt = f.format == kFormatFloat && (f.bits == 32 || f.bits == 64);
    if (!pcm && !flt) {
        error = "unsupported sample format " + std::to_string(f.format) + " with " + std::to_string(f.bits) + " bits";
        return false;
    }
    if (f.channels < 1 || f.channels > 16) {
        error = "bad channel count " + std::to_string(f.channels);
        return false;
    }
    // A stored rate too large for int arrives here negative, so the lower bound rejects it too.
    if (f.sampleRate < kMinRate || f.sampleRate > kMaxRate) {
        error = "bad sample rate " + std::to_string(f.sampleRate);
        return false;
    }
    return true;
}

bool ReadFormatChunk(const uint8_t* p, uint32_t size, WavFormat& f, std::string& error) {
    if (size < 16) {
        error = "format chunk too short";
        return false;
    }
    f.format = U16(p);
    f.channels = U16(p + 2);
    f.sampleRate = int(U32(p + 4));
    f.bits = U16(p + 14);
    if (f.format == kFormatExtensible) {
        // The sub-format read below touches bytes 24 and 25, hence at least 26.
        if (size < 26) {
            error = "extensible format chunk too short";
            return false;
        }
        f.format = U16(p + 24);  // first two bytes of the sub-format GUID
    }
    return ValidFormat(f, error);
}

/// Mixes interleaved frames down to mono.
std::vector<float> Downmix(const uint8_t* data, size_t bytes, const WavFormat& f) {
    size_t bytesPerSample = size_t(f.bits / 8);
    size_t frameBytes = bytesPerSample * size_t(f.channels);
    // Integer division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a
    // frame, give 2 frames.
    size_t frames = bytes / frameBytes;
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < f.channels; ++c) sum += DecodeSample(data + i * frameBytes + size_t(c) * bytesPerSample, f);
        // Averaging instead of summing keeps several full-scale channels within the range of one.
        out[i] = sum / float(f.channels);
    }
    return out;
}

// Walks the chunks after the 12-byte RIFF header, skipping unknown ones, and returns at the first
// data chunk. The format must come earlier, since the samples cannot be decoded without it.
std::shared_ptr<AudioClip> ParseWav(const std::vector<uint8_t>& b, const std::string& name, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    WavFormat fmt;
    bool haveFormat = false;
    size_t pos = 12;
    // A whole 8-byte chunk header must remain, which also keeps the subtraction for `avail` from
    // wrapping.
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        uint32_t size = U32(chunk + 4);
        size_t body = pos + 8;
        size_t avail = b.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Keeps the format reader inside the buffer when the stated size runs past the end of
            // the file.
            if (size > avail) size = uint32_t(avail);
            if (!ReadFormatChunk(chunk + 8, size, fmt, error)) return nullptr;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return nullptr;
            }
            // A truncated file keeps the samples that are there.
            size_t bytes = std::min<size_t>(size, avail);
            auto samples = Downmix(b.data() + body, bytes, fmt);
            if (samples.empty()) {
                error = "no samples";
                return nullptr;
            }
            return std::make_shared<AudioClip>(name, fmt.sampleRate, std::move(samples));
        }
        // RIFF pads chunks to an even length, so a body of 5 bytes moves the position on by 6.
        pos = body + size + (size & 1u);
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error) {
    std::string text, why;
    if (!ReadRegularFile(path, FileCaps::kClip, text, why)) {
        error = path + ": " + why;
        return nullptr;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // The path also becomes the clip's name.
    auto clip = ParseWav(bytes, path, error);
    if (!clip) error = path + ": " + error;
    return clip;
}

namespace {

constexpr std::string_view kSynthPrefix = "synth:";

// Shared by LoadClip and the registered loader. "synth:door" yields the kind "door" and touches no
// file; other names are resolved by the library passed in.
std::shared_ptr<AudioClip> LoadByName(const AssetLibrary& lib, const std::string& name, std::string& error) {
    if (name.starts_with(kSynthPrefix)) {
        auto kind = std::string_view(name).substr(kSynthPrefix.size());
        auto clip = MakeSynthClip(kind);
        if (!clip) error = "unknown synthesised clip '" + std::string(kind) + "'";
        return clip;
    }
    return LoadWav(lib.PathOf(name), error);
}

}  // namespace

std::shared_ptr<AudioClip> LoadClip(const std::string& nameOrPath) {
    std::string error;
    auto clip = LoadByName(AssetLibrary::Global(), nameOrPath, error);
    // LoadClip logs the failure itself, whereas the registered loader hands the error text back to
    // the library.
    if (!clip) Log::Warn("audio", "clip '" + nameOrPath + "' not loaded: " + error);
    return clip;
}

void RegisterAudioAssets(AssetLibrary& library) {
    // The loader holds the library by reference, so that library must outlive any call to it. The
    // cast to void shares ownership, and the last release still destroys a real AudioClip.
    library.RegisterLoader(AudioClip::kAssetType, [&library](const std::string& name, std::string& error) {
        return std::static_pointer_cast<void>(LoadByName(library, name, error));
    });
}

}  // namespace eng
