#include "effects/LookupStrip.h"

#include <algorithm>
#include <cmath>

namespace kes {

namespace {

// Where the strip holds the colour of table cell (r, g, b), rows from the bottom as
// Texture2D keeps them: the flip of the written formula puts green's 0 at the top row.
int stripX(int r, int b) {
    return r + kLutSize * b;
}
int stripY(int g) {
    return kLutSize - 1 - g;
}

float luma(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

}  // namespace

std::shared_ptr<Texture3D> convertLookupStrip(const Texture2D& strip) {
    auto volume = std::make_shared<Texture3D>(kLutSize, kLutSize, kLutSize);
    const auto& pixels = strip.data();
    const int width = strip.width();
    const std::size_t count = pixels.size() / 4;
    for (int z = 0; z < kLutSize; ++z)
        for (int y = 0; y < kLutSize; ++y)
            for (int x = 0; x < kLutSize; ++x) {
                // Index into the strip's pixel list (rows from the bottom, 256 wide).
                const std::size_t i = static_cast<std::size_t>(x + kLutSize * z) +
                                      static_cast<std::size_t>(width) * (kLutSize - 1 - y);
                Color c = colors::black;
                if (i < count) {
                    const std::uint8_t* p = &pixels[i * 4];
                    c = Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
                }
                volume->setPixel(x, y, z, c);
            }
    volume->wrap = TextureWrap::Clamp;
    volume->apply();
    return volume;
}

namespace {
template <class F>
std::shared_ptr<Texture2D> paintStrip(F&& grade) {
    auto strip = std::make_shared<Texture2D>(kLutSize * kLutSize, kLutSize);
    for (int b = 0; b < kLutSize; ++b)
        for (int g = 0; g < kLutSize; ++g)
            for (int r = 0; r < kLutSize; ++r) {
                const Color in(r / 15.0f, g / 15.0f, b / 15.0f, 1.0f);
                strip->setPixel(stripX(r, b), stripY(g), grade(in));
            }
    strip->filter = TextureFilter::Point;
    strip->apply();
    return strip;
}
}  // namespace

std::shared_ptr<Texture2D> neutralLookupStrip() {
    return paintStrip([](Color c) { return c; });
}

Color gradeColor(Grade grade, Color in) {
    Color c = in;
    const float l = luma(in);
    if (grade == Grade::WarmDesert) {
        // Sun-baked: warm highlights, amber shadows, a little less blue, a touch of contrast.
        c.r = in.r * 1.04f + 0.02f;
        c.g = in.g * 1.0f + 0.005f;
        c.b = in.b * 0.9f;
        c = glm::mix(Color(l, l, l, 1), c, 1.06f);
    } else {
        // Cool and lush: greens lifted, shadows toward teal, reds held back.
        c.r = in.r * 0.94f;
        c.g = in.g * 1.04f + 0.01f;
        c.b = in.b * 1.02f + 0.04f * (1.0f - l);
        c = glm::mix(Color(l, l, l, 1), c, 1.06f);
    }
    // A touch more contrast for both.
    for (int k = 0; k < 3; ++k) c[k] = std::clamp((c[k] - 0.5f) * 1.05f + 0.5f, 0.0f, 1.0f);
    c.a = 1.0f;
    return c;
}

std::shared_ptr<Texture2D> gradeLookupStrip(Grade grade) {
    return paintStrip([grade](Color c) { return gradeColor(grade, c); });
}

const char* gradeFileName(Grade grade) {
    return grade == Grade::WarmDesert ? "grades/desert_warm.png" : "grades/green_cool.png";
}

}  // namespace kes
