/*
 * Turns requests from AudioSource and interface code into OpenAL calls on one device, either the
 * default output or a loopback. open() or openLoopback() must succeed first; until then kind_
 * stays None and the playing calls do nothing. Clips are uploaded as 16-bit buffers on first play
 * and cached under a session number that ties them to the open device. An AudioSource keeps a main
 * source and its one-shot sources in its voice, while interface sounds draw on a shared pool.
 * endOfFrame() moves the listener, refills the pool and deletes the buffers of dead clips.
 */
#include "platform/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioVoice.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace kes {

namespace detail {
// Defined in AudioClip.cpp and declared by hand here, as AudioClip.h does not offer it; the two
// signatures must stay alike.
std::vector<std::pair<unsigned int, unsigned long long>>& deadAudioBuffers();
}

namespace {
// Counts up with each opened device and is shared by all systems in the process, so no two devices
// get the same number.
unsigned long long g_nextSession = 1;
bool g_saidSilent = false;

// Our world is left-handed (+Z forward); OpenAL's is right-handed.
void toAl(const glm::vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}
}  // namespace

struct AudioSystem::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    unsigned long long session = 0;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::vector<ALuint> freeSources;  // interface one-shots
    std::vector<ALuint> busySources;
    std::vector<AudioClip*> clips;

    // A name from another session belongs to another device, so the clip is uploaded again and the
    // cached pair overwritten.
    ALuint buffer(AudioClip& clip) {
        if (clip.buffer && clip.bufferSession == session) return clip.buffer;
        ALuint b = 0;
        alGenBuffers(1, &b);
        std::vector<ALshort> pcm(clip.samples().size());
        // Samples are clamped before scaling, or loud ones would overflow 16 bits; 0.5 gives
        // 16383.5, rounded to 16384. OpenAL copies the data, so pcm need not outlive the call.
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<ALshort>(
                std::lround(std::clamp(clip.samples()[i], -1.0f, 1.0f) * 32767.0f));
        alBufferData(b, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.sampleRate());
        clip.buffer = b;
        clip.bufferSession = session;
        return b;
    }
    ALuint newSource() {
        ALuint s = 0;
        alGenSources(1, &s);
        return s;
    }
};

AudioSystem::AudioSystem() : impl_(std::make_unique<Impl>()) {}

// Order matters: sources are deleted while their context is still current, the context is released
// before it is destroyed, and the device closes last because OpenAL will not close one that still
// has contexts.
AudioSystem::~AudioSystem() {
    if (impl_->context) {
        for (ALuint s : impl_->freeSources) alDeleteSources(1, &s);
        for (ALuint s : impl_->busySources) alDeleteSources(1, &s);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(impl_->context);
    }
    if (impl_->device) alcCloseDevice(impl_->device);
    // Clips that outlive the device must not keep its buffer names.
    auto& dead = detail::deadAudioBuffers();
    std::erase_if(dead, [&](const auto& d) { return d.second == impl_->session; });
}

AudioSystem* AudioSystem::current() {
    if (!Engine::hasCurrent()) return nullptr;
    return Engine::current().system<AudioSystem>();
}

bool AudioSystem::hasDevice() {
    auto* s = current();
    return s && s->device() != AudioDeviceKind::None;
}

bool AudioSystem::open() {
    if (kind_ != AudioDeviceKind::None) return true;
    ALCdevice* dev = alcOpenDevice(nullptr);
    // The game uses no effect sends; each of the device's voices would carry room for them.
    const ALCint attrs[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    ALCcontext* ctx = dev ? alcCreateContext(dev, attrs) : nullptr;
    // A context that cannot be made current is destroyed before its device is closed. kind_ stays
    // None, so a later call can try again.
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        if (dev) alcCloseDevice(dev);
        if (!g_saidSilent) {
            Log::info("no sound device could be opened; the game runs silent");
            g_saidSilent = true;
        }
        return false;
    }
    impl_->device = dev;
    impl_->context = ctx;
    impl_->session = g_nextSession++;
    const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "default";
    kind_ = AudioDeviceKind::Default;
    // With the default rolloff of 1, gain past the reference distance is reference / distance:
    // minDistance 5 heard from 10 gives 0.5. Closer in, the gain stays at 1, and past maxDistance
    // it stops falling.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
}

