/*
 * Turns a line of text into an audio clip and hands it to an object's audio source. A request
 * tries the in-memory map, then a wave file, and only then the synthesiser, whose samples go
 * through the radio filter. Spoken clips are stored in the map and, given a folder, on disk. When
 * speech fails the caller still gets a clip, a plain tone that is not stored.
 */
#include "effects/VoiceLines.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SpeechSynth.h"
#include "platform/audio/SynthClips.h"
#include "platform/audio/WaveFile.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"

namespace kes {

namespace {

constexpr float kPi = 3.14159265358979f;
// Bump when the voice or the radio changes, so old cached clips are not used.
constexpr const char* kVoiceVersion = "radio-1";

// A second-order filter section (the usual cookbook forms).
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // With a Q of 0.7071 the pass band stays flat, without a bump at the cutoff. Everything is
    // divided by a0 here, so the per-sample formula needs no a0 term.
    static Biquad make(bool highPass, float f, int rate) {
        const float w = 2.0f * kPi * f / static_cast<float>(rate);
        const float alpha = std::sin(w) / (2.0f * 0.7071f), c = std::cos(w), a0 = 1.0f + alpha;
        Biquad q;
        if (highPass) {
            q.b0 = (1.0f + c) / 2.0f / a0;
            q.b1 = -(1.0f + c) / a0;
        } else {
            q.b0 = (1.0f - c) / 2.0f / a0;
            q.b1 = (1.0f - c) / a0;
        }
        q.b2 = q.b0;
        q.a1 = -2.0f * c / a0;
        q.a2 = (1.0f - alpha) / a0;
        return q;
    }
    // Keeps the last two inputs and outputs, so one section must serve one signal, fed in order.
    float operator()(float x) {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

std::map<std::string, std::shared_ptr<AudioClip>>& memo() {
    static std::map<std::string, std::shared_ptr<AudioClip>> m;
    return m;
}

// Depends only on the bytes, so a line gets the same file name in every run, which std::hash does
// not promise. The unsigned product wraps by design.
std::uint64_t fnv1a(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::shared_ptr<AudioClip> standInTone(const std::string& line) {
    auto tone = makeTone(880.0f, 0.25f, 44100, 0.3f);
    return std::make_shared<AudioClip>("voice: " + line, tone->sampleRate(), tone->samples());
}

}  // namespace

// The result is longer than the speech by one burst at each end: at 22050 samples a second that is
// 992 extra samples before and 992 after. Empty speech gives just the two bursts.
std::vector<float> radioVoice(const std::vector<float>& speech, int rate) {
    const auto squelch = static_cast<std::size_t>(0.045f * static_cast<float>(rate));
    std::vector<float> out(speech.size() + 2 * squelch, 0.0f);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> hiss(-1.0f, 1.0f);
    // The second section is copied before any sample runs, so it starts with an empty history of
    // its own. Two in series make the cut twice as steep.
    Biquad hp1 = Biquad::make(true, 320.0f, rate), hp2 = hp1;
    Biquad lp1 = Biquad::make(false, 2900.0f, rate), lp2 = lp1;
    float peak = 0.0f;
    for (float v : speech) peak = std::max(peak, std::abs(v));
    // Brings the loudest sample to 0.9 so quiet and loud speech are driven alike; silence keeps a
    // gain of 1 instead of dividing by zero.
    const float gain = peak > 0.0f ? 0.9f / peak : 1.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float v = 0.0f;
        if (i >= squelch && i - squelch < speech.size()) v = speech[i - squelch] * gain;
        // The mic's drive, then the set's narrow band.
        v = std::tanh(2.2f * v) / std::tanh(2.2f);
        v = lp2(lp1(hp2(hp1(v))));
        // Carrier hiss all along, louder in the squelch bursts at either end.
        const bool burst = i < squelch || i >= squelch + speech.size();
        // Added after the filters, so the hiss is not narrowed with the voice.
        v += hiss(rng) * (burst ? 0.12f : 0.018f);
        out[i] = std::clamp(v * 0.8f, -1.0f, 1.0f);
    }
    // Short fades so the clip starts and ends without a click.
    const std::size_t fade =
        std::min<std::size_t>(out.size() / 2, static_cast<std::size_t>(rate / 200));
    // Lasts 5 ms, or 110 samples at 22050, capped at half the clip so the two ramps never overlap.
    for (std::size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        out[i] *= k;
        out[out.size() - 1 - i] *= k;
    }
    return out;
}

std::string shortObjective(const std::string& objective) {
    // With no stop character the search gives npos, and substr then takes the whole text.
    std::string first = objective.substr(0, objective.find_first_of(".!\n"));
    std::istringstream words(first);
    std::string word, out;
    int count = 0;
    while (words >> word && count < 8) {
        std::string clean;
        for (char c : word)
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '\'' || c == '-') clean += c;
        // A word left with nothing does not use up one of the eight: "Destroy 3 tanks." becomes
        // "Destroy tanks".
        if (clean.empty()) continue;
        if (!out.empty()) out += ' ';
        out += clean;
        ++count;
    }
    return out;
}

std::filesystem::path voiceCacheFile(const std::filesystem::path& folder, const std::string& line) {
    char name[32];
    // The version is hashed with the line, so changing it leads to new file names and old files
    // are no longer read. The name takes 25 characters and fits the buffer.
    std::snprintf(name, sizeof name, "line-%016llx.wav",
                  static_cast<unsigned long long>(fnv1a(std::string(kVoiceVersion) + "|" + line)));
    return folder / name;
}

VoiceClipResult voiceClip(const std::string& line,
                          const std::optional<std::filesystem::path>& cacheFolder,
                          SpeechSynth& synth) {
    VoiceClipResult r;
    // The key is the line alone, so a hit ignores the folder and synthesiser passed in.
    if (auto it = memo().find(line); it != memo().end()) {
        r.clip = it->second;
        r.spoken = true;
        r.fromCache = true;
        return r;
    }
    std::filesystem::path file;
    if (cacheFolder) {
        file = voiceCacheFile(*cacheFolder, line);
        if (auto cached = readWaveFile(file, "voice: " + line)) {
            memo()[line] = cached;
            r.clip = cached;
            r.spoken = true;
            r.fromCache = true;
            return r;
        }
    }
    Speech speech;
    if (!synth.speak(line, speech)) {
        static bool reported = false;
        if (!reported) {
            Log::error("voice lines: ", synth.why(), "; playing a tone instead");
            reported = true;
        }
        // Left out of the map and the folder, so the next request for this line tries to speak
        // again.
        r.clip = standInTone(line);
        return r;
    }
    r.clip = std::make_shared<AudioClip>("voice: " + line, speech.sampleRate,
                                         radioVoice(speech.samples, speech.sampleRate));
    r.spoken = true;
    memo()[line] = r.clip;
    // Runs after the clip is in the map, so a failed write is only logged and the line still
    // plays.
    if (cacheFolder) {
        std::error_code ec;
        std::filesystem::create_directories(*cacheFolder, ec);
        if (ec || !writeWaveFile(*r.clip, file))
            Log::error("voice lines: cannot keep '", line, "' in ", cacheFolder->string());
    }
    return r;
}

std::shared_ptr<AudioClip> voiceClip(const std::string& line) {
    std::optional<std::filesystem::path> folder;
    // Without a current store, or with one that has no file, clips are kept in memory only.
    if (KeyValueStore::hasCurrent()) {
        const auto& file = KeyValueStore::current().file();
        if (!file.empty()) folder = file.parent_path() / "voice";
    }
    return voiceClip(line, folder, SpeechSynth::shared()).clip;
}

void forgetVoiceClips() {
    // Cached files stay, and clips still held elsewhere live on through their shared pointers.
    memo().clear();
}

void VoiceLine::onEnable() {
    if (line.empty()) return;
    auto* source = getComponent<AudioSource>();
    // A clip already set is kept, so showing the object again does not look the line up twice.
    if (source && !source->clip) source->clip = voiceClip(line);
}

}  // namespace kes
