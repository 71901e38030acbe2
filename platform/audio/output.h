#pragma once
// Where a mixed frame goes: the sound device and the WAV capture (internal).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/audio.h"

namespace eng {

/// The SDL2 sound device, fed from the main thread through its queue.
class AudioSystem::Device {
public:
    /// Opens the default device for mono float samples at `sampleRate`; nullptr (logged) when none.
    static std::unique_ptr<Device> Open(int sampleRate);
    ~Device();
    /// Samples waiting in the device's queue.
    int Queued() const;
    void Queue(std::span<const float> samples);

private:
    explicit Device(uint32_t id) : id_(id) {}
    uint32_t id_;
    bool warned_ = false;
};

/// Streams mono samples to a 16-bit PCM WAV file; sizes are written on Finish.
class AudioSystem::WavWriter {
public:
    /// Creates the file; nullptr with `error` set when it cannot.
    static std::unique_ptr<WavWriter> Create(const std::string& path, int sampleRate, std::string& error);
    ~WavWriter();
    void Write(std::span<const float> samples);
    /// Patches the header sizes and closes the file.
    /// Writes the sizes and closes the file; false when some of it could not be written.
    bool Finish();

private:
    WavWriter(std::FILE* f, int sampleRate) : file_(f), sampleRate_(sampleRate) {}
    void WriteHeader(uint32_t dataBytes);
    std::FILE* file_;
    int sampleRate_;
    uint32_t dataBytes_ = 0;
};

}  // namespace eng
