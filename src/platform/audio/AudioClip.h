#pragma once
// A mono sound held in memory as float samples in -1..1.
#include <memory>
#include <string>
#include <vector>

namespace kes {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    ~AudioClip();
    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    // Seconds at pitch 1.
    float length() const {
        return samples_.empty() ? 0.0f : float(samples_.size()) / float(sampleRate_);
    }

    // The OpenAL buffer name, made on first play (0 when there is no device), and the
    // device session it belongs to.
    unsigned int buffer = 0;
    unsigned long long bufferSession = 0;

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace kes
