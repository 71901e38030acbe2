// The mixer: once per frame, every live source adds its samples at its pitch and
// volume (attenuated by distance when spatial); the sum goes to the device and the capture.

#include <algorithm>
#include <cmath>

#include "platform/audio/output.h"
#include "platform/core/log.h"

namespace eng {

// Sample rate and gains are clamped here because the later arithmetic relies on their ranges.
AudioSystem::AudioSystem(AudioSettings settings)
    : sampleRate_(std::clamp(settings.sampleRate, 8000, 192000)), deviceLatency_(settings.deviceLatency) {
    busGain_ = std::clamp(settings.busGain, 0.0f, 4.0f);
    ceiling_ = std::clamp(settings.limiterCeiling, 0.0f, 1.0f);
    const float release = std::max(settings.limiterRelease, 0.001f);
    // Per-sample share of the remaining gap to unity gain that the limiter closes. A release of
    // 0.1 s at 48000 Hz gives 1 - exp(-1/4800), about 0.00021, so after 0.1 s some 37% of the gap
    // is left. The 0.001 s floor above keeps the divisor from reaching zero.
    releasePerSample_ = 1.0f - std::exp(-1.0f / (release * float(sampleRate_)));
    if (settings.output == AudioOutput::Device) device_ = Device::Open(sampleRate_);
    unheard_ = settings.output == AudioOutput::Unheard;
}

AudioSystem::~AudioSystem() {
    StopWavCapture();
    // Sources hold a raw back pointer, so it is cleared before this system goes away.
    for (AudioSource* s : sources_) s->system_ = nullptr;
}

bool AudioSystem::HasDevice() const { return device_ != nullptr; }

void AudioSystem::SetMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::SetListener(Transform* listener) { listener_ = listener; }

void AudioSystem::AddSource(AudioSource* s) {
    // A source is listed in one system at a time, and adding it again changes nothing, so it is
    // not mixed twice.
    if (s->system_ == this) return;
    if (s->system_) s->system_->RemoveSource(s);
    s->system_ = this;
    sources_.push_back(s);
}

void AudioSystem::RemoveSource(AudioSource* s) {
    std::erase(sources_, s);
    if (s->system_ == this) s->system_ = nullptr;
}

void AudioSystem::ListenerEnabled(AudioListener* l) {
    listenerComponent_ = l;
    SetListener(&l->transform());
}

void AudioSystem::ListenerDisabled(AudioListener* l) {
    // If a second listener was enabled after this one, it has taken over, and disabling the older
    // one must not silence its position.
    if (listenerComponent_ != l) return;
    listenerComponent_ = nullptr;
    SetListener(nullptr);
}

bool AudioSystem::StartWavCapture(const std::string& path) {
    StopWavCapture();
    std::string error;
    wav_ = WavWriter::Create(path, sampleRate_, error);
    if (!wav_) Log::Warn("audio", "no capture: " + error);
    return wav_ != nullptr;
}

bool AudioSystem::StopWavCapture() {
    // With no capture running this counts as success; otherwise the result is taken before the
    // writer is released.
    bool ok = !wav_ || wav_->Finish();
    wav_.reset();
    return ok;
}

bool AudioSystem::capturing() const { return wav_ != nullptr; }

void AudioSystem::BeginFrame(double dt) { frameDt_ = std::max(0.0, dt); }

/// Exactly one frame's worth of samples, the fractions carried over; with a device,
/// also keeps its queue near the set latency (refills after a hitch, trims when ahead).
int AudioSystem::SamplesThisFrame() {
    // At 48000 Hz a 0.0167 s frame needs 801.6 samples: 801 are made and 0.6 is carried, so the
    // next such frame makes 802.
    double exact = frameDt_ * sampleRate_ + sampleDebt_;
    int n = int(std::floor(exact));
    sampleDebt_ = exact - n;
    if (!device_) return n;
    int target = int(deviceLatency_ * float(sampleRate_));
    int queued = device_->Queued();
    // With a target of 4800 and 1000 queued, a frame of 800 would leave 1800, below 2400, so 3800
    // are made to reach the target. With 9200 queued, the upper bound of 9600 cuts the frame to
    // 400.
    if (queued + n < target / 2) n = target - queued;
    if (queued + n > target * 2) n = std::max(0, target * 2 - queued);
    return n;
}

float AudioSystem::SpatialGain(const AudioSource& s) const {
    Transform* l = listener_.TryGet();
    float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (!l || blend <= 0) return 1.0f;
    float minD = std::max(s.minDistance, 0.01f);
    // The upper bound is raised to at least minD because clamp needs ordered bounds. Past
    // maxDistance the gain stops falling but does not drop to zero. With minD 2, distance 8 and
    // blend 0.5, attenuation is 0.25 and the gain 0.625.
    float d = std::clamp(glm::length(s.transform().position() - l->position()), minD, std::max(minD, s.maxDistance));
    float attenuation = minD / d;
    return (1.0f - blend) + blend * attenuation;
}

void AudioSystem::EndFrame() {
    lastMix_.assign(size_t(SamplesThisFrame()), 0.0f);
    // Nobody receives the mix here, so sources are only advanced by the same sample count and
    // lastMix_ stays silent. A running capture needs the real samples and takes the full path.
    if (unheard_ && !wav_) {
        for (AudioSource* s : sources_)
            if (s->isActiveAndEnabled()) s->Advance(lastMix_.size(), sampleRate_);
        samplesMixed_ += int64_t(lastMix_.size());
        return;
    }
    for (AudioSource* s : sources_)
        if (s->isActiveAndEnabled()) s->MixInto(lastMix_, sampleRate_, SpatialGain(*s));
    const float master = muted_ ? 0.0f : masterVolume_;
    for (float& x : lastMix_) x *= busGain_ * master;
    // The limiter works on the level after bus and master gain. A ceiling of 0 turns it off,
    // leaving the clamp below as the only bound.
    if (ceiling_ > 0) Limit(lastMix_);
    for (float& x : lastMix_) x = std::clamp(x, -1.0f, 1.0f);
    if (device_) device_->Queue(lastMix_);
    if (wav_) wav_->Write(lastMix_);
    samplesMixed_ += int64_t(lastMix_.size());
}

void AudioSystem::Limit(std::vector<float>& mix) {
    // Instant attack, so no sample passes the ceiling; the gain then recovers exponentially.
    for (float& x : mix) {
        const float peak = std::fabs(x);
        // With a ceiling of 0.9, a peak of 1.8 drops the gain to 0.5. The gain is a member, so
        // recovery carries on across frame boundaries.
        if (peak * limiterGain_ > ceiling_) limiterGain_ = ceiling_ / peak;
        x *= limiterGain_;
        limiterGain_ += (1.0f - limiterGain_) * releasePerSample_;
    }
}

void AudioListener::OnEnabled() {
    if (auto* sys = runtime().TryGet<AudioSystem>()) sys->ListenerEnabled(this);
}

void AudioListener::OnDisabled() {
    if (auto* sys = runtime().TryGet<AudioSystem>()) sys->ListenerDisabled(this);
}

}  // namespace eng
