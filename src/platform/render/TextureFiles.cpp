/*
 * Converts between PNG files and Texture2D through stb, turning the row order over in both
 * directions so that a saved picture loads the right way up. Failures are returned, with a reason
 * if the caller passed a string for it.
 */
#include "platform/render/TextureFiles.h"

#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

namespace kes {

std::shared_ptr<Texture2D> loadPngTexture(const std::filesystem::path& file, std::string* why) {
    int w = 0, h = 0, channels = 0;
    // stb_image keeps this setting between calls; left on from elsewhere, it would cancel the row
    // flip below.
    stbi_set_flip_vertically_on_load(0);
    // The final 4 asks for RGBA whatever the file holds, so each row is w * 4 bytes.
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        if (why)
            *why = file.string() + ": " +
                   (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>(w, h);
    auto& out = tex->data();
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // PNG rows run from the top; pictures here keep theirs from the bottom.
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[static_cast<std::size_t>(h - 1 - y) * row],
                    pixels + static_cast<std::size_t>(y) * row, row);
    stbi_image_free(pixels);
    tex->name = file.filename().string();
    tex->apply();
    return tex;
}

bool savePngTexture(const Texture2D& texture, const std::filesystem::path& file, std::string* why) {
    const int w = texture.width(), h = texture.height();
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // Reading the bytes makes a painted picture paint itself first if its pixels were released.
    std::vector<unsigned char> flipped(texture.data().size());
    for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                    &texture.data()[static_cast<std::size_t>(h - 1 - y) * row], row);
    if (!stbi_write_png(file.string().c_str(), w, h, 4, flipped.data(), static_cast<int>(row))) {
        if (why) *why = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace kes
