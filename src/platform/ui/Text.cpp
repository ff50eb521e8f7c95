/*
 * Measures a label and paints it as textured quads from the font's atlas. Painting picks a font
 * size, lays the text out once for the rect, then draws the same quads again for each outline copy
 * and for the face. Measuring and best fit use the same wrapping and line metrics of the font.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/ui/Font.h"
#include "platform/ui/UiPainter.h"

namespace kes {

float Text::preferredWidth() const {
    const Font& f = Font::get(bold);
    float w = 0.0f;
    for (const auto& line : f.wrapLines(text, fontSize, 0.0f))
        w = std::max(w, f.lineWidth(line, fontSize));
    return w;
}

float Text::preferredHeight() const {
    const Font& f = Font::get(bold);
    const auto lines = f.wrapLines(text, fontSize, 0.0f);
    // Counts at least one line, so empty text still has a line's height.
    return f.lineHeight(fontSize) * lineSpacing * float(std::max<std::size_t>(lines.size(), 1));
}

float Text::effectiveFontSize() const {
    if (!bestFit) return fontSize;
    auto* rt = rectTransform();
    if (!rt) return fontSize;
    const Rect r = rt->rect();
    const Font& f = Font::get(bold);
    float size = fontSize;
    while (size > minSize) {
        // Lines are broken anew at each size, since smaller glyphs wrap elsewhere. The size drops
        // by 1 per pass and stops at minSize even if the text still overflows.
        const auto lines = f.wrapLines(text, size, wrap ? r.width : 0.0f);
        float w = 0.0f;
        for (const auto& l : lines) w = std::max(w, f.lineWidth(l, size));
        const float h = f.lineHeight(size) * lineSpacing * float(lines.size());
        if (w <= r.width && h <= r.height) break;
        size = std::max(minSize, size - 1.0f);
    }
    return size;
}

void Text::paint(UiPainter& painter) const {
    auto* rt = rectTransform();
    if (!rt || text.empty()) return;
    const Rect r = rt->rect();
    const Font& f = Font::get(bold);
    if (!f.loaded()) return;
    const auto quads = f.layout(text, effectiveFontSize(), r.size(), alignment, wrap, lineSpacing);
    auto atlas = std::static_pointer_cast<Texture>(f.atlas());
    auto draw = [&](glm::vec2 offset, Color c) {
        for (const auto& q : quads)
            painter.quad(r.min() + q.min + offset, r.min() + q.max + offset, q.uvMin, q.uvMax, c,
                         atlas, true);
    };
    if (outline && outlineWidth > 0.0f) {
        // The outline fades with the label: alpha 0.8 on text at 0.5 with an opaque tint gives
        // 0.4.
        const Color oc(glm::vec3(outlineColor), outlineColor.a * color.a * tint.a);
        // Four diagonal copies read as an outline at interface sizes, at half the fill of eight.
        const float w = outlineWidth;
        const glm::vec2 offsets[4] = {{w, w}, {-w, w}, {w, -w}, {-w, -w}};
        for (auto o : offsets) draw(o, oc);
    }
    // The face goes last so that it covers the outline copies.
    draw({0, 0}, color * tint);
}

}  // namespace kes
