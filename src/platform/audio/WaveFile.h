#pragma once
// Mono 16-bit PCM wave files: clips the game made once and keeps.
#include <filesystem>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace kes {

// False when the file cannot be written.
bool writeWaveFile(const AudioClip& clip, const std::filesystem::path& file);
// nullptr when the file is missing, damaged or not mono 16-bit PCM.
std::shared_ptr<AudioClip> readWaveFile(const std::filesystem::path& file, std::string name);

}  // namespace kes
