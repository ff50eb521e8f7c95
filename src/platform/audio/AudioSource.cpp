/*
 * Each playback call goes one of two ways: with a device open it is handed to the AudioSystem,
 * which drives an OpenAL source kept in the voice, and without one a small simulated clock answers
 * instead. play() starts that clock, update() advances it by unscaled frame time, and isPlaying()
 * and time() read it. The master volume and the global pause flag are process-wide and set through
 * AudioListener.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioVoice.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace kes {

namespace {
float g_masterVolume = 1.0f;
bool g_paused = false;
// Null when there is no current system or its device is not open, which tells callers to use the
// simulated clock.
AudioSystem* deviceSystem() {
    AudioSystem* sys = AudioSystem::current();
    return sys && sys->device() != AudioDeviceKind::None ? sys : nullptr;
}
}  // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    if (voice_)
        if (auto* sys = AudioSystem::current()) sys->releaseVoice(*this);
}

void AudioSource::setVolume(float v) {
    // A NaN would pass through clamp unchanged, because comparisons with it are false, so it is
    // turned to 0 first.
    volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
// A pitch of 0 or below would stall or reverse playback; keep it audible.
void AudioSource::setPitch(float p) {
    // The floor of 0.01 also keeps playOneShot() from dividing by zero.
    pitch_ = std::isnan(p) ? 1.0f : std::clamp(p, 0.01f, 4.0f);
}

void AudioSource::play() {
    if (!clip) return;
    if (auto* sys = deviceSystem()) {
        sys->startVoice(*this, clip, false, 1.0f);
        return;
    }
    simPlaying_ = true;
    simPaused_ = false;
    simTime_ = 0.0;
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> other, float volumeScale) {
    if (!other) return;
    if (auto* sys = deviceSystem()) {
        sys->startVoice(*this, other, true, volumeScale);
        return;
    }
    // Overlapping one-shots share one end time, the latest: a 2 s clip at pitch 2 ends 1 s from
    // now, and a shorter one added meanwhile does not bring that forward.
    simOneShotEnd_ =
        std::max(simOneShotEnd_, Time::realtimeSinceStartup() + double(other->length()) / pitch_);
}

void AudioSource::stop() {
    if (auto* sys = deviceSystem()) sys->stopVoice(*this);
    simPlaying_ = simPaused_ = false;
    simTime_ = 0.0;
    simOneShotEnd_ = 0.0;
}

void AudioSource::pause() {
    if (auto* sys = deviceSystem()) sys->pauseVoice(*this, true);
    if (simPlaying_) simPaused_ = true;
}

void AudioSource::unPause() {
    if (auto* sys = deviceSystem()) sys->pauseVoice(*this, false);
    simPaused_ = false;
}

bool AudioSource::isPlaying() const {
    if (auto* sys = deviceSystem()) return sys->voicePlaying(*this);
    return (simPlaying_ && !simPaused_) || simOneShotEnd_ > Time::realtimeSinceStartup();
}

float AudioSource::time() const {
    if (auto* sys = deviceSystem()) return sys->voiceTime(*this);
    return static_cast<float>(simTime_);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    if (auto* sys = AudioSystem::current()) sys->releaseVoice(*this);
}

void AudioSource::update() {
    if (auto* sys = deviceSystem()) {
        sys->updateVoice(*this);
        return;
    }
    // Without a device the source keeps the clip's time in real seconds, as the mixer would.
    if (!simPlaying_ || simPaused_ || g_paused || !clip) return;
    simTime_ += Time::unscaledDeltaTime() * pitch_;
    const double length = clip->length();
    if (simTime_ >= length) {
        // fmod keeps the overshoot, so a 2 s loop that reaches 2.3 s goes on from 0.3 s. An empty
        // clip has length 0 and ends even when looping.
        if (loop && length > 0.0)
            simTime_ = std::fmod(simTime_, length);
        else
            simPlaying_ = false, simTime_ = 0.0;
    }
}

float AudioListener::volume() {
    return g_masterVolume;
}
void AudioListener::setVolume(float v) {
    g_masterVolume = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

void AudioListener::setPause(bool paused) {
    g_paused = paused;
    if (auto* sys = deviceSystem()) sys->applyPause(paused);
}
bool AudioListener::paused() {
    return g_paused;
}

AudioListener* AudioListener::current() {
    for (auto* l : enabledNow())
        if (l->isActiveAndEnabled() && !l->destroyed()) return l;
    return nullptr;
}

}  // namespace kes
