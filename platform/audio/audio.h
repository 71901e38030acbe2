#pragma once
// Sound: clips (WAV files or synthesised at start), sources on scene objects and
// the system that mixes every live source once per frame into the sound device,
// a silent driver when headless, and optionally a WAV file.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/runtime.h"

namespace eng {

class AssetLibrary;

/// A mono sound: float samples in -1..1 at its own sample rate.
class AudioClip {
public:
    static constexpr const char* kAssetType = "AudioClip";

    AudioClip() = default;
    /// A clip of `samples` at `sampleRate` Hz (8000..192000).
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    /// A clip of `sampleCount` samples that `make` gives when they are first asked for (a run that
    /// nobody hears never makes them).
    AudioClip(std::string name, int sampleRate, size_t sampleCount, std::function<std::vector<float>()> make);

    const std::string& name() const { return name_; }
    /// Samples per second, Hz.
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const {
        if (make_) Make();
        return samples_;
    }
    /// Number of samples.
    size_t sampleCount() const { return count_; }
    /// Duration, seconds.
    float length() const;

private:
    void Make() const;
    std::string name_;
    int sampleRate_ = 44100;
    size_t count_ = 0;
    mutable std::vector<float> samples_;
    mutable std::function<std::vector<float>()> make_;
};

/// Kinds of clip SynthClip can make.
inline constexpr std::string_view kSynthClipKinds[] = {
    "engine", "engine_start", "engine_stop", "hydraulic", "alarm", "door", "coupling", "turn_signal", "beep", "site"};

/// A synthesised clip of one kind: "engine" (loop, harmonic rumble whose pitch the game drives),
/// "engine_start", "engine_stop", "hydraulic" (motion loop), "alarm" (loop), "door", "coupling",
/// "turn_signal" (relay click loop, 0.6 s), "beep". Unknown kind: logged, nullptr.
std::shared_ptr<AudioClip> SynthClip(std::string_view kind);

/// Reads a WAV file (PCM 8/16/24/32-bit or 32/64-bit float, any channels mixed down to mono);
/// nullptr with `error` set when the file is missing or damaged.
std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);

/// A clip by asset name: "synth:<kind>" synthesises, anything else is a WAV path relative to the
/// asset library's root (absolute paths stay). Failure: one log line, nullptr.
std::shared_ptr<AudioClip> LoadClip(const std::string& nameOrPath);

/// Registers the "AudioClip" loader (LoadClip's rules) with an asset library.
void RegisterAudioAssets(AssetLibrary& library);

class AudioSystem;

/// A sound emitter on a scene object: one main clip (Play/Stop/Pause) and any number of
/// layered one-shots. Silent while disabled or on an inactive object; disabling stops it, and
/// playing a disabled source is refused (logged once per source).
class AudioSource : public Component {
    ENG_COMPONENT(AudioSource)
public:
    AssetRef<AudioClip> clip;   ///< main clip; a new clip set while playing stops it until Play
    float volume = 1.0f;        ///< 0..1
    float pitch = 1.0f;         ///< playback rate, 0..3; read every mixed frame, so heard at once
    bool loop = false;
    bool playOnAwake = true;    ///< plays the clip when the source becomes enabled
    float spatialBlend = 0.0f;  ///< 0 flat 2D sound, 1 fully attenuated by distance to the listener
    bool mute = false;
    float minDistance = 1.0f;   ///< metres: full volume inside this distance
    float maxDistance = 500.0f;  ///< metres: attenuation stops growing beyond this distance

    void Bind(FieldVisitor& f) override;
    void OnEnabled() override;
    void OnDisabled() override;
    ~AudioSource() override;

    /// Plays the main clip from its start (restarts when already playing).
    void Play();
    /// Stops the main clip; one-shots already started play on to their end.
    void Stop();
    /// Holds the main clip where it is; UnPause or Play continue.
    void Pause();
    /// Continues a paused main clip from where it was held.
    void UnPause();
    /// Plays `oneShot` once, layered over the main clip, at volume × `volumeScale` (0..1).
    void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1.0f);
    /// True while the main clip plays (not paused, not ended).
    bool isPlaying() const { return playing_ && !paused_; }
    /// Number of one-shots still sounding.
    int OneShotsPlaying() const { return int(oneShots_.size()); }
    /// Position of the main clip, seconds from its start.
    float playbackTime() const;
    /// Moves the main clip to `seconds` (clamped to its length).
    void SetPlaybackTime(float seconds);

    /// Adds `out.size()` output samples at `outputRate` Hz to `out`, scaled by `gain` (0..1),
    /// and advances playback. Called by AudioSystem once per frame.
    void MixInto(std::span<float> out, int outputRate, float gain);
    /// Advances playback by `samples` output samples exactly as MixInto would, adding nothing.
    void Advance(size_t samples, int outputRate);

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0;  // in clip samples
        float volumeScale = 1.0f;
    };
    /// Adds one voice to `out`; false when it ran off the end of a non-looping clip.
    static bool MixVoice(Voice& v, bool looping, double step, float gain, std::span<float> out);
    /// Moves one voice on by `samples` as MixVoice does; false when it ran off the end.
    static bool AdvanceVoice(Voice& v, bool looping, double step, size_t samples);

    friend class AudioSystem;
    AudioSystem* FindSystem() const;
    bool ReadyToPlay(const char* what);
    AudioSystem* system_ = nullptr;
    bool warnedInactive_ = false;
    Voice main_;
    bool playing_ = false;
    bool paused_ = false;
    std::vector<Voice> oneShots_;
};

