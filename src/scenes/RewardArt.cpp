/*
 * Paints square pictures pixel by pixel into clear textures and moves a few UI elements frame by
 * frame. Shapes are worked out in a -1..1 square, sampled by coverage and blended by over, so a
 * later call lies on top of an earlier one. The painters finish in spriteOf, and the texture is
 * not written after that. The two update methods scale their motion by the frame time.
 */
#include "scenes/RewardArt.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace kes::rewardart {

namespace {

constexpr int kSize = 128;

std::shared_ptr<Sprite> spriteOf(std::shared_ptr<Texture2D> tex, const char* name) {
    // Applied before the move, because tex is empty once Sprite::create has taken it.
    tex->apply();
    return Sprite::create(std::move(tex), glm::vec4(0), name);
}

// Even-odd test of a point against a polygon.
bool inside(const std::vector<glm::vec2>& poly, glm::vec2 p) {
    bool in = false;
    // j trails i and begins at the last vertex, so the closing edge is tested too; an empty
    // polygon skips the loop and counts as outside.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[i], b = poly[j];
        // The height test passes edges that cross p's level, which also keeps b.y - a.y from being
        // zero. Edge (0,0)-(1,1) with p (0.2, 0.5) crosses at x 0.5, right of p, and flips the
        // result.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Coverage of a pixel by a shape, 4 x 4 samples (smooth edges).
template <class F>
float coverage(int x, int y, F&& contains) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            if (contains(glm::vec2((x + (sx + 0.5f) / 4.0f) / kSize * 2.0f - 1.0f,
                                   (y + (sy + 0.5f) / 4.0f) / kSize * 2.0f - 1.0f)))
                ++hits;
    return hits / 16.0f;
}

void over(Texture2D& tex, int x, int y, Color c, float cover) {
    if (cover <= 0.0f) return;
    const Color under = tex.getPixel(x, y);
    const float a = c.a * cover;
    const float outA = a + under.a * (1.0f - a);
    // Dividing by outA undoes the alpha weighting: an opaque colour at half coverage on a clear
    // pixel keeps its full strength and gets alpha 0.5.
    Color out = outA > 0 ? (c * a + under * under.a * (1.0f - a)) / outA : Color(0);
    out.a = outA;
    tex.setPixel(x, y, out);
}

}  // namespace

std::shared_ptr<Sprite> tinted(Icon icon, Color tint) {
    const auto src = iconSprite(icon);
    auto tex = std::make_shared<Texture2D>(kSize, kSize, colors::clear);
    const int w = static_cast<int>(src->rect.z), h = static_cast<int>(src->rect.w);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Multiplied before dividing, as x / kSize alone is 0 in integers. With w 64, x 127
            // reads column 63, the last inside the sprite's rectangle.
            const int sx = static_cast<int>(src->rect.x) + x * w / kSize;
            const int sy = static_cast<int>(src->rect.y) + y * h / kSize;
            tex->setPixel(x, y, src->texture->getPixel(sx, sy) * tint);
        }
    return spriteOf(std::move(tex), iconName(icon));
}

std::shared_ptr<Sprite> jet(Color body, Color trim) {
    auto tex = std::make_shared<Texture2D>(kSize, kSize, colors::clear);
    const std::vector<glm::vec2> hull = {
        {0.0f, 0.95f},  {0.12f, 0.45f},  {0.16f, 0.05f},   {0.85f, -0.45f}, {0.85f, -0.6f},
        {0.2f, -0.5f},  {0.14f, -0.75f}, {0.4f, -0.9f},    {-0.4f, -0.9f},  {-0.14f, -0.75f},
        {-0.2f, -0.5f}, {-0.85f, -0.6f}, {-0.85f, -0.45f}, {-0.16f, 0.05f}, {-0.12f, 0.45f}};
    const std::vector<glm::vec2> canopy = {
        {0.0f, 0.7f}, {0.06f, 0.45f}, {0.0f, 0.2f}, {-0.06f, 0.45f}};
    const std::vector<glm::vec2> stripe = {{0.16f, 0.0f},   {0.8f, -0.42f},   {0.8f, -0.5f},
                                           {0.16f, -0.12f}, {-0.16f, -0.12f}, {-0.8f, -0.5f},
                                           {-0.8f, -0.42f}, {-0.16f, 0.0f}};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // A dark outline first: the hull grown by a little.
            over(*tex, x, y, rgb(0x10161e), coverage(x, y, [&](glm::vec2 p) {
                return inside(hull, p * 1.06f) || inside(hull, p * 1.06f + glm::vec2(0, 0.03f));
            }));
            over(*tex, x, y, body, coverage(x, y, [&](glm::vec2 p) { return inside(hull, p); }));
            over(*tex, x, y, trim, coverage(x, y, [&](glm::vec2 p) { return inside(stripe, p); }));
            over(*tex, x, y, rgb(0x7fd3ff),
                 coverage(x, y, [&](glm::vec2 p) { return inside(canopy, p); }));
        }
    return spriteOf(std::move(tex), "jet");
}

