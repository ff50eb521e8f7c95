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
float circle(V p, V c, float r) { return glm::length(p - c) - r; }
float box(V p, V c, V half) {
    const V q = glm::abs(p - c) - half;
    return glm::length(glm::max(q, V(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
}
float roundBox(V p, V c, V half, float r) { return box(p, c, half - V(r)) - r; }
float segment(V p, V a, V b, float r) {
    const V pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
float polygon(V p, const std::vector<V>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const V e = v[j] - v[i], w = p - v[i];
        const V b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
V rot(V p, float a) { return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)}; }

std::vector<V> starPoints(float outer, float inner, V c = V(0.0f)) {
    std::vector<V> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = kPi / 2 + float(i) * kPi / 5;
        const float r = (i % 2) ? inner : outer;
        pts.push_back(c + V(std::cos(a), std::sin(a)) * r);
    }
    return pts;
}

struct Layer {
    std::function<float(V)> sdf;
    Color color;
};

std::shared_ptr<Texture2D> paint(int size, const std::vector<Layer>& layers) {
    auto tex = std::make_shared<Texture2D>(size, size, colors::clear);
    const float pxPerUnit = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const V p((x + 0.5f) / pxPerUnit - 1.0f, (y + 0.5f) / pxPerUnit - 1.0f);
            glm::vec3 rgbOut(0.0f);
            float aOut = 0.0f;
            for (const auto& l : layers) {
                const float cov = std::clamp(0.5f - l.sdf(p) * pxPerUnit, 0.0f, 1.0f) * l.color.a;
                if (cov <= 0.0f) continue;
                const float a = cov + aOut * (1.0f - cov);
                rgbOut = (glm::vec3(l.color) * cov + rgbOut * aOut * (1.0f - cov)) / std::max(a, 1e-6f);
                aOut = a;
            }
            tex->setPixel(x, y, Color(rgbOut, aOut));
        }
    tex->apply();
    return tex;
}

std::vector<Layer> iconLayers(Icon icon) {
    const Color white = colors::white;
    switch (icon) {
        case Icon::Coin:
            return {{[](V p) { return circle(p, {0, 0}, 0.92f); }, rgb(0xb87912)},
                    {[](V p) { return circle(p, {0, 0.03f}, 0.82f); }, rgb(0xf7c548)},
                    {[](V p) { return std::abs(circle(p, {0, 0.03f}, 0.62f)) - 0.05f; }, rgb(0xd99a22)},
                    {[](V p) { return polygon(p, starPoints(0.42f, 0.18f, {0, 0.03f})); }, rgb(0xfff0b0)},
                    {[](V p) { return std::max(std::abs(circle(p, {0, 0}, 0.76f)) - 0.04f, -p.x - p.y + 0.4f); },
                     Color(1, 1, 1, 0.55f)}};
        case Icon::Diamond: {
            const std::vector<V> gem = {{-0.85f, 0.3f}, {-0.45f, 0.75f}, {0.45f, 0.75f}, {0.85f, 0.3f}, {0.0f, -0.85f}};
            return {{[gem](V p) { return polygon(p, gem); }, rgb(0x1aa6d9)},
                    {[](V p) { return polygon(p, {{-0.45f, 0.75f}, {0.45f, 0.75f}, {0.3f, 0.3f}, {-0.3f, 0.3f}}); },
                     rgb(0x8fe3ff)},
                    {[](V p) { return polygon(p, {{-0.3f, 0.3f}, {0.3f, 0.3f}, {0.0f, -0.85f}}); }, rgb(0x52c8f2)},
                    {[](V p) { return segment(p, {-0.85f, 0.3f}, {0.85f, 0.3f}, 0.025f); }, Color(1, 1, 1, 0.7f)}};
        }
        case Icon::Lock:
            return {{[](V p) { return std::max(std::abs(circle(p, {0, 0.25f}, 0.42f)) - 0.11f, -(p.y - 0.2f)); },
                     rgb(0xcfd5dc)},
                    {[](V p) { return roundBox(p, {0, -0.35f}, {0.68f, 0.52f}, 0.14f); }, rgb(0xf2b632)},
                    {[](V p) { return std::min(circle(p, {0, -0.25f}, 0.15f), box(p, {0, -0.5f}, {0.06f, 0.2f})); },
                     rgb(0x6b4a12)}};
        case Icon::Star:
            return {{[](V p) { return polygon(p, starPoints(0.95f, 0.42f, {0, -0.05f})); }, rgb(0xe8a317)},
                    {[](V p) { return polygon(p, starPoints(0.78f, 0.34f, {0, -0.05f})); }, rgb(0xffd34a)}};
        case Icon::Arrow:
            return {{[](V p) {
                         return std::min(box(p, {-0.25f, 0}, {0.5f, 0.16f}),
                                         polygon(p, {{0.15f, 0.6f}, {0.85f, 0.0f}, {0.15f, -0.6f}}));
                     },
                     white}};
        case Icon::Gear:
            return {{[](V p) {
                         float d = circle(p, {0, 0}, 0.62f);
                         for (int i = 0; i < 8; ++i) {
                             const V q = rot(p, -float(i) * kPi / 4);
                             d = std::min(d, roundBox(q, {0.0f, 0.72f}, {0.15f, 0.2f}, 0.04f));
                         }
                         return std::max(d, -circle(p, {0, 0}, 0.28f));
                     },
                     white}};
        case Icon::Play:
            return {{[](V p) { return polygon(p, {{-0.55f, 0.75f}, {0.8f, 0.0f}, {-0.55f, -0.75f}}) - 0.05f; }, white}};
        case Icon::Back:
            return {{[](V p) {
                         return std::min(box(p, {0.2f, 0}, {0.55f, 0.16f}),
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
            return {{[](V p) {
                         const float roof = polygon(p, {{-0.9f, 0.05f}, {0.0f, 0.85f}, {0.9f, 0.05f}});
                         const float body = box(p, {0, -0.35f}, {0.6f, 0.45f});
                         return std::max(std::min(roof, body), -box(p, {0, -0.5f}, {0.16f, 0.3f}));
                     },
                     white}};
        case Icon::Replay:
            return {{[](V p) {
                         const float ring = std::abs(circle(p, {0, 0}, 0.6f)) - 0.14f;
                         const float gap = polygon(p, {{0, 0}, {0.1f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.3f}});
                         const float head = polygon(p, {{0.05f, 0.95f}, {0.45f, 0.6f}, {0.05f, 0.25f}});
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
                         return std::min(segment(p, {-0.7f, 0.0f}, {-0.2f, -0.5f}, 0.15f),
                                         segment(p, {-0.2f, -0.5f}, {0.7f, 0.55f}, 0.15f));
                     },
                     white}};
        case Icon::Plus:
            return {{[](V p) { return std::min(box(p, {0, 0}, {0.7f, 0.15f}), box(p, {0, 0}, {0.15f, 0.7f})); }, white}};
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
            return {{[](V p) {
                         const float body = std::min(roundBox(p, {0, -0.1f}, {0.85f, 0.55f}, 0.14f),
                                                     roundBox(p, {-0.25f, 0.5f}, {0.28f, 0.15f}, 0.05f));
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
    static const char* names[] = {"coin", "diamond", "lock", "star", "arrow", "gear", "play", "back",
                                  "pause", "home", "replay", "close", "check", "plus", "crosshair", "camera"};
    const auto i = static_cast<std::size_t>(icon);
    return i < std::size(names) ? names[i] : "unknown";
}

std::shared_ptr<Sprite> iconSprite(Icon icon) {
    static std::array<std::shared_ptr<Sprite>, static_cast<std::size_t>(Icon::Count)> cache;
    const auto i = static_cast<std::size_t>(icon);
    if (i >= cache.size()) return nullptr;
    if (!cache[i]) {
        auto tex = paint(128, iconLayers(icon));
        tex->name = iconName(icon);
        cache[i] = Sprite::create(tex, glm::vec4(0), iconName(icon));
    }
    return cache[i];
}

std::shared_ptr<Sprite> roundedRectSprite() {
    static auto s = [] {
        auto tex = paint(64, {{[](V p) { return roundBox(p, {0, 0}, {1.0f, 1.0f}, 0.5f); }, colors::white}});
        tex->name = "rounded rect";
        return Sprite::create(tex, glm::vec4(20, 20, 20, 20), "rounded rect");
    }();
    return s;
}

std::shared_ptr<Sprite> circleSprite() {
    static auto s = [] {
        auto tex = paint(128, {{[](V p) { return circle(p, {0, 0}, 0.98f); }, colors::white}});
        tex->name = "circle";
        return Sprite::create(tex, glm::vec4(0), "circle");
    }();
    return s;
}

std::shared_ptr<Sprite> ringSprite() {
    static auto s = [] {
        auto tex = paint(128, {{[](V p) { return std::abs(circle(p, {0, 0}, 0.9f)) - 0.07f; }, colors::white}});
        tex->name = "ring";
        return Sprite::create(tex, glm::vec4(0), "ring");
    }();
    return s;
}

}  // namespace kes
