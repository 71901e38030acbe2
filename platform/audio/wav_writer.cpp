// 16-bit PCM mono WAV output for the mix capture.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/output.h"

namespace eng {
namespace {
constexpr uint32_t kHeaderBytes = 44;

// Writes the lowest byte first, as WAV requires, whatever the byte order of the host.
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void PutU16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
}  // namespace

std::unique_ptr<AudioSystem::WavWriter> AudioSystem::WavWriter::Create(const std::string& path, int sampleRate,
                                                                       std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot create " + path;
        return nullptr;
    }
    std::unique_ptr<WavWriter> w(new WavWriter(f, sampleRate));
    // Reserves the 44 header bytes with a zero length; Finish() writes the real length over them.
    w->WriteHeader(0);
    return w;
}

AudioSystem::WavWriter::~WavWriter() { Finish(); }

void AudioSystem::WavWriter::WriteHeader(uint32_t dataBytes) {
    uint8_t h[kHeaderBytes];
    std::copy_n("RIFF", 4, h);
    // The RIFF size leaves out its own first 8 bytes, so 1000 data bytes give 1036.
    PutU32(h + 4, kHeaderBytes - 8 + dataBytes);
    std::copy_n("WAVEfmt ", 8, h + 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);  // PCM
    PutU16(h + 22, 1);  // mono
    PutU32(h + 24, uint32_t(sampleRate_));
    PutU32(h + 28, uint32_t(sampleRate_) * 2);
    PutU16(h + 32, 2);
    PutU16(h + 34, 16);
    std::copy_n("data", 4, h + 36);
    PutU32(h + 40, dataBytes);
    // This moves the write position to just after the header, so it may run only before the first
    // samples or after the last.
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, file_);
}

void AudioSystem::WavWriter::Write(std::span<const float> samples) {
    if (!file_) return;
    std::vector<uint8_t> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        float v = std::clamp(samples[i], -1.0f, 1.0f);
        // Full scale maps to 32767 and -32767, so -32768 is not produced.
        PutU16(bytes.data() + 2 * i, uint16_t(int16_t(std::lround(v * 32767.0f))));
    }
    dataBytes_ += uint32_t(std::fwrite(bytes.data(), 1, bytes.size(), file_));
}

bool AudioSystem::WavWriter::Finish() {
    // Makes repeated calls harmless, such as the destructor running after an explicit Finish().
    if (!file_) return true;
    WriteHeader(dataBytes_);
    bool ok = !std::ferror(file_);
    // fclose comes first in the condition so the file is closed even after an earlier error, and a
    // failed final flush is reported too.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    return ok;
}

}  // namespace eng
