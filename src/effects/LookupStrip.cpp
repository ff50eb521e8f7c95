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

Color sampleVolume(const Texture3D& volume, glm::vec3 colour) {
    // Cell centres sit at i / (n - 1) of the colour range, as the composite addresses them.
    const glm::ivec3 n(volume.width(), volume.height(), volume.depth());
    const glm::vec3 p = glm::clamp(colour, 0.0f, 1.0f) * glm::vec3(n - 1);
    const glm::ivec3 i0 = glm::min(glm::ivec3(glm::floor(p)), n - 1);
    const glm::ivec3 i1 = glm::min(i0 + 1, n - 1);
    const glm::vec3 f = p - glm::vec3(i0);
    auto at = [&](int x, int y, int z) { return volume.getPixel(x, y, z); };
    const Color c00 = glm::mix(at(i0.x, i0.y, i0.z), at(i1.x, i0.y, i0.z), f.x);
    const Color c10 = glm::mix(at(i0.x, i1.y, i0.z), at(i1.x, i1.y, i0.z), f.x);
    const Color c01 = glm::mix(at(i0.x, i0.y, i1.z), at(i1.x, i0.y, i1.z), f.x);
    const Color c11 = glm::mix(at(i0.x, i1.y, i1.z), at(i1.x, i1.y, i1.z), f.x);
    return glm::mix(glm::mix(c00, c10, f.y), glm::mix(c01, c11, f.y), f.z);
}

FineGrade fineGrade(const Texture3D& volume) {
    constexpr int n = kFineGradeSize;
    std::vector<glm::vec3> shift(static_cast<std::size_t>(n) * n * n);
    float largest = 1.0f / 255.0f;
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const glm::vec3 c = glm::vec3(x, y, z) / float(n - 1);
                const glm::vec3 d = glm::vec3(sampleVolume(volume, c)) - c;
                shift[static_cast<std::size_t>(x + n * (y + n * z))] = d;
                largest = std::max({largest, std::abs(d.x), std::abs(d.y), std::abs(d.z)});
            }
    // Bytes 1..255 carry -largest..+largest, 128 is no shift.
    FineGrade g;
    g.table = std::make_shared<Texture3D>(n, n, n);
    auto byte = [&](float d) { return (128.0f + std::round(127.0f * d / largest)) / 255.0f; };
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const glm::vec3 d = shift[static_cast<std::size_t>(x + n * (y + n * z))];
                g.table->setPixel(x, y, z, Color(byte(d.x), byte(d.y), byte(d.z), 1.0f));
            }
    g.table->wrap = TextureWrap::Clamp;
    g.table->apply();
    g.decode = glm::vec2(255.0f * largest / 127.0f, -128.0f * largest / 127.0f);
    return g;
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
