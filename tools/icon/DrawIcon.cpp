// Draws the game's desktop icon into a PNG at build time: a swept-wing jet climbing across
// a dusk-blue rounded square, with a gunsight ring behind it.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Channels run from 0 to 1, and colour is not premultiplied by alpha.
struct Rgba {
    float r, g, b, a;
};

// Eases from 0 at edge0 to 1 at edge1 and is flat outside them. The edges must differ, since their
// difference is the divisor.
float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Signed distance to a rounded square of half-size h and corner radius r.
float roundedSquare(float x, float y, float h, float r) {
    // Measures from an inner square of half-size h - r. With h = 0.94 and r = 0.26, the centre
    // gives -0.68 - 0.26 = -0.94 and the point (0.94, 0) gives 0.26 - 0.26 = 0, on the edge.
    const float qx = std::abs(x) - h + r, qy = std::abs(y) - h + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           r;
}

// Inside the jet, drawn pointing up in a unit frame: fuselage, swept wings, tail.
bool jet(float x, float y) {
    // Taking |x| mirrors the shape. The fuselage narrows from y = 0.45 to a point at 0.8, and the
    // wings slope down by 0.55 for each unit outwards.
    const float ax = std::abs(x);
    const bool body =
        ax < 0.07f * (1.0f - std::max(0.0f, y - 0.45f) / 0.35f) && y > -0.62f && y < 0.8f;
    const bool wing = y < 0.1f - ax * 0.55f && y > -0.22f - ax * 0.55f && ax < 0.62f;
    const bool tail = y < -0.42f - ax * 0.4f && y > -0.62f - ax * 0.25f && ax < 0.26f;
    return body || wing || tail;
}

Rgba over(Rgba under, Rgba top) {
    const float a = top.a + under.a * (1.0f - top.a);
    // Both layers are fully transparent here, and mix would divide by zero.
    if (a <= 0.0f) return {0, 0, 0, 0};
    auto mix = [&](float u, float t) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
    return {mix(under.r, top.r), mix(under.g, top.g), mix(under.b, top.b), a};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUT.png\n", argv[0]);
        return 2;
    }
    // Text that isn't a number reads as 0 and becomes 16. The upper limit keeps size * size * 4
    // well inside an int.
    const int size = std::clamp(std::atoi(argv[1]), 16, 1024);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size * size * 4));
    const float px = 2.0f / static_cast<float>(size);
    const float turn = -0.6f, c = std::cos(turn), s = std::sin(turn);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            const float x = (static_cast<float>(i) + 0.5f) * px - 1.0f;
            // Image rows run downwards while y points up, so row 0 is near y = 1.
            const float y = 1.0f - (static_cast<float>(j) + 0.5f) * px;
            const float inside = 1.0f - smooth(-px, px, roundedSquare(x, y, 0.94f, 0.26f));
            const float t = 0.5f - 0.5f * y;
            Rgba colour{0.10f + 0.10f * t, 0.28f + 0.10f * t, 0.55f - 0.20f * t, inside};
            const float ring = std::abs(std::hypot(x, y) - 0.62f);
            colour = over(colour, {1.0f, 0.78f, 0.23f,
                                   inside * 0.85f * (1.0f - smooth(0.02f, 0.035f, ring))});
            // Four samples a pixel for the jet's edges.
            int hits = 0;
            for (int k = 0; k < 4; ++k) {
                const float sx = x + (k % 2 ? 0.25f : -0.25f) * px;
                const float sy = y + (k / 2 ? 0.25f : -0.25f) * px;
                // Turns the sample by -0.6 radians into the jet's own frame, so the drawn jet
                // leans the other way, nose to the upper left. Dividing by 0.9 draws it at 90%
                // size.
                hits += jet((c * sx - s * sy) / 0.9f, (s * sx + c * sy) / 0.9f);
            }
            // Three hits of four give 0.75 coverage; `inside` keeps the jet within the rounded
            // square.
            colour = over(colour, {0.94f, 0.96f, 1.0f, inside * static_cast<float>(hits) / 4.0f});
            unsigned char* p = &pixels[static_cast<std::size_t>((j * size + i) * 4)];
            p[0] = static_cast<unsigned char>(std::lround(255.0f * colour.r));
            p[1] = static_cast<unsigned char>(std::lround(255.0f * colour.g));
            p[2] = static_cast<unsigned char>(std::lround(255.0f * colour.b));
            p[3] = static_cast<unsigned char>(std::lround(255.0f * colour.a));
        }
    if (!stbi_write_png(argv[2], size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