/// Marks the transform that hears spatial sound (normally on the main camera).
class AudioListener : public Component {
    ENG_COMPONENT(AudioListener)
public:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// Where the mix goes besides an optional WAV capture.
enum class AudioOutput {
    Silent,  ///< no device: mixing still runs (headless runs, tests)
    Device,  ///< the SDL2 sound device; falls back to Silent with one log line when it cannot open
    /// no device and nobody reads the mix (headless play): every source's playback advances as it
    /// would, but no sample is summed while no WAV capture runs; LastMix() is silence.
    Unheard,
};

struct AudioSettings {
    AudioOutput output = AudioOutput::Silent;
    int sampleRate = 48000;           ///< Hz
    float deviceLatency = 0.08f;      ///< seconds of sound kept queued ahead on the device
    /// Gain on the summed sources before the master volume: below 1 leaves headroom for several loud
    /// sounds at once. 1 mixes the sources as they are.
    float busGain = 1.0f;
    /// Peak limiter: above 0, no output sample goes past this level (0..1); loud peaks turn the whole
    /// mix down at once and it comes back over `limiterRelease` seconds. 0: off (only the clamp at 1).
    float limiterCeiling = 0.0f;
    float limiterRelease = 0.25f;
};

/// Mixes every live AudioSource each frame; a runtime system and a service.
class AudioSystem : public RuntimeSystem {
public:
    explicit AudioSystem(AudioSettings settings = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void BeginFrame(double dt) override;
    /// Mixes this frame's samples (after every step and sequence of the frame).
    void EndFrame() override;

    /// Output sample rate, Hz.
    int sampleRate() const { return sampleRate_; }
    /// True when the mix goes to a sound device.
    bool HasDevice() const;

    /// Overall volume, 0..1 (clamped).
    void SetMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    /// Silences the whole mix while keeping every source running (the ambient sound switch).
    void SetMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    /// The transform spatial sources are heard from; nullptr: no attenuation by distance.
    void SetListener(Transform* listener);
    Transform* listener() const { return listener_.TryGet(); }

    /// Writes the mix from now on to a 16-bit PCM mono WAV at `path`; false (logged) when it
    /// cannot be created. A running capture is finished first.
    bool StartWavCapture(const std::string& path);
    /// Finishes the WAV file (also done by the destructor); false when some of it could not be written.
    bool StopWavCapture();
    bool capturing() const;

    /// The limiter's gain now: 1 while the mix stays under the ceiling.
    float limiterGain() const { return limiterGain_; }
    /// Samples mixed in the last frame, after master volume and mute, -1..1.
    std::span<const float> LastMix() const { return lastMix_; }
    /// Samples mixed since the system was made.
    int64_t SamplesMixed() const { return samplesMixed_; }

    /// Used by sources and listeners as they are enabled and disabled.
    void AddSource(AudioSource* s);
    void RemoveSource(AudioSource* s);
    void ListenerEnabled(AudioListener* l);
    void ListenerDisabled(AudioListener* l);

private:
    class Device;
    class WavWriter;
    int SamplesThisFrame();
    float SpatialGain(const AudioSource& s) const;

    int sampleRate_;
    float deviceLatency_;
    double frameDt_ = 0;
    double sampleDebt_ = 0;  // fractional samples carried to the next frame
    float masterVolume_ = 1.0f;
    bool muted_ = false;
    float busGain_ = 1.0f;
    float ceiling_ = 0.0f;
    float releasePerSample_ = 0.0f;
    float limiterGain_ = 1.0f;  // the limiter's gain now, carried from frame to frame
    void Limit(std::vector<float>& mix);
    Ref<Transform> listener_;
    AudioListener* listenerComponent_ = nullptr;
    std::vector<AudioSource*> sources_;
    std::vector<float> lastMix_;
    int64_t samplesMixed_ = 0;
    std::unique_ptr<Device> device_;
    std::unique_ptr<WavWriter> wav_;
    bool unheard_ = false;
};

}  // namespace eng
