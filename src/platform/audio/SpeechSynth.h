#pragma once
// Speech from text, made by the eSpeak NG library, which is loaded when first asked for:
// a machine without it still runs the game, and says why it is silent.
#include <memory>
#include <string>
#include <vector>

namespace kes {

struct Speech {
    std::vector<float> samples;  // mono, -1..1
    int sampleRate = 0;
};

class SpeechSynth {
public:
    // The library named `library` (a file name the dynamic loader finds, or a path).
    explicit SpeechSynth(std::string library = "libespeak-ng.so.1");
    ~SpeechSynth();
    SpeechSynth(const SpeechSynth&) = delete;
    SpeechSynth& operator=(const SpeechSynth&) = delete;

    // The one the game uses.
    static SpeechSynth& shared();

    // Loads and starts the library on first use; false (with the reason in why()) when it
    // cannot be loaded or started.
    bool available();
    const std::string& why() const { return why_; }
    // Speaks `text` in English into samples; false when unavailable or nothing came out.
    bool speak(const std::string& text, Speech& out);

    struct Library;

private:
    static bool load(Library& library, const std::string& name);
    std::string name_;
    Library* lib_ = nullptr;  // shared by every synthesiser of the same library
    std::string why_;
};

}  // namespace kes
