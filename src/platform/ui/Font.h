#pragma once
// DejaVu Sans baked into one atlas with stb_truetype, and text layout on it. Works on the
// CPU alone, so layout and sizes are the same headless.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"
#include "platform/ui/Text.h"

namespace kes {

struct GlyphQuad {
    glm::vec2 min, max;      // position in the text's own units (y up)
    glm::vec2 uvMin, uvMax;  // atlas coordinates
};

class Font {
public:
    // The shared regular or bold face; a font that failed to load lays out nothing.
    static Font& get(bool bold = false);
    bool loaded() const { return loaded_; }
    const std::string& error() const { return error_; }
    std::shared_ptr<Texture2D> atlas() const { return atlas_; }

    // Advance width of a line at a size.
    float lineWidth(std::string_view line, float size) const;
    float lineHeight(float size) const;
    // Lines after wrapping at maxWidth (no wrapping when maxWidth <= 0).
    std::vector<std::string> wrapLines(const std::string& text, float size, float maxWidth) const;
    // Glyph quads for text laid out in a rect of the given size (origin bottom-left).
    std::vector<GlyphQuad> layout(const std::string& text, float size, glm::vec2 rectSize,
                                  TextAnchor alignment, bool wrap, float lineSpacing = 1.0f) const;

    struct Glyph {
        float advance = 0;    // at bakeSize
        glm::vec2 offset{0};  // bottom-left of the quad from the pen, y up, at bakeSize
        glm::vec2 size{0};
        glm::vec2 uvMin{0}, uvMax{0};
        bool present = false;
    };
    const Glyph* glyph(char32_t codepoint) const;
    static constexpr float kBakeSize = 48.0f;

private:
    explicit Font(bool bold);
    bool loaded_ = false;
    std::string error_;
    std::shared_ptr<Texture2D> atlas_;
    std::vector<std::pair<char32_t, Glyph>> glyphs_;  // sorted by codepoint
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace kes
