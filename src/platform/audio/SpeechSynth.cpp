/*
 * Loads the eSpeak NG library at run time and turns text into float samples. available() looks the
 * library up by name in a process-wide map, loading it through load() the first time, and keeps a
 * pointer to the shared entry. speak() then runs one synthesis, during which the library hands
 * blocks of samples to collectSamples(), which appends them to the vector g_collect points to.
 * Because that pointer is global, two speak() calls must not overlap. Built without the headers,
 * both report failure.
 */
#include "platform/audio/SpeechSynth.h"

#include <dlfcn.h>

#include <cstring>
#include <map>

#if __has_include(<espeak-ng/speak_lib.h>)
#include <espeak-ng/speak_lib.h>
#define KES_HAVE_ESPEAK 1
#else
#define KES_HAVE_ESPEAK 0
#endif

namespace kes {

#if KES_HAVE_ESPEAK
namespace {
// Samples of the synthesis under way (the library calls back on this thread).
std::vector<float>* g_collect = nullptr;
int collectSamples(short* wav, int count, espeak_EVENT*) {
    // The library passes a null wav to mark the end of synthesis. Dividing by 32768 maps -32768 to
    // -1 and 16384 to 0.5.
    if (g_collect && wav)
        for (int i = 0; i < count; ++i) g_collect->push_back(static_cast<float>(wav[i]) / 32768.0f);
    return 0;  // go on
}
}  // namespace

// The header supplies only the types here; load() fills the pointers, so the program starts
// without the library present.
struct SpeechSynth::Library {
    void* handle = nullptr;
    int sampleRate = 0;
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_SetSynthCallback) setCallback = nullptr;
    decltype(&espeak_SetVoiceByName) setVoice = nullptr;
    decltype(&espeak_SetParameter) setParameter = nullptr;
    decltype(&espeak_Synth) synth = nullptr;
    decltype(&espeak_Synchronize) synchronize = nullptr;
    decltype(&espeak_Terminate) terminate = nullptr;
    bool ready = false;
    std::string why;
};
#else
struct SpeechSynth::Library {
    bool ready = false;
    std::string why;
};
#endif

namespace {
// The speech library keeps process-wide state: it is loaded and started once per process
// and never shut down, so every synthesiser naming the same file shares it (starting it
// twice, or stopping it under another user, hangs it).
std::map<std::string, std::unique_ptr<SpeechSynth::Library>>& loadedLibraries() {
    static std::map<std::string, std::unique_ptr<SpeechSynth::Library>> libraries;
    return libraries;
}
}  // namespace

SpeechSynth::SpeechSynth(std::string library) : name_(std::move(library)) {}
SpeechSynth::~SpeechSynth() = default;

SpeechSynth& SpeechSynth::shared() {
    static SpeechSynth synth;
    return synth;
}

bool SpeechSynth::available() {
    if (!lib_) {
        auto& slot = loadedLibraries()[name_];
        // A failed load leaves its entry in the map, with ready false and a reason, so later calls
        // report it again instead of retrying.
        if (!slot) {
            slot = std::make_unique<Library>();
            slot->ready = load(*slot, name_);
        }
        lib_ = slot.get();
    }
    if (!lib_->ready) why_ = lib_->why;
    return lib_->ready;
}

bool SpeechSynth::load(Library& l, const std::string& name) {
    std::string& why = l.why;
#if KES_HAVE_ESPEAK
    l.handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!l.handle) {
        const char* e = dlerror();
        why = "cannot load " + name + ": " + (e ? e : "not found");
        return false;
    }
    // The target type comes from the field passed in, so each symbol is cast to the signature the
    // header declares.
    auto sym = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(l.handle, name));
        return fn != nullptr;
    };
    if (!sym(l.initialize, "espeak_Initialize") || !sym(l.setCallback, "espeak_SetSynthCallback") ||
        !sym(l.setVoice, "espeak_SetVoiceByName") || !sym(l.setParameter, "espeak_SetParameter") ||
        !sym(l.synth, "espeak_Synth") || !sym(l.synchronize, "espeak_Synchronize") ||
        !sym(l.terminate, "espeak_Terminate")) {
        why = name + " lacks the speech functions the game needs";
        return false;
    }
    // Synchronous output sends samples to the callback, not to a sound card. The result is the
    // sample rate, or negative on error; without the DONT_EXIT flag, missing voice data would end
    // the whole process.
    l.sampleRate = l.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (l.sampleRate <= 0) {
        why = name + " did not start (is espeak-ng-data installed?)";
        return false;
    }
    l.setCallback(collectSamples);
    if (l.setVoice("en") != EE_OK) {
        why = name + " has no English voice";
        return false;
    }
    // A clipped, level delivery: a little quicker and lower than the default.
    l.setParameter(espeakRATE, 168, 0);
    l.setParameter(espeakPITCH, 38, 0);
    l.setParameter(espeakRANGE, 30, 0);
    return true;
#else
    why = "built without the eSpeak NG headers";
    return false;
#endif
}

bool SpeechSynth::speak(const std::string& text, Speech& out) {
    if (!available()) return false;
#if KES_HAVE_ESPEAK
    Library& l = *lib_;
    std::vector<float> samples;
    g_collect = &samples;
    // The size counts the closing zero byte as well as the text.
    const espeak_ERROR e = l.synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                   espeakCHARS_UTF8, nullptr, nullptr);
    // Waits until synthesis is over, so g_collect can be cleared before the local vector goes.
    l.synchronize();
    g_collect = nullptr;
    // Text that yields no samples counts as a failure even without an error code, and out is left
    // as it was.
    if (e != EE_OK || samples.empty()) {
        why_ = "no speech came out for '" + text + "'";
        return false;
    }
    out.samples = std::move(samples);
    out.sampleRate = l.sampleRate;
    return true;
#else
    (void)text;
    (void)out;
    return false;
#endif
}

}  // namespace kes