bool AudioSystem::openLoopback(int sampleRate) {
    if (kind_ != AudioDeviceKind::None) return false;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoop || !render) return false;
    ALCdevice* dev = openLoop(nullptr);
    if (!dev) return false;
    // Mono float output makes one frame one float, which renderSamples() relies on when it sizes
    // its buffer by frames alone. The list is key and value pairs ended by a 0.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_MONO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            sampleRate,
                            ALC_MAX_AUXILIARY_SENDS,
                            0,
                            0};
    ALCcontext* ctx = alcCreateContext(dev, attrs);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return false;
    }
    impl_->device = dev;
    impl_->context = ctx;
    impl_->renderSamples = render;
    impl_->session = g_nextSession++;
    sampleRate_ = sampleRate;
    deviceName_ = "loopback";
    kind_ = AudioDeviceKind::Loopback;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
}

std::vector<float> AudioSystem::renderSamples(int frames) {
    // Without a loopback device the caller still gets the frames asked for, as zeros; a negative
    // count gives an empty vector.
    std::vector<float> out(static_cast<std::size_t>(std::max(0, frames)), 0.0f);
    if (kind_ != AudioDeviceKind::Loopback || out.empty()) return out;
    impl_->renderSamples(impl_->device, out.data(), frames);
    return out;
}

// Takes a finished source from the pool, or makes one when the pool is empty, so the number of
// sources grows with the sounds that overlap. A reused source keeps its old settings, so they are
// set again here.
void AudioSystem::playOneShot(const std::shared_ptr<AudioClip>& clip, float volume) {
    AudioSystem* sys = current();
    if (!clip || !sys || sys->kind_ == AudioDeviceKind::None) return;
    Impl& im = *sys->impl_;
    ALuint s = 0;
    if (!im.freeSources.empty()) {
        s = im.freeSources.back();
        im.freeSources.pop_back();
    } else {
        s = im.newSource();
    }
    im.busySources.push_back(s);
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSourcef(s, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcef(s, AL_PITCH, 1.0f);
    alSourcei(s, AL_LOOPING, AL_FALSE);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(im.buffer(*clip)));
    alSourcePlay(s);
}

// The main source is reused by each play(), whereas a one-shot gets a source of its own that lives
// until it ends or is stopped.
bool AudioSystem::startVoice(AudioSource& src, const std::shared_ptr<AudioClip>& clip, bool oneShot,
                             float volumeScale) {
    if (kind_ == AudioDeviceKind::None || !clip) return false;
    if (!src.voice_) src.voice_ = std::make_unique<AudioSource::Voice>();
    auto& v = *src.voice_;
    ALuint s = 0;
    if (oneShot) {
        s = impl_->newSource();
        v.oneShots.push_back(s);
    } else {
        if (!v.source) v.source = impl_->newSource();
        s = v.source;
        // OpenAL refuses a new buffer on a source that is playing or paused, so it is stopped
        // first.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
    }
    alSourcei(s, AL_BUFFER, static_cast<ALint>(impl_->buffer(*clip)));
    alSourcei(s, AL_LOOPING, (!oneShot && src.loop) ? AL_TRUE : AL_FALSE);
    // Sets position, pitch and distances before anything sounds. A fresh one-shot is in the
    // initial state, not stopped, so the clean-up inside does not delete it.
    updateVoice(src);
    // updateVoice() leaves one-shot gain alone because volumeScale is known only here: volume 0.5
    // with scale 0.5 gives 0.25.
    if (oneShot)
        alSourcef(s, AL_GAIN, src.mute ? 0.0f : src.volume() * std::clamp(volumeScale, 0.0f, 1.0f));
    alSourcePlay(s);
    return true;
}

void AudioSystem::stopVoice(AudioSource& src) {
    if (!src.voice_) return;
    auto& v = *src.voice_;
    if (v.source) alSourceStop(v.source);
    for (ALuint s : v.oneShots) {
        alSourceStop(s);
        alDeleteSources(1, &s);
    }
    v.oneShots.clear();
}

void AudioSystem::pauseVoice(AudioSource& src, bool paused) {
    if (!src.voice_ || !src.voice_->source) return;
    ALint state = 0;
    alGetSourcei(src.voice_->source, AL_SOURCE_STATE, &state);
    // The state is checked because alSourcePlay would restart a playing source from the beginning
    // and would also start a stopped one. One-shots are not touched.
    if (paused && state == AL_PLAYING) alSourcePause(src.voice_->source);
    if (!paused && state == AL_PAUSED) alSourcePlay(src.voice_->source);
}

