#pragma once
// A text label drawn with DejaVu Sans in its rect.
#include <string>

#include "platform/ui/Graphic.h"

namespace kes {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;        // UTF-8; '\n' breaks lines
    float fontSize = 28.0f;  // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;  // break lines at the rect's width
    float lineSpacing = 1.0f;
    bool outline = false;
    Color outlineColor{0, 0, 0, 0.8f};
    float outlineWidth = 1.5f;  // canvas units
    // Shrinks the font (down to minSize) until the text fits the rect.
    bool bestFit = false;
    float minSize = 10.0f;

    // Width and height the text needs at fontSize without wrapping.
    float preferredWidth() const;
    float preferredHeight() const;
    // The font size used after best fit.
    float effectiveFontSize() const;

    void paint(UiPainter& painter) const override;
};

}  // namespace kes
