#pragma once
// The wingman's voice lines: speech made from text when first needed, passed through a
// radio (a narrow band, a little drive and hiss, a squelch click at each end) and kept as a
// wave file in the data folder, so later runs read it instead of speaking again. Without
// the speech library a line is a short tone, and the log says why once.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace kes {

class SpeechSynth;

// The lines the game speaks.
namespace voice {
inline constexpr const char* kMissionStart = "Mission start";
inline constexpr const char* kTargetDestroyed = "Target destroyed";
inline constexpr const char* kHelicopterInbound = "Enemy helicopter inbound";
inline constexpr const char* kMissionComplete = "Mission complete";
}  // namespace voice

// Radio treatment of speech samples at `sampleRate` (deterministic: the hiss is seeded).
std::vector<float> radioVoice(const std::vector<float>& speech, int sampleRate);

// A level objective's short spoken form: its first sentence, without the counts and
// punctuation that read badly aloud, at most eight words.
std::string shortObjective(const std::string& objective);

// Where a line's clip is cached inside `folder`.
std::filesystem::path voiceCacheFile(const std::filesystem::path& folder, const std::string& line);

struct VoiceClipResult {
    std::shared_ptr<AudioClip> clip;
    bool spoken = false;  // real speech (else the stand-in tone)
    bool fromCache = false;
};

// The clip of a line, from the process's memo, the cache folder (when given) or made now.
VoiceClipResult voiceClip(const std::string& line,
                          const std::optional<std::filesystem::path>& cacheFolder,
                          SpeechSynth& synth);
// The same with the shared synthesiser and the data folder's "voice" cache.
std::shared_ptr<AudioClip> voiceClip(const std::string& line);
// Forgets the memo (tests).
void forgetVoiceClips();

// On an object with an audio source that plays when shown: gives the source its line's
// clip the first time the object is shown (add it before the audio source).
class VoiceLine : public Component {
public:
    std::string line;
    void onEnable() override;
};

}  // namespace kes
