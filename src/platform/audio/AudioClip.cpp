#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace kes {

namespace detail {
// Buffers of clips that died while a device was open; the audio system deletes them.
std::vector<std::pair<unsigned int, unsigned long long>>& deadAudioBuffers() {
    static std::vector<std::pair<unsigned int, unsigned long long>> dead;
    return dead;
}
}  // namespace detail

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(std::max(1, sampleRate)), samples_(std::move(samples)) {}

AudioClip::~AudioClip() {
    if (buffer) detail::deadAudioBuffers().emplace_back(buffer, bufferSession);
}

}  // namespace kes
