#pragma once
// The settings panel's volumes: the sound volume ("VolumnValue", also the master listener
// volume) and the music volume ("MusiceValue").
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class AudioSource;
class Slider;

class AudioManager : public Component {
public:
    static AudioManager* Instance;
    Ref<AudioSource> audioSource;
    Ref<AudioSource> ButtonClick;
    Ref<Slider> MusiceSlider, soundslider;
    bool once = false;

    ~AudioManager() override;
    void onEnable() override;
    void start() override;

    void LoadValue();
    void SoundSlidervolumeChange();
    void musiceSlidervolumeChange();
    void SaveVolumn();
    void ButtonsAudio() {}
};

}  // namespace kes
