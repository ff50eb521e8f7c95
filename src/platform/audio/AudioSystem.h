#pragma once
// OpenAL underneath the sources. open() tries the default device, then OpenAL's null
// output; when none opens the game runs silent and says so once. A loopback device renders
// samples on demand for tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace kes {

class AudioSource;
class AudioClip;

enum class AudioDeviceKind { None, Default, Loopback };

class AudioSystem : public System {
public:
    AudioSystem();
    ~AudioSystem() override;
    static AudioSystem* current();

    // Opens the default (or null) output; false, silent, when none opens.
    bool open();
    // Opens a loopback device that mixes only when renderSamples is called.
    bool openLoopback(int sampleRate = 44100);
    AudioDeviceKind device() const { return kind_; }
    const std::string& deviceName() const { return deviceName_; }
    // Mono float samples mixed from the loopback device.
    std::vector<float> renderSamples(int frames);

    // Follows listener, sources and master volume each frame.
    void endOfFrame() override;
    void applicationQuit() override;

    // Plays a clip once, flat, at the master volume (interface sounds). Silent without a device.
    static void playOneShot(const std::shared_ptr<AudioClip>& clip, float volume = 1.0f);
    // Whether the current engine has a working sound device.
    static bool hasDevice();

    // Used by AudioSource.
    bool startVoice(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool oneShot,
                    float volumeScale);
    void stopVoice(AudioSource& source);
    void pauseVoice(AudioSource& source, bool paused);
    bool voicePlaying(const AudioSource& source) const;
    float voiceTime(const AudioSource& source) const;
    void updateVoice(AudioSource& source);
    void releaseVoice(AudioSource& source);
    void applyPause(bool paused);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    AudioDeviceKind kind_ = AudioDeviceKind::None;
    std::string deviceName_;
    int sampleRate_ = 44100;
};

}  // namespace kes
