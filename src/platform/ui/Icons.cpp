/*
 * Builds one texture of interface pictures out of distance functions and hands out sprites that
 * mark regions of it. The first request for a sprite constructs the atlas, which registers a cell
 * of layers for each icon and extra shape. When the texture needs pixels, its callback walks those
 * cells, and paint turns each layer's distance into soft-edged coverage, blending from the bottom
 * layer up. The callback reads the list as it stands when it runs, so a cell has to be registered
 * before painting.
 */
#include "platform/ui/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/Color.h"

namespace kes {

namespace {

constexpr float kPi = 3.14159265358979f;
using V = glm::vec2;

// Signed distances in icon space (-1..1 across the picture, y up).
float circle(V p, V c, float r) {
    // Negative inside, zero on the edge, positive outside. The shapes below keep this sign, so min
    // joins two shapes, max intersects them and max(a, -b) cuts b out of a.
    return glm::length(p - c) - r;
}
float box(V p, V c, V half) {
    // q is how far p lies past each side. Outside, the length of its positive part is the
    // distance; inside, the larger component names the nearest side, so the centre of a box with
    // half size (0.5, 0.16) gives -0.16.
    const V q = glm::abs(p - c) - half;
    return glm::length(glm::max(q, V(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
}
float roundBox(V p, V c, V half, float r) {
    // Shrinks the box by r and grows it back, so the corners become arcs while the outer size
    // stays at half. r must not exceed either half side.
    return box(p, c, half - V(r)) - r;
}
float segment(V p, V a, V b, float r) {
    const V pa = p - a, ba = b - a;
    // h is the place on the line nearest p, held to 0..1 so that the ends become round caps. a and
    // b must differ, or this divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// Keeps the smallest squared distance to an edge, so one root at the end is enough, and flips the
// sign for each edge that a sideways ray from p crosses. This works for either winding and for
// concave outlines such as stars. v must not be empty, and neighbouring points must differ.
float polygon(V p, const std::vector<V>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const V e = v[j] - v[i], w = p - v[i];
        const V b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // One end of the edge counts as on the ray's level and the other does not, so a ray
        // through a shared corner isn't counted twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Turns p counter-clockwise by a radians, with y up.
V rot(V p, float a) {
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}

std::vector<V> starPoints(float outer, float inner, V c = V(0.0f)) {
    std::vector<V> pts;
    for (int i = 0; i < 10; ++i) {
        // Starts at the top and steps 36 degrees, alternating tips and notches, which gives five
        // points.
        const float a = kPi / 2 + float(i) * kPi / 5;
        const float r = (i % 2) ? inner : outer;
        pts.push_back(c + V(std::cos(a), std::sin(a)) * r);
    }
    return pts;
}

// One shape and its fill. The function is called once per pixel of the cell, long after the code
// that made it has returned, so it must own whatever it captures.
struct Layer {
    std::function<float(V)> sdf;
    Color color;
};

// Paints layers into a size x size cell of `tex` at (x0, y0).
void paint(Texture2D& tex, int x0, int y0, int size, const std::vector<Layer>& layers) {
    const float pxPerUnit = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres: in a 128 pixel cell a unit is 64 pixels, so x = 0 maps to
            // 0.5 / 64 - 1, about -0.992.
            const V p((x + 0.5f) / pxPerUnit - 1.0f, (y + 0.5f) / pxPerUnit - 1.0f);
            glm::vec3 rgbOut(0.0f);
            float aOut = 0.0f;
            for (const auto& l : layers) {
                // The distance in pixels becomes coverage over a one pixel ramp: 0.5 on the edge,
                // 1 from half a pixel inside, 0 from half a pixel outside.
                const float cov = std::clamp(0.5f - l.sdf(p) * pxPerUnit, 0.0f, 1.0f) * l.color.a;
                if (cov <= 0.0f) continue;
                // Blends this layer over the result so far. Colours are kept unmultiplied by
                // alpha, hence the division: half coverage over an opaque layer gives alpha 0.5 +
                // 1 * 0.5 = 1 and an even mix.
                const float a = cov + aOut * (1.0f - cov);
                rgbOut =
                    (glm::vec3(l.color) * cov + rgbOut * aOut * (1.0f - cov)) / std::max(a, 1e-6f);
                aOut = a;
            }
            tex.setPixel(x0 + x, y0 + y, Color(rgbOut, aOut));
        }
}

// Every interface picture lives in one texture, so that panels, icons and bars draw in a
// few batches instead of one each.
constexpr int kCell = 128, kGap = 8, kPerRow = 7, kAtlasW = 1024, kAtlasH = 576;

struct Cell {
    int x, y, size;
    std::vector<Layer> layers;
};

// The atlas is painted from its cells whenever its pixels are needed, so they need not stay
// in memory once the driver has its copy.
struct Atlas {
    // Must be declared before texture, whose initialiser copies this pointer into the callback.
    // Sharing the list keeps it alive for as long as the callback exists.
    std::shared_ptr<std::vector<Cell>> cells = std::make_shared<std::vector<Cell>>();
    std::shared_ptr<Texture2D> texture =
        Texture2D::painted(kAtlasW, kAtlasH, colors::clear, [cells = cells](Texture2D& t) {
            for (const Cell& c : *cells) paint(t, c.x, c.y, c.size, c.layers);
        });
    std::array<std::shared_ptr<Sprite>, static_cast<std::size_t>(Icon::Count)> icons;
    std::shared_ptr<Sprite> roundedCell, discCell, ringCell, white;

    // Registers a cell and returns a sprite covering exactly its pixels. Only the description is
    // stored here; the border is in pixels of the cell.
    std::shared_ptr<Sprite> add(int x, int y, int size, const std::vector<Layer>& layers,
                                const char* name, glm::vec4 border = glm::vec4(0)) {
        cells->push_back({x, y, size, layers});
        auto s = std::make_shared<Sprite>();
        s->name = name;
        s->texture = texture;
        s->rect = {float(x), float(y), float(size), float(size)};
        s->border = border;
        return s;
    }
    Atlas();
};

Atlas& atlas() {
    // Built on the first call and kept until the program ends.
    static Atlas a;
    return a;
}

// Lists an icon's layers from bottom to top. One-colour icons are white, so the image's colour can
// tint them; the others carry their own colours. A new icon needs a case here, since an empty list
// leaves its cell clear.
std::vector<Layer> iconLayers(Icon icon) {
    const Color white = colors::white;
    switch (icon) {
        case Icon::Coin:
            return {
                {[](V p) {
                     return circle(p, {0, 0}, 0.92f);
                 },
                 rgb(0xb87912)},
                {[](V p) {
                     // The face sits 0.03 above the rim's centre, so the rim shows 0.13 wide at
                     // the bottom and 0.07 at the top.
                     return circle(p, {0, 0.03f}, 0.82f);
                 },
                 rgb(0xf7c548)},
                {[](V p) {
                     // Taking abs of a distance and subtracting a half width turns an outline into
                     // a band, here from radius 0.57 to 0.67.
                     return std::abs(circle(p, {0, 0.03f}, 0.62f)) - 0.05f;
                 },
                 rgb(0xd99a22)},
                {[](V p) {
                     return polygon(p, starPoints(0.42f, 0.18f, {0, 0.03f}));
                 },
                 rgb(0xfff0b0)},
                {[](V p) {
                     // A highlight: the band from 0.72 to 0.80, kept only where x + y is above
                     // 0.4, towards the upper right.
                     return std::max(std::abs(circle(p, {0, 0}, 0.76f)) - 0.04f, -p.x - p.y + 0.4f);
                 },
                 Color(1, 1, 1, 0.55f)}};
        case Icon::Diamond: {
            const std::vector<V> gem = {
                {-0.85f, 0.3f}, {-0.45f, 0.75f}, {0.45f, 0.75f}, {0.85f, 0.3f}, {0.0f, -0.85f}};
            // Captures the outline by value, because gem is gone by the time the layer is painted.
            // The two facets above it leave its darker colour showing at the sides.
            return {{[gem](V p) { return polygon(p, gem); }, rgb(0x1aa6d9)},
                    {[](V p) {
                         return polygon(
                             p, {{-0.45f, 0.75f}, {0.45f, 0.75f}, {0.3f, 0.3f}, {-0.3f, 0.3f}});
                     },
                     rgb(0x8fe3ff)},
                    {[](V p) {
                         return polygon(p, {{-0.3f, 0.3f}, {0.3f, 0.3f}, {0.0f, -0.85f}});
                     },
                     rgb(0x52c8f2)},
                    {[](V p) {
                         return segment(p, {-0.85f, 0.3f}, {0.85f, 0.3f}, 0.025f);
                     },
                     Color(1, 1, 1, 0.7f)}};
        }
        case Icon::Lock:
            return {
                {[](V p) {
                     // A ring cut by a half plane: only the part above y = 0.2 remains.
                     return std::max(std::abs(circle(p, {0, 0.25f}, 0.42f)) - 0.11f, -(p.y - 0.2f));
                 },
                 rgb(0xcfd5dc)},
                {[](V p) {
                     return roundBox(p, {0, -0.35f}, {0.68f, 0.52f}, 0.14f);
                 },
                 rgb(0xf2b632)},
                {[](V p) {
                     return std::min(circle(p, {0, -0.25f}, 0.15f),
                                     box(p, {0, -0.5f}, {0.06f, 0.2f}));
                 },
                 rgb(0x6b4a12)}};
        case Icon::Star:
            return {{[](V p) {
                         // Lowered by 0.05, the star spans about -0.82 to 0.90 instead of -0.77 to
                         // 0.95, closer to the middle of the cell.
                         return polygon(p, starPoints(0.95f, 0.42f, {0, -0.05f}));
                     },
                     rgb(0xe8a317)},
                    {[](V p) {
                         return polygon(p, starPoints(0.78f, 0.34f, {0, -0.05f}));
                     },
                     rgb(0xffd34a)}};
        case Icon::Arrow:
            return {{[](V p) {
                         return std::min(
                             box(p, {-0.25f, 0}, {0.5f, 0.16f}),
                             polygon(p, {{0.15f, 0.6f}, {0.85f, 0.0f}, {0.15f, -0.6f}}));
                     },
                     white}};
        case Icon::Gear:
            return {{[](V p) {
                         float d = circle(p, {0, 0}, 0.62f);
                         for (int i = 0; i < 8; ++i) {
                             // Turns the point back instead of the tooth forward, so one tooth at
                             // the top serves eight directions. For i = 2, a point at (-0.72, 0)
                             // lands on (0, 0.72), inside the tooth.
                             const V q = rot(p, -float(i) * kPi / 4);
                             d = std::min(d, roundBox(q, {0.0f, 0.72f}, {0.15f, 0.2f}, 0.04f));
                         }
                         return std::max(d, -circle(p, {0, 0}, 0.28f));
                     },
                     white}};
        case Icon::Play:
            return {
                {[](V p) {
                     // Subtracting 0.05 grows the triangle by that much and rounds its corners.
                     return polygon(p, {{-0.55f, 0.75f}, {0.8f, 0.0f}, {-0.55f, -0.75f}}) - 0.05f;
                 },
                 white}};
        case Icon::Back:
            return {{[](V p) {
                         return std::min(
                             box(p, {0.2f, 0}, {0.55f, 0.16f}),
                             polygon(p, {{-0.15f, 0.6f}, {-0.15f, -0.6f}, {-0.85f, 0.0f}}));
                     },
                     white}};
        case Icon::Pause:
            return {{[](V p) {
                         return std::min(roundBox(p, {-0.32f, 0}, {0.18f, 0.7f}, 0.05f),
                                         roundBox(p, {0.32f, 0}, {0.18f, 0.7f}, 0.05f));
                     },
                     white}};
        case Icon::Home:
            return {
                {[](V p) {
                     const float roof = polygon(p, {{-0.9f, 0.05f}, {0.0f, 0.85f}, {0.9f, 0.05f}});
                     const float body = box(p, {0, -0.35f}, {0.6f, 0.45f});
                     // The door is cut after roof and body are joined; it reaches y = -0.8, level
                     // with the bottom of the body.
                     return std::max(std::min(roof, body), -box(p, {0, -0.5f}, {0.16f, 0.3f}));
                 },
                 white}};
        case Icon::Replay:
            return {
                {[](V p) {
                     const float ring = std::abs(circle(p, {0, 0}, 0.6f)) - 0.14f;
                     const float gap =
                         polygon(p, {{0, 0}, {0.1f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.3f}});
                     const float head = polygon(p, {{0.05f, 0.95f}, {0.45f, 0.6f}, {0.05f, 0.25f}});
                     // The wedge opens the ring at the upper right first; the arrow head is joined
                     // afterwards so that the cut does not trim it.
                     return std::min(std::max(ring, -gap), head);
                 },
                 white}};
        case Icon::Close:
            return {{[](V p) {
                         return std::min(segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.15f),
                                         segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.15f));
                     },
                     white}};
        case Icon::Check:
            return {{[](V p) {
                         // Both strokes share the point (-0.2, -0.5), so their round caps form the
                         // joint.
                         return std::min(segment(p, {-0.7f, 0.0f}, {-0.2f, -0.5f}, 0.15f),
                                         segment(p, {-0.2f, -0.5f}, {0.7f, 0.55f}, 0.15f));
                     },
                     white}};
        case Icon::Plus:
            return {
                {[](V p) {
                     return std::min(box(p, {0, 0}, {0.7f, 0.15f}), box(p, {0, 0}, {0.15f, 0.7f}));
                 },
                 white}};
        case Icon::Crosshair:
            return {{[](V p) {
                         float d = std::abs(circle(p, {0, 0}, 0.55f)) - 0.06f;
                         d = std::min(d, box(p, {0, 0.72f}, {0.05f, 0.22f}));
                         d = std::min(d, box(p, {0, -0.72f}, {0.05f, 0.22f}));
                         d = std::min(d, box(p, {0.72f, 0}, {0.22f, 0.05f}));
                         d = std::min(d, box(p, {-0.72f, 0}, {0.22f, 0.05f}));
                         return std::min(d, circle(p, {0, 0}, 0.07f));
                     },
                     white}};
        case Icon::Camera:
            return {
                {[](V p) {
                     const float body =
                         std::min(roundBox(p, {0, -0.1f}, {0.85f, 0.55f}, 0.14f),
                                  roundBox(p, {-0.25f, 0.5f}, {0.28f, 0.15f}, 0.05f));
                     // Cuts a ring from radius 0.23 to 0.37 out of the body, leaving the middle of
                     // the lens filled.
                     return std::max(body, -(std::abs(circle(p, {0.05f, -0.1f}, 0.3f)) - 0.07f));
                 },
                 white}};
        case Icon::Count:
            break;
    }
    return {};
}

}  // namespace

const char* iconName(Icon icon) {
    // Must follow the order of Icon, which indexes it. Count and values outside the enum get
    // "unknown".
    static const char* names[] = {"coin",  "diamond", "lock",      "star",  "arrow",  "gear",
                                  "play",  "back",    "pause",     "home",  "replay", "close",
                                  "check", "plus",    "crosshair", "camera"};
    const auto i = static_cast<std::size_t>(icon);
    return i < std::size(names) ? names[i] : "unknown";
}

Atlas::Atlas() {
    texture->name = "interface atlas";
    // Cells start 136 pixels apart, so seven end at 8 + 6 * 136 + 128 = 952, within the width of
    // 1024.
    const int step = kCell + kGap;
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
        const Icon icon = static_cast<Icon>(i);
        icons[static_cast<std::size_t>(i)] =
            add(kGap + (i % kPerRow) * step, kGap + (i / kPerRow) * step, kCell, iconLayers(icon),
                iconName(icon));
    }
    // The fourth row, at y = 416, holds the plain shapes. The 16 icons fill rows 0 to 2; more than
    // 21 would run into it.
    const int row = kGap + 3 * step;
    discCell = add(kGap, row, kCell,
                   {{[](V p) {
                         return circle(p, {0, 0}, 0.98f);
                     },
                     colors::white}},
                   "circle");
    // Half a pixel of soft edge past the shape's own edge.
    discCell->outerRadius = 0.98f + 1.0f / kCell;
    ringCell = add(kGap + step, row, kCell,
                   {{[](V p) {
                         return std::abs(circle(p, {0, 0}, 0.9f)) - 0.07f;
                     },
                     colors::white}},
                   "ring");
    // The band runs from 0.83 to 0.97, widened by half a pixel each way. Image skips what lies
    // outside these radii, so they must change together with the shape.
    ringCell->innerRadius = 0.83f - 1.0f / kCell;
    ringCell->outerRadius = 0.97f + 1.0f / kCell;
    // The corner radius of 0.5 is 16 pixels in this cell, so the 20 pixel border holds the whole
    // arc and the middle 24 pixels can stretch.
    roundedCell = add(kGap + 2 * step, row, 64,
                      {{[](V p) {
                            return roundBox(p, {0, 0}, {1.0f, 1.0f}, 0.5f);
                        },
                        colors::white}},
                      "rounded rect", glm::vec4(20, 20, 20, 20));
    // A solid block; its sprite is the middle, away from the blurred edges of lower mip levels.
    add(kGap + 3 * step, row, 32,
        {{[](V p) {
              return box(p, {0, 0}, {2.0f, 2.0f});
          },
          colors::white}},
        "white");
    white = std::make_shared<Sprite>();
    white->name = "white";
    white->texture = texture;
    // Takes the middle 8 pixels of the 32 pixel block, 12 from each side.
    white->rect = {float(kGap + 3 * step + 12), float(row + 12), 8.0f, 8.0f};
    // Comes last, once every cell is registered.
    texture->apply();
}

std::shared_ptr<Sprite> iconSprite(Icon icon) {
    const auto i = static_cast<std::size_t>(icon);
    // Count and anything beyond it give null. Valid icons return the shared sprite itself, so a
    // change made through it reaches each user.
    if (i >= atlas().icons.size()) return nullptr;
    return atlas().icons[i];
}

std::shared_ptr<Sprite> roundedRectSprite() {
    return atlas().roundedCell;
}
std::shared_ptr<Sprite> circleSprite() {
    return atlas().discCell;
}
std::shared_ptr<Sprite> ringSprite() {
    return atlas().ringCell;
}
std::shared_ptr<Sprite> whiteSprite() {
    return atlas().white;
}

}  // namespace kes
