// The SDL2 sound device: mono float samples queued from the main thread.

#include <SDL.h>

#include "platform/audio/output.h"
#include "platform/core/log.h"
#include "platform/core/quiet_stderr.h"

namespace eng {

std::unique_ptr<AudioSystem::Device> AudioSystem::Device::Open(int sampleRate) {
    // The drivers SDL tries print pages of their own errors on a machine without sound.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("audio", std::string("no sound device (") + SDL_GetError() + "), mixing silently");
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec got{};
    // Zero allowed changes makes SDL convert to the hardware's format itself, so `got` needs no
    // check. The callback left null in `want` selects queue mode, which SDL_QueueAudio requires.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (id == 0) {
        Log::Warn("audio", std::string("no sound device (") + SDL_GetError() + "), mixing silently");
        // Balances the successful init above, as the destructor does for a device that opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; without this the queue would never drain.
    SDL_PauseAudioDevice(id, 0);
    return std::unique_ptr<Device>(new Device(id));
}

AudioSystem::Device::~Device() {
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL counts bytes; with mono floats, 19200 bytes are 4800 samples.
int AudioSystem::Device::Queued() const { return int(SDL_GetQueuedAudioSize(id_) / sizeof(float)); }

void AudioSystem::Device::Queue(std::span<const float> samples) {
    if (samples.empty()) return;
    // A failing device could refuse every frame, so warned_ limits the log to one line per device.
    if (SDL_QueueAudio(id_, samples.data(), Uint32(samples.size_bytes())) != 0 && !warned_) {
        warned_ = true;
        Log::Warn("audio", std::string("sound device refused samples: ") + SDL_GetError());
    }
}

}  // namespace eng