std::shared_ptr<Sprite> coinStack() {
    const auto coin = iconSprite(Icon::Coin);
    auto tex = std::make_shared<Texture2D>(kSize, kSize, colors::clear);
    const glm::vec2 centres[] = {{-0.32f, -0.3f}, {0.32f, -0.3f}, {0.0f, 0.25f}};
    for (const auto c : centres)
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const glm::vec2 p((x + 0.5f) / kSize * 2 - 1, (y + 0.5f) / kSize * 2 - 1);
                const glm::vec2 u = (p - c) / 0.62f;  // this coin's own -1..1 square
                if (std::abs(u.x) > 1 || std::abs(u.y) > 1) continue;
                const Color s = coin->texture->getPixelBilinear(
                    (coin->rect.x + (u.x * 0.5f + 0.5f) * coin->rect.z) / coin->texture->width(),
                    (coin->rect.y + (u.y * 0.5f + 0.5f) * coin->rect.w) / coin->texture->height());
                // The coin's alpha serves as coverage while the colour is made opaque; passing s
                // unchanged would count its alpha twice.
                over(*tex, x, y, Color(s.r, s.g, s.b, 1.0f), s.a);
            }
    return spriteOf(std::move(tex), "coins");
}

std::shared_ptr<Sprite> glow(Color c) {
    auto tex = std::make_shared<Texture2D>(kSize, kSize, colors::clear);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const glm::vec2 p((x + 0.5f) / kSize * 2 - 1, (y + 0.5f) / kSize * 2 - 1);
            const float d = glm::length(p);
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Squared for a soft rim: halfway out a is 0.5 and the alpha a quarter of c.a. Corners
            // lie beyond distance 1 and stay clear.
            tex->setPixel(x, y, Color(c.r, c.g, c.b, c.a * a * a));
        }
    return spriteOf(std::move(tex), "glow");
}

}  // namespace kes::rewardart

namespace kes {

void ReelScroll::update() {
    auto& t = transform();
    if (t.childCount() < 2 || symbols.empty()) return;
    offset_ -= speed * Time::deltaTime();
    // A loop, since one slow frame can cover several pitches: at speed 1400 a 0.25 s frame moves
    // 350, and with pitch 150 the offset goes -350, -200, -50 in two wraps. Needs a positive pitch
    // to end.
    while (offset_ <= -pitch) {
        offset_ += pitch;
        // The picture that left at the bottom comes back at the top with a new symbol.
        auto* first = t.child(0)->gameObject().getComponent<Image>();
        auto* second = t.child(1)->gameObject().getComponent<Image>();
        if (first && second) {
            // The objects never trade places. Child 0 jumps up one pitch and takes over child 1's
            // picture, so the eye sees that picture carry on downwards.
            first->sprite = second->sprite;
            second->sprite = symbols[static_cast<std::size_t>(next_++) % symbols.size()];
        }
    }
    for (int i = 0; i < 2; ++i)
        if (auto* rt = t.child(i)->gameObject().getComponent<RectTransform>())
            rt->anchoredPosition = {0.0f, offset_ + pitch * static_cast<float>(i)};
}

void RingTurn::update() {
    const auto e = transform().localEulerAngles();
    transform().setLocalEulerAngles({0, 0, e.z + degreesPerSecond * Time::deltaTime()});
}

}  // namespace kes
