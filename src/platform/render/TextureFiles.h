#pragma once
// Pictures as PNG files: content the program made once and keeps (lookup strips), and
// pictures it writes for the developer.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace kes {

// Reads a PNG into an RGBA picture (rows from the bottom); nullptr and a reason when the
// file is missing or not a readable PNG.
std::shared_ptr<Texture2D> loadPngTexture(const std::filesystem::path& file,
                                          std::string* why = nullptr);
// Writes a picture as an RGBA PNG; false and a reason when it cannot.
bool savePngTexture(const Texture2D& texture, const std::filesystem::path& file,
                    std::string* why = nullptr);

}  // namespace kes
