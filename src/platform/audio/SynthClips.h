#pragma once
// The game's sounds, synthesised by the program at 44.1 kHz. Each clip is made once and shared.
#include <memory>

#include "platform/audio/AudioClip.h"

namespace kes {

enum class Sfx {
    Click,
    Confirm,
    Back,
    GunBurst,
    MissileLaunch,
    Explosion,
    EngineHum,
    JingleComplete,
    JingleFail,
    CountdownBeep,
    CoinChink,
    Count
};

const char* sfxName(Sfx sfx);
std::shared_ptr<AudioClip> synthClip(Sfx sfx);
// A pure sine tone (tests and tuning).
std::shared_ptr<AudioClip> makeTone(float frequency, float seconds, int sampleRate = 44100,
                                    float amplitude = 0.5f);

}  // namespace kes
