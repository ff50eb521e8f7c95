#include "platform/audio/SpeechSynth.h"

#include <dlfcn.h>

#include <cstring>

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
    if (g_collect && wav)
        for (int i = 0; i < count; ++i) g_collect->push_back(static_cast<float>(wav[i]) / 32768.0f);
    return 0;  // go on
}
}  // namespace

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
    ~Library() {
        if (terminate && sampleRate > 0) terminate();
        if (handle) dlclose(handle);
    }
};
#else
struct SpeechSynth::Library {};
#endif

SpeechSynth::SpeechSynth(std::string library) : name_(std::move(library)) {}
SpeechSynth::~SpeechSynth() = default;

SpeechSynth& SpeechSynth::shared() {
    static SpeechSynth synth;
    return synth;
}

bool SpeechSynth::available() {
    if (!tried_) {
        tried_ = true;
        if (!load()) lib_.reset();
    }
    return lib_ != nullptr;
}

bool SpeechSynth::load() {
#if KES_HAVE_ESPEAK
    lib_ = std::make_unique<Library>();
    Library& l = *lib_;
    l.handle = dlopen(name_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!l.handle) {
        const char* e = dlerror();
        why_ = "cannot load " + name_ + ": " + (e ? e : "not found");
        return false;
    }
    auto sym = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(l.handle, name));
        return fn != nullptr;
    };
    if (!sym(l.initialize, "espeak_Initialize") || !sym(l.setCallback, "espeak_SetSynthCallback") ||
        !sym(l.setVoice, "espeak_SetVoiceByName") || !sym(l.setParameter, "espeak_SetParameter") ||
        !sym(l.synth, "espeak_Synth") || !sym(l.synchronize, "espeak_Synchronize") ||
        !sym(l.terminate, "espeak_Terminate")) {
        why_ = name_ + " lacks the speech functions the game needs";
        return false;
    }
    l.sampleRate = l.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (l.sampleRate <= 0) {
        why_ = name_ + " did not start (is espeak-ng-data installed?)";
        return false;
    }
    l.setCallback(collectSamples);
    if (l.setVoice("en") != EE_OK) {
        why_ = name_ + " has no English voice";
        return false;
    }
    // A clipped, level delivery: a little quicker and lower than the default.
    l.setParameter(espeakRATE, 168, 0);
    l.setParameter(espeakPITCH, 38, 0);
    l.setParameter(espeakRANGE, 30, 0);
    return true;
#else
    why_ = "built without the eSpeak NG headers";
    return false;
#endif
}

bool SpeechSynth::speak(const std::string& text, Speech& out) {
    if (!available()) return false;
#if KES_HAVE_ESPEAK
    Library& l = *lib_;
    std::vector<float> samples;
    g_collect = &samples;
    const espeak_ERROR e = l.synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                   espeakCHARS_UTF8, nullptr, nullptr);
    l.synchronize();
    g_collect = nullptr;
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
