#pragma once
// Plays clips at its object's position. Without a sound device it keeps time as if it
// played, so game logic (is it playing? has it ended?) runs the same headless.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/EnabledList.h"

namespace kes {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = false;  // starts each time the object is shown
    bool loop = false;
    bool mute = false;
    // 0 = flat (interface, music), 1 = placed in the world and fading with distance.
    float spatialBlend = 0.0f;
    float minDistance = 5.0f, maxDistance = 500.0f;

    float volume() const { return volume_; }
    void setVolume(float v);
    float pitch() const { return pitch_; }
    void setPitch(float p);

    // Plays clip from the start (restarts it when already playing).
    void play();
    // Plays another clip over whatever plays, without stopping it.
    void playOneShot(std::shared_ptr<AudioClip> other, float volumeScale = 1.0f);
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

    // Used by the audio system.
    struct Voice;
    Voice* voice() const { return voice_.get(); }
    // Out of line, where Voice is complete, so that any file can add a source.
    AudioSource();
    ~AudioSource() override;

private:
    friend class AudioSystem;
    float volume_ = 1.0f, pitch_ = 1.0f;
    std::unique_ptr<Voice> voice_;
    // Headless clock.
    bool simPlaying_ = false, simPaused_ = false;
    double simTime_ = 0.0;
    double simOneShotEnd_ = 0.0;
};

// Hears for the player; one enabled listener places the ears. The master volume is
// process-wide.
class AudioListener : public EnabledListed<AudioListener> {
public:
    static float volume();
    // Clamped to 0..1.
    static void setVolume(float v);
    // Pauses every source (focus loss) or resumes them.
    static void setPause(bool paused);
    static bool paused();
    // The enabled listener, or nullptr.
    static AudioListener* current();
};

}  // namespace kes