bool AudioSystem::voicePlaying(const AudioSource& src) const {
    if (!src.voice_) return false;
    auto playing = [](ALuint s) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    };
    if (src.voice_->source && playing(src.voice_->source)) return true;
    return std::any_of(src.voice_->oneShots.begin(), src.voice_->oneShots.end(), playing);
}

float AudioSystem::voiceTime(const AudioSource& src) const {
    if (!src.voice_ || !src.voice_->source) return 0.0f;
    ALfloat t = 0.0f;
    alGetSourcef(src.voice_->source, AL_SEC_OFFSET, &t);
    return t;
}

void AudioSystem::updateVoice(AudioSource& src) {
    if (!src.voice_) return;
    auto& v = *src.voice_;
    // There is no partial blend: 0.5 and up is fully in the world, anything lower is flat and
    // placed at the listener.
    const bool spatial = src.spatialBlend >= 0.5f;
    ALfloat pos[3] = {0, 0, 0};
    if (spatial) toAl(src.transform().position(), pos);
    auto apply = [&](ALuint s, bool main) {
        alSourcei(s, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
        alSourcefv(s, AL_POSITION, pos);
        alSourcef(s, AL_PITCH, src.pitch());
        alSourcef(s, AL_REFERENCE_DISTANCE, std::max(src.minDistance, 0.01f));
        alSourcef(s, AL_MAX_DISTANCE, std::max(src.maxDistance, src.minDistance));
        if (main) {
            alSourcef(s, AL_GAIN, src.mute ? 0.0f : src.volume());
            alSourcei(s, AL_LOOPING, src.loop ? AL_TRUE : AL_FALSE);
        }
    };
    if (v.source) apply(v.source, true);
    // Finished one-shots give their source back.
    std::erase_if(v.oneShots, [&](ALuint s) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            alDeleteSources(1, &s);
            return true;
        }
        apply(s, false);
        return false;
    });
}

void AudioSystem::releaseVoice(AudioSource& src) {
    if (!src.voice_) return;
    // With no device open, no OpenAL call is made and just the record is dropped.
    if (kind_ != AudioDeviceKind::None) {
        stopVoice(src);
        if (src.voice_->source) alDeleteSources(1, &src.voice_->source);
    }
    src.voice_.reset();
}

void AudioSystem::applyPause(bool paused) {
    // Pausing the whole device halts mixing without changing source states, so sources paused one
    // by one stay paused on resume. Devices without the extension are left running.
    if (kind_ != AudioDeviceKind::Default ||
        !alcIsExtensionPresent(impl_->device, "ALC_SOFT_pause_device"))
        return;
    using PauseFn = void(ALC_APIENTRY*)(ALCdevice*);
    auto fn = reinterpret_cast<PauseFn>(
        alcGetProcAddress(impl_->device, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
    if (fn) fn(impl_->device);
}

void AudioSystem::endOfFrame() {
    if (kind_ == AudioDeviceKind::None) return;
    alListenerf(AL_GAIN, AudioListener::volume());
    if (AudioListener* l = AudioListener::current()) {
        const Transform& t = l->transform();
        // orient holds forward, then up, as OpenAL expects. With no listener the last pose stays.
        ALfloat pos[3], orient[6];
        toAl(t.position(), pos);
        toAl(t.forward(), orient);
        toAl(t.up(), orient + 3);
        alListenerfv(AL_POSITION, pos);
        alListenerfv(AL_ORIENTATION, orient);
    }
    // Interface one-shots that ended go back to the pool.
    auto& im = *impl_;
    std::erase_if(im.busySources, [&](ALuint s) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) {
            im.freeSources.push_back(s);
            return true;
        }
        return false;
    });
    auto& dead = detail::deadAudioBuffers();
    for (auto it = dead.begin(); it != dead.end();) {
        // Buffer names are unique only within a device, so entries from other sessions are left:
        // the same number may name a live buffer here.
        if (it->second == im.session) {
            alDeleteBuffers(1, &it->first);
            it = dead.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioSystem::applicationQuit() {
    if (kind_ == AudioDeviceKind::None) return;
    for (ALuint s : impl_->busySources) alSourceStop(s);
}

}  // namespace kes
