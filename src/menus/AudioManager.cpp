/*
 * Loads two stored volumes into the audio sources and sliders, applies slider movements to the
 * sources at once, and writes them to the store only on saving. The kVolumnValue key goes with
 * soundslider and audioSource, kMusiceValue with MusiceSlider and ButtonClick. The first enabled
 * instance stays; a later one destroys its own object.
 */
#include "menus/AudioManager.h"

#include "menus/MainMenuUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Slider.h"
#include "progress/StoreKeys.h"

namespace kes {

AudioManager* AudioManager::Instance = nullptr;

AudioManager::~AudioManager() {
    if (Instance == this) Instance = nullptr;
}

void AudioManager::onEnable() {
    if (Instance && Instance != this) {
        engine().destroy(&gameObject());
        return;
    }
    Instance = this;
}

void AudioManager::start() {
    auto& store = KeyValueStore::current();
    // Volumes a player saved in an earlier visit stay theirs; only a first run starts full.
    const bool saved = store.hasKey(keys::kVolumnValue) && store.hasKey(keys::kMusiceValue);
    // Both keys must exist to count as saved: if one is missing and once is not set, both are
    // written as 1.
    if (once || saved) {
        if (auto* s = audioSource.get()) s->setVolume(store.getFloat(keys::kVolumnValue, 0.0f));
        if (auto* s = ButtonClick.get()) s->setVolume(store.getFloat(keys::kMusiceValue, 0.0f));
    } else {
        store.setFloat(keys::kVolumnValue, 1.0f);
        store.setFloat(keys::kMusiceValue, 1.0f);
    }
    LoadValue();
}

void AudioManager::LoadValue() {
    auto& store = KeyValueStore::current();
    const float v = store.getFloat(keys::kVolumnValue, 0.0f);
    const float m = store.getFloat(keys::kMusiceValue, 0.0f);
    Log::info(v);
    // Set without notifying, so that loading does not set off the sliders' own change handlers.
    if (auto* s = soundslider.get()) s->setValueWithoutNotify(v);
    if (auto* s = MusiceSlider.get()) s->setValueWithoutNotify(m);
    AudioListener::setVolume(v);
}

// Changes the sources only; the listener volume and the store wait for SaveVolumn. A missing
// slider counts as 0 and mutes them.
void AudioManager::SoundSlidervolumeChange() {
    const float v = soundslider.get() ? soundslider->value() : 0.0f;
    if (auto* s = audioSource.get()) s->setVolume(v);
    if (auto* menu = MainMenuUI::instance)
        if (auto* s = menu->srcBtnClick.get()) s->setVolume(v);
}

void AudioManager::musiceSlidervolumeChange() {
    if (auto* s = ButtonClick.get())
        s->setVolume(MusiceSlider.get() ? MusiceSlider->value() : 0.0f);
}

void AudioManager::SaveVolumn() {
    auto& store = KeyValueStore::current();
    if (auto* s = soundslider.get()) store.setFloat(keys::kVolumnValue, s->value());
    if (auto* s = MusiceSlider.get()) store.setFloat(keys::kMusiceValue, s->value());
    // Reloading brings the listener volume up to the value just stored.
    LoadValue();
    once = true;
}

}  // namespace kes
