// Audio sources: playback state of the main clip and its layered one-shots, and
// resampling of each voice into the frame's mix at the source's pitch.

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/core/log.h"

namespace eng {
namespace {
constexpr float kMaxPitch = 3.0f;
constexpr size_t kMaxOneShots = 32;  // oldest one-shot is dropped beyond this
}  // namespace

void AudioSource::Bind(FieldVisitor& f) {
    ENG_FIELD(f, clip);
    ENG_FIELD(f, volume);
    ENG_FIELD(f, pitch);
    ENG_FIELD(f, loop);
    ENG_FIELD(f, playOnAwake);
    ENG_FIELD(f, spatialBlend);
    ENG_FIELD(f, mute);
    ENG_FIELD(f, minDistance, "m");
    ENG_FIELD(f, maxDistance, "m");
}

// The system lists its sources as raw pointers, so a source must leave before it dies.
AudioSource::~AudioSource() {
    if (system_) system_->RemoveSource(this);
}

AudioSystem* AudioSource::FindSystem() const {
    Runtime* rt = gameObject().runtime();
    return rt ? rt->TryGet<AudioSystem>() : nullptr;
}

void AudioSource::OnEnabled() {
    if (AudioSystem* sys = FindSystem()) sys->AddSource(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisabled() {
    Stop();
    // Stop() leaves one-shots sounding, so disabling has to drop them separately.
    oneShots_.clear();
    if (system_) system_->RemoveSource(this);
}

/// True when the source may sound now; joins a system that was set up after the source.
bool AudioSource::ReadyToPlay(const char* what) {
    if (!isActiveAndEnabled()) {
        if (!warnedInactive_)
            Log::Warn("audio", std::string("cannot ") + what + " on a disabled audio source: " + gameObject().Path());
        warnedInactive_ = true;
        return false;
    }
    if (!system_)
        if (AudioSystem* sys = FindSystem()) sys->AddSource(this);
    return true;
}

void AudioSource::Play() {
    if (!ReadyToPlay("play")) return;
    // The voice keeps its own reference to the clip, which lets mixing notice later that `clip`
    // was changed. Without a clip playing_ stays false, so playing_ implies a non-null main_.clip.
    main_ = Voice{clip.shared(), 0.0, 1.0f};
    playing_ = clip.shared() != nullptr;
    paused_ = false;
}

// Rewinds but keeps main_.clip, so SetPlaybackTime still has a clip to work on; Play resets the
// position anyway.
void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    main_.position = 0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !ReadyToPlay("play a one-shot")) return;
    // New voices go to the back, so the front one is the oldest.
    if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back(Voice{oneShot.shared(), 0.0, std::clamp(volumeScale, 0.0f, 1.0f)});
}

float AudioSource::playbackTime() const {
    if (!playing_ || !main_.clip || main_.clip->sampleRate() <= 0) return 0.0f;
    // The position counts clip samples, so the result is clip time whatever the pitch: 24000 in a
    // 48000 Hz clip is 0.5 s.
    return float(main_.position / main_.clip->sampleRate());
}

void AudioSource::SetPlaybackTime(float seconds) {
    if (!main_.clip) return;
    double pos = double(std::max(0.0f, seconds)) * main_.clip->sampleRate();
    // The end itself is allowed: the next mix then wraps a looping clip to its start and ends any
    // other.
    main_.position = std::min(pos, double(main_.clip->sampleCount()));
}

bool AudioSource::MixVoice(Voice& v, bool looping, double step, float gain, std::span<float> out) {
    const std::vector<float>& s = v.clip->samples();
    if (s.empty()) return false;
    const double n = double(s.size());
    const float g = gain * v.volumeScale;
    for (float& o : out) {
        if (v.position >= n) {
            if (!looping) return false;
            // fmod keeps the fraction, so a loop has no timing jump (100.5 in 100 samples becomes
            // 0.5), and it copes with a step longer than the clip.
            v.position = std::fmod(v.position, n);
        }
        size_t i = size_t(v.position);
        float frac = float(v.position - double(i));
        // The last sample blends into the first when looping, otherwise into silence.
        float next = i + 1 < s.size() ? s[i + 1] : (looping ? s[0] : 0.0f);
        o += g * (s[i] + (next - s[i]) * frac);
        v.position += step;
    }
    // Reports the end in the same frame, so a finished voice does not linger until the next one.
    return looping || v.position < n;
}

bool AudioSource::AdvanceVoice(Voice& v, bool looping, double step, size_t samples) {
    // Uses the count rather than samples(), so a clip that is made on demand stays unmade. The
    // loop repeats MixVoice's additions one by one to reach the same rounded position.
    const size_t count = v.clip->sampleCount();
    if (count == 0) return false;
    const double n = double(count);
    for (size_t k = 0; k < samples; ++k) {
        if (v.position >= n) {
            if (!looping) return false;
            v.position = std::fmod(v.position, n);
        }
        v.position += step;
    }
    return looping || v.position < n;
}

void AudioSource::Advance(size_t samples, int outputRate) {
    // Multiplied by the clip's rate below, this gives the step: pitch 1.5 with a 44100 Hz clip at
    // 48000 Hz output moves 1.378125 samples each time.
    const double rate = double(std::clamp(pitch, 0.0f, kMaxPitch)) / outputRate;
    if (playing_ && main_.clip != clip.shared()) Stop();
    if (playing_ && !paused_ && !AdvanceVoice(main_, loop, rate * main_.clip->sampleRate(), samples)) Stop();
    // The predicate also advances the voice; erase_if calls it once per element. One-shots follow
    // the source's pitch but not its pause.
    std::erase_if(oneShots_, [&](Voice& v) { return !AdvanceVoice(v, false, rate * v.clip->sampleRate(), samples); });
}

void AudioSource::MixInto(std::span<float> out, int outputRate, float gain) {
    // Muting only zeroes the gain; the voices are still mixed, so they keep their place and end on
    // time.
    const float g = mute ? 0.0f : gain * std::clamp(volume, 0.0f, 1.0f);
    const double rate = double(std::clamp(pitch, 0.0f, kMaxPitch)) / outputRate;
    // A clip set while playing replaces the sound only at the next Play.
    if (playing_ && main_.clip != clip.shared()) Stop();
    if (playing_ && !paused_ && !MixVoice(main_, loop, rate * main_.clip->sampleRate(), g, out)) Stop();
    std::erase_if(oneShots_, [&](Voice& v) { return !MixVoice(v, false, rate * v.clip->sampleRate(), g, out); });
}

}  // namespace eng
